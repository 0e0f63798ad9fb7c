#include "judging/ToleranceLimits.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "measurement/ValueText.h"
#include "settings/Settings.h"

namespace vx {

Verdict Judge(const ToleranceLimits& limits, std::optional<double> value) {
    if (!value) {
        return Verdict::NotANumber;
    }
    if (limits.lower && *value < *limits.lower) {
        return Verdict::Below;
    }
    if (limits.upper && *value > *limits.upper) {
        return Verdict::Above;
    }
    return Verdict::Within;
}

std::optional<double> ReadLimit(std::string_view text) {
    return ReadValueText(text, ".");
}

std::string LimitText(std::optional<double> limit) {
    return limit ? fmt::format("{}", *limit) : std::string();
}

ToleranceLimits LimitsFromSettings(const Settings& settings) {
    ToleranceLimits limits{ReadLimit(settings.LowerLimit), ReadLimit(settings.UpperLimit)};
    if (limits.lower && limits.upper && *limits.lower > *limits.upper) {
        std::swap(limits.lower, limits.upper);
    }
    return limits;
}

}  // namespace vx
