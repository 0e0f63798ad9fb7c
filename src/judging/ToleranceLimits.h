#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct Settings;

// The tolerance of a data set's mean value: a lower and an upper limit, each optional.
// Both bounds belong to the tolerance.
struct ToleranceLimits {
    std::optional<double> lower;
    std::optional<double> upper;

    bool Any() const { return lower.has_value() || upper.has_value(); }
};

// How a value stands to the limits. A value text that is not a number is neither
// within nor outside.
enum class Verdict { Within, Below, Above, NotANumber };

Verdict Judge(const ToleranceLimits& limits, std::optional<double> value);

inline bool IsOutside(Verdict verdict) {
    return verdict == Verdict::Below || verdict == Verdict::Above;
}

// A limit as the settings file keeps it: a number with "." or "," as its decimal mark;
// empty for no limit. A text that is no number is no limit.
std::optional<double> ReadLimit(std::string_view text);
// The shortest text that reads back as the same limit, with "." as its decimal mark.
std::string LimitText(std::optional<double> limit);

// The limits of settings LowerLimit and UpperLimit. A lower limit above the upper one
// cannot be met by any value: the two are taken swapped.
ToleranceLimits LimitsFromSettings(const Settings& settings);

}  // namespace vx
