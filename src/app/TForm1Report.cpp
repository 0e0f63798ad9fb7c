// The test report of the listed data sets: a PDF file, or a print.
#include "app/TForm1.h"
#include "base/DateTime.h"
#include "chart/ReadOut.h"
#include "report/ReportFile.h"
#include "report/ReportPrinting.h"

namespace vx {
void TForm1::SaveReportClick() {
    const std::optional<std::string> path =
        AskExportName(lastReportName_, Translated("PDF document") + " (*.pdf)");
    if (path && !WriteReportPdf(MakeReport(), *path)) {
        services_.messages.Show(WithValue("The report could not be written to %1", *path), "ERROR");
    }
}

void TForm1::PrintReportClick() {
    if (PrintReport([this] { return MakeReport(); }, services_.choosePrinter) ==
        PrintOutcome::Failed) {
        services_.messages.Show(Translated("The report could not be printed"), "ERROR");
    }
}

ReportContent TForm1::MakeReport() {
    ReportContent report;
    report.title = Translated("Test report");
    report.facts = MeasurementFacts();
    report.statisticsTitle = Translated("Statistics");
    report.statistics = StatisticsTable();
    report.drawChart = [this](QPainter& painter, const QRectF& place) {
        Chart1->Render(painter, place);
    };
    report.tableTitle = Translated("Data sets");
    report.captions = tableRows_.Captions();
    report.rows = ListedTableRows();
    report.noRowsText = Translated("No data sets");
    report.pageLabel = Translated("Page %1 of %2");
    return report;
}

std::vector<std::pair<std::string, std::string>> TForm1::MeasurementFacts() {
    std::vector<std::pair<std::string, std::string>> facts;
    for (const auto& [caption, value] :
         {std::pair{Label2, Label1}, std::pair{Label9, SerialDev}, std::pair{Label11, SerialSens},
          std::pair{Label4, NomVal}}) {
        facts.emplace_back(caption->text().toStdString(), value->text().toStdString());
    }
    // A loaded file brings its unit in the value column's caption.
    std::string unit = link_.Protocol().Parameters().unitText;
    if (unit.empty()) {
        unit = UnitOfAxisTitle(tableRows_.Captions()[kValueColumn]);
    }
    facts.emplace_back(Translated("Unit:"), unit);
    facts.emplace_back(Translated("Sample rate:"),
                       ComboBoxSampleRate->currentText().simplified().toStdString());
    const LocaleFormat& locale = store_.values.localeFormat;
    const double now = NowAsDateTime();
    facts.emplace_back(Translated("Date and time:"),
                       FormatDateText(locale, now) + " " + FormatTimeText(locale, now));
    for (auto& fact : LimitFacts()) {
        facts.push_back(std::move(fact));
    }
    return facts;
}

std::vector<TableRow> TForm1::ListedTableRows() const {
    std::vector<TableRow> rows;
    for (const int row : table_.ListedRows()) {
        rows.push_back(tableRows_.Row(row));
    }
    return rows;
}

}  // namespace vx
