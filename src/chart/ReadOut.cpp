#include "chart/ReadOut.h"

#include <fmt/format.h>

#include "chart/AxisFormat.h"

namespace vx {
namespace {

// "[t] = s" names the quantity "t"; a title without brackets is the name itself.
std::string QuantityOfAxisTitle(const std::string& title) {
    const std::size_t open = title.find('[');
    const std::size_t close = title.find(']', open);
    if (open == std::string::npos || close == std::string::npos) {
        const std::string name = title.substr(0, title.find('='));
        return name.substr(0, name.find_last_not_of(' ') + 1);
    }
    return title.substr(open + 1, close - open - 1);
}

std::string WithUnit(const std::string& number, const std::string& unit) {
    // A count has the unit 1, which is not written.
    return unit.empty() || unit == "1" ? number : number + " " + unit;
}

// The shortest digits that read back as the value: a value plotted from "12.35" shows
// as 12.35, not rounded to the axis labels' three decimals.
std::string ShortestValue(double value, char decimalSeparator) {
    std::string text = fmt::format("{}", value);
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text[point] = decimalSeparator;
    }
    return text;
}

}  // namespace

std::string UnitOfAxisTitle(const std::string& title) {
    const std::size_t equals = title.find('=');
    if (equals == std::string::npos) {
        return {};
    }
    const std::size_t first = title.find_first_not_of(' ', equals + 1);
    const std::size_t last = title.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : title.substr(first, last + 1 - first);
}

std::string ReadOutText(const std::string& seriesTitle, ChartPoint point,
                        const BottomAxisSetup& bottomAxis, const std::string& leftAxisTitle,
                        char decimalSeparator) {
    const std::string place =
        WithUnit(FormatFixedValue(point.x, bottomAxis.decimals, decimalSeparator),
                 UnitOfAxisTitle(bottomAxis.title));
    const std::string value =
        WithUnit(ShortestValue(point.y, decimalSeparator), UnitOfAxisTitle(leftAxisTitle));
    return seriesTitle + "\n" + QuantityOfAxisTitle(bottomAxis.title) + " = " + place + "\n" +
           value;
}

}  // namespace vx
