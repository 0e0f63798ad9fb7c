#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// A value text as the formatter made it, read back as a number for a chart point:
// blanks around it are skipped and the given decimal separator is the decimal mark.
// nullopt when the rest is not a number.
std::optional<double> ParseValueText(std::string_view text, std::string_view decimalSeparator);

// The digits after the decimal mark, "." or ",", of a value text: how finely it was
// written.
int DecimalsOfValueText(std::string_view text);

// A stored value text read as the chart reads it: its first "." or "," is taken for
// the decimal separator, so that texts written under either locale read alike.
std::optional<double> ReadValueText(std::string_view text, std::string_view decimalSeparator);

}  // namespace vx
