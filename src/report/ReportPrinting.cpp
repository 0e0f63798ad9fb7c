#include "report/ReportPrinting.h"

#include <QPrintDialog>

#include "report/ReportPages.h"

namespace vx {

bool ChoosePrinterInDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

PrintOutcome PrintReport(const std::function<ReportContent()>& makeReport,
                         const PrinterChoice& choosePrinter) {
    QPrinter printer(QPrinter::HighResolution);
    SetReportPage(printer);
    if (!choosePrinter(printer)) {
        return PrintOutcome::Cancelled;
    }
    const ReportContent content = makeReport();
    printer.setDocName(QString::fromStdString(content.title));
    return DrawReport(content, printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace vx
