#include <gtest/gtest.h>

#include <cmath>

#include "judging/ToleranceLimits.h"
#include "settings/Settings.h"

namespace vx {
namespace {

TEST(ToleranceLimitsTest, BoundsBelongToTheToleranceAndMissingLimitsDoNotJudge) {
    const ToleranceLimits both{10.0, 20.0};
    const ToleranceLimits lowerOnly{10.0, std::nullopt};
    const ToleranceLimits upperOnly{std::nullopt, 20.0};
    const struct {
        ToleranceLimits limits;
        std::optional<double> value;
        Verdict verdict;
    } cases[] = {
        {both, 10.0, Verdict::Within},
        {both, 20.0, Verdict::Within},
        {both, 9.999, Verdict::Below},
        {both, 20.001, Verdict::Above},
        {lowerOnly, 1e9, Verdict::Within},
        {lowerOnly, -5.0, Verdict::Below},
        {upperOnly, -1e9, Verdict::Within},
        {upperOnly, 21.0, Verdict::Above},
        {ToleranceLimits{}, 5.0, Verdict::Within},
        {both, std::nullopt, Verdict::NotANumber},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Judge(c.limits, c.value), c.verdict) << c.value.value_or(NAN);
    }
}

TEST(ToleranceLimitsTest, LimitTextsReadWithEitherDecimalMarkAndWriteBackExactly) {
    EXPECT_EQ(ReadLimit("12.35"), 12.35);
    EXPECT_EQ(ReadLimit(" 12,35 "), 12.35);
    EXPECT_EQ(ReadLimit("-0.5"), -0.5);
    for (const char* notALimit : {"", "  ", "abc", "1.2.3", "12,3.4", "nan", "inf"}) {
        EXPECT_EQ(ReadLimit(notALimit), std::nullopt) << notALimit;
    }
    for (double limit : {0.1, 10000.01, -250.04, 1e-7}) {
        EXPECT_EQ(ReadLimit(LimitText(limit)), limit);
    }
    EXPECT_EQ(LimitText(std::nullopt), "");
}

TEST(ToleranceLimitsTest, SettingsGiveTheLimitsAndSwappedLimitsAreTakenInOrder) {
    Settings settings;
    EXPECT_FALSE(LimitsFromSettings(settings).Any());
    settings.LowerLimit = "480,5";
    EXPECT_EQ(LimitsFromSettings(settings).lower, 480.5);
    EXPECT_EQ(LimitsFromSettings(settings).upper, std::nullopt);
    settings.UpperLimit = "470";
    const ToleranceLimits swapped = LimitsFromSettings(settings);
    EXPECT_EQ(swapped.lower, 470.0);
    EXPECT_EQ(swapped.upper, 480.5);
}

}  // namespace
}  // namespace vx
