#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/LocaleFormat.h"
#include "datasets/DataSetRows.h"

namespace vx {

// A number with as many decimals as its text showed.
struct NumberCell {
    double value = 0.0;
    int decimals = 0;
    bool operator==(const NumberCell&) const = default;
};

// A date-time value: days since 30 December 1899, as spreadsheets count them.
struct DateTimeCell {
    double value = 0.0;
    bool operator==(const DateTimeCell&) const = default;
};

// A cell of the workbook's sheet of data sets: empty, a number, a date-time or a text.
using WorkbookCell = std::variant<std::monostate, NumberCell, DateTimeCell, std::string>;

// The table's columns less one: date and time share one date-time cell.
inline constexpr int kDataSheetColumns = kTableColumns - 1;

// The header of the sheet: the table's captions, with those of date and time joined
// by a blank.
std::array<std::string, kDataSheetColumns> DataSheetCaptions(
    const std::array<std::string, kTableColumns>& captions);

// The cells of one data set as the table lists it: the number and the milliseconds as
// whole numbers, date + time + milliseconds as one date-time read with the locale's
// formats that made the texts, and the five values read as the chart reads them.
// A text that does not convert stays a text cell, so the row still shows everything
// the table showed; an empty text gives an empty cell.
std::array<WorkbookCell, kDataSheetColumns> DataSheetRow(const TableRow& row,
                                                         std::string_view decimalSeparator,
                                                         const LocaleFormat& locale);

}  // namespace vx
