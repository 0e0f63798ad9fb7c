#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/LocaleFormat.h"
#include "datasets/DataSetRows.h"

namespace vx {

// What an Excel workbook of the listed data sets holds. Texts are UTF-8 and, where
// the user reads them, already translated.
struct WorkbookContent {
    // The table's column captions, as the data-set file's header has them.
    std::array<std::string, kTableColumns> captions;
    // The rows of the listed data sets, as the table shows them (no blank rows).
    std::vector<TableRow> rows;
    // The decimal separator the value texts were written with.
    std::string decimalSeparator = ".";
    // The formats the date and time texts were written with.
    LocaleFormat locale;
    std::string dataSheetName = "Data sets";
    std::string identitySheetName = "Instrument";
    // The instrument's identity and the circumstances of the export: label, value.
    std::vector<std::pair<std::string, std::string>> identity;
};

// Writes the workbook to `path` (UTF-8, as the user chose it): a sheet of the data
// sets, values as numbers whatever locale the spreadsheet program uses, and a sheet
// of the identity. The file is replaced as saves replace theirs: only once the whole
// workbook is written beside it, so a failure leaves the file that was there as it
// was. nullopt when written, else a text that names the file and the reason.
std::optional<std::string> WriteWorkbook(const WorkbookContent& content,
                                         const std::filesystem::path& path);

}  // namespace vx
