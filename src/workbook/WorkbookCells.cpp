#include "workbook/WorkbookCells.h"

#include "base/DateTime.h"
#include "base/TextParse.h"
#include "measurement/ValueText.h"

namespace vx {

namespace {

// Table columns of a data-set row.
enum Column { kNumber, kDate, kTime, kMs, kFirstValue };

WorkbookCell TextCell(const std::string& text) {
    if (Trim(text).empty()) {
        return std::monostate{};
    }
    return text;
}

WorkbookCell WholeNumberCell(const std::string& text) {
    if (const auto n = ParseWholeNumber(Trim(text))) {
        return NumberCell{static_cast<double>(*n), 0};
    }
    return TextCell(text);
}

WorkbookCell DateTimeOf(const TableRow& row, const LocaleFormat& locale) {
    const std::string dateTime = row[kDate] + " " + row[kTime];
    const auto day = ParseDateTimeText(locale, dateTime);
    const auto ms = ParseWholeNumber(Trim(row[kMs]));
    if (!day || !ms || *ms < 0 || *ms > 999) {
        return TextCell(dateTime);
    }
    return DateTimeCell{MillisecondsToDateTime(DateTimeToMilliseconds(*day) + *ms)};
}

WorkbookCell ValueCell(const std::string& text, std::string_view decimalSeparator) {
    if (const auto value = ReadValueText(text, decimalSeparator)) {
        return NumberCell{*value, DecimalsOfValueText(text)};
    }
    return TextCell(text);
}

}  // namespace

std::array<std::string, kDataSheetColumns> DataSheetCaptions(
    const std::array<std::string, kTableColumns>& captions) {
    std::array<std::string, kDataSheetColumns> header;
    header[0] = captions[kNumber];
    header[1] = captions[kDate] + " " + captions[kTime];
    for (int c = kMs; c < kTableColumns; ++c) {
        header[c - 1] = captions[c];
    }
    return header;
}

std::array<WorkbookCell, kDataSheetColumns> DataSheetRow(const TableRow& row,
                                                         std::string_view decimalSeparator,
                                                         const LocaleFormat& locale) {
    std::array<WorkbookCell, kDataSheetColumns> cells;
    cells[0] = WholeNumberCell(row[kNumber]);
    cells[1] = DateTimeOf(row, locale);
    cells[2] = WholeNumberCell(row[kMs]);
    for (int c = kFirstValue; c < kTableColumns; ++c) {
        cells[c - 1] = ValueCell(row[c], decimalSeparator);
    }
    return cells;
}

}  // namespace vx
