// The listed data sets as an Excel workbook, with the instrument's identity.
#include "app/TForm1.h"
#include "workbook/WorkbookWriter.h"

namespace vx {

void TForm1::ExportWorkbookClick() {
    const std::optional<std::string> path =
        AskExportName(lastWorkbookName_, Translated("Excel workbook") + " (*.xlsx)");
    if (!path) {
        return;
    }
    WorkbookContent content;
    content.captions = tableRows_.Captions();
    content.rows = ListedTableRows();
    content.decimalSeparator = std::string(ProcessDecimalSeparator());
    content.locale = store_.values.localeFormat;
    content.dataSheetName = Translated("Data sets");
    content.identitySheetName = Translated("Instrument");
    content.identity = MeasurementFacts();
    if (const std::optional<std::string> failure = WriteWorkbook(content, *path)) {
        services_.messages.Show(*failure, "ERROR");
    }
}

}  // namespace vx
