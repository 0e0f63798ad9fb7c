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
// chose otherwise.
PrintOutcome PrintReport(const ReportContent& content, const PrinterChoice& choosePrinter);

}  // namespace vx
