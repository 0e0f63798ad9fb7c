#include "chart/ReadOut.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(ReadOutTest, NamesThePointAsTheAxesDo) {
    const struct {
        const char* title;
        ChartPoint point;
        BottomAxisSetup bottom;
        const char* leftTitle;
        char separator;
        const char* expected;
    } cases[] = {
        {"Max.",
         {12, 12.35},
         BottomAxisFor(modeNumber),
         "[Value] = N",
         '.',
         "Max.\nn = 12\n12.35 N"},
        {"Wert",
         {3.25, -0.5},
         BottomAxisFor(modeTime),
         "[Value] = kN",
         ',',
         "Wert\nt = 3,250 s\n-0,5 kN"},
        {"Value",
         {0.0004, 1000},
         BottomAxisFor(modeTimeLines),
         "[Value] = N",
         ',',
         "Value\nt = 0,000 s\n1000 N"},
        // The value keeps the digits it was plotted with, beyond the axis labels' three.
        {"Min.",
         {7, 0.12345},
         BottomAxisFor(modeNumber),
         "[Value] = mV/V",
         '.',
         "Min.\nn = 7\n0.12345 mV/V"},
        // The titles before any header was built: no unit, the design's bottom title.
        {"Value", {1, 2}, {0, 1.0, "[n]=1"}, "Value", '.', "Value\nn = 1\n2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ReadOutText(c.title, c.point, c.bottom, c.leftTitle, c.separator), c.expected);
    }
}

TEST(ReadOutTest, UnitIsWhatFollowsTheEqualsSign) {
    EXPECT_EQ(UnitOfAxisTitle("[Value] = N"), "N");
    EXPECT_EQ(UnitOfAxisTitle("[Value] = mV/V "), "mV/V");
    EXPECT_EQ(UnitOfAxisTitle("[Value] = "), "");
    EXPECT_EQ(UnitOfAxisTitle("Value"), "");
}

}  // namespace
}  // namespace vx
