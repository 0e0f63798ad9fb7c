#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "judging/DataSetStatistics.h"

namespace vx {

// The names of the figures, in English: the language lookup translates them.
inline constexpr std::array<std::string_view, 11> kStatisticsNames = {
    "Count", "Mean", "Standard deviation", "Minimum", "Maximum", "Range", "Passed", "Failed",
    "Cp",    "Cpk",  "Not a number"};

using TextTable = std::vector<std::vector<std::string>>;

// The statistics as a table of texts, as the window shows them, the clipboard takes them
// and the report prints them: a header row (an empty corner, then the captions of the
// five value columns) and one row per figure, its translated name first. The minimum,
// maximum and range keep the decimals the column's texts have, the mean and standard
// deviation get one more; the decimal mark is decimalSeparator. With limits the mean
// value's column adds the passed and failed counts, Cp and Cpk; texts that are no
// number get a row of their own when there are any. A figure that does not exist (the
// spread of one value) is left empty.
TextTable StatisticsRows(const DataSetStatistics& statistics,
                         const std::array<std::string, kSeriesCount>& captions,
                         std::string_view decimalSeparator,
                         const std::function<std::string(const std::string&)>& translate);

// The table as TAB-separated lines, each ended by CR LF, for a spreadsheet.
std::string TabSeparated(const TextTable& table);

}  // namespace vx
