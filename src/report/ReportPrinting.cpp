#include "report/ReportPrinting.h"

#include <QPrintDialog>

#include "report/ReportPages.h"

namespace vx {

bool ChoosePrinterInDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

PrintOutcome PrintReport(const ReportContent& content, const PrinterChoice& choosePrinter) {
    QPrinter printer(QPrinter::HighResolution);
    SetReportPage(printer);
    printer.setDocName(QString::fromStdString(content.title));
    if (!choosePrinter(printer)) {
        return PrintOutcome::Cancelled;
    }
    return DrawReport(content, printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace vx
