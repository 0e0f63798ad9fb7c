#pragma once

#include <QPrinter>

#include <functional>

#include "report/ReportContent.h"

namespace vx {

// Lets the user choose the printer and its settings; false when the user cancels.
using PrinterChoice = std::function<bool(QPrinter& printer)>;

// The desktop's print dialog.
bool ChoosePrinterInDialog(QPrinter& printer);

enum class PrintOutcome { Printed, Cancelled, Failed };

// Prints the report on the printer the user chooses, on A4 pages unless the user
// chose otherwise. The report is made once the choice is made, so that what it shows
// is of one moment, however long the dialog stood open.
PrintOutcome PrintReport(const std::function<ReportContent()>& makeReport,
                         const PrinterChoice& choosePrinter);

}  // namespace vx
