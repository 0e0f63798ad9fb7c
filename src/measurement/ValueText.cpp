#include "measurement/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "measurement/ValueFormat.h"

namespace vx {

std::optional<double> ParseValueText(std::string_view text, std::string_view decimalSeparator) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // The decimal separator may be longer than one byte; it becomes a '.'.
    std::string number;
    number.reserve(text.size());
    const bool localMark = !decimalSeparator.empty() && decimalSeparator != ".";
    for (size_t i = 0; i < text.size(); ++i) {
        if (localMark && text[i] == '.') {
            return std::nullopt;  // a '.' is no decimal mark in this locale
        }
        if (localMark && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
            number += '.';
            i += decimalSeparator.size() - 1;
        } else {
            number += text[i];
        }
    }
    const char* begin = number.data();
    const char* end = begin + number.size();
    // A plus sign, as a hand-edited file may carry, is a number's sign too; a second
    // sign behind it is not.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin == end || *begin == '+' || *begin == '-') {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

int DecimalsOfValueText(std::string_view text) {
    const size_t mark = text.find_first_of(".,");
    if (mark == std::string_view::npos) {
        return 0;
    }
    const std::string_view rest = text.substr(mark + 1);
    return static_cast<int>(
        std::find_if(rest.begin(), rest.end(), [](char c) { return c < '0' || c > '9'; }) -
        rest.begin());
}

std::optional<double> ReadValueText(std::string_view text, std::string_view decimalSeparator) {
    std::string number(text);
    ToLocaleSeparator(number, decimalSeparator);
    return ParseValueText(number, decimalSeparator);
}

}  // namespace vx
