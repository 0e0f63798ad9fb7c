#include <gtest/gtest.h>

#include <stdexcept>

#include "measurement/RecordPoints.h"

namespace vx {
namespace {

ChartSeries PointSeries() {
    return {"", {}, SeriesKind::Points, PointerShape::Default};
}

// The five series; the plotting is handed those of the roles chosen.
struct FiveSeries {
    std::array<ChartSeries*, kSeriesCount> Only(std::initializer_list<SeriesRole> roles) {
        std::array<ChartSeries*, kSeriesCount> chosen{};
        for (SeriesRole role : roles) {
            chosen[role] = &all[role];
        }
        return chosen;
    }
    std::array<ChartSeries, kSeriesCount> all{PointSeries(), PointSeries(), PointSeries(),
                                              PointSeries(), PointSeries()};
};

// value, min, max, minAvr, maxAvr; the other texts play no part.
tDataListArray Record(const char* value, const char* min, const char* max, const char* minAvr,
                      const char* maxAvr) {
    return {value, min, max, minAvr, maxAvr, "1", "10:00:00", "01.01.2026", "250", 0};
}

// Texts written under either decimal separator read alike; a series not given and a
// text that is no number get no point.
TEST(RecordPointsTest, EachGivenSeriesGetsItsValue) {
    for (const char* separator : {",", "."}) {
        SCOPED_TRACE(separator);
        FiveSeries chart;
        AddRecordPoints(Record(" 12,35", "1.5", "-0,25", "", "abc"), 4.5,
                        chart.Only({SeriesValue, SeriesMax, SeriesMinAvr, SeriesMaxAvr}),
                        separator);
        EXPECT_EQ(chart.all[SeriesValue].Points(), (std::vector<ChartPoint>{{4.5, 12.35}}));
        EXPECT_EQ(chart.all[SeriesMin].Count(), 0u);
        EXPECT_EQ(chart.all[SeriesMax].Points(), (std::vector<ChartPoint>{{4.5, -0.25}}));
        EXPECT_EQ(chart.all[SeriesMinAvr].Count(), 0u);
        EXPECT_EQ(chart.all[SeriesMaxAvr].Count(), 0u);
    }
}

// The file reader ends a load at a value that is no number: what came before stays.
TEST(RecordPointsTest, ATextThatIsNoNumberCanEndThePlotting) {
    FiveSeries chart;
    const NotANumber stop = [](const std::string& text) { throw std::runtime_error(text); };
    try {
        AddRecordPoints(Record("1", "2", "x", "4", "5"), 1,
                        chart.Only({SeriesValue, SeriesMax, SeriesMaxAvr}), ",", stop);
        FAIL() << "no stop";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "x");
    }
    EXPECT_EQ(chart.all[SeriesValue].Points(), (std::vector<ChartPoint>{{1, 1}}));
    EXPECT_EQ(chart.all[SeriesMax].Count(), 0u);
    EXPECT_EQ(chart.all[SeriesMaxAvr].Count(), 0u);
}

}  // namespace
}  // namespace vx
