// The test report of the listed data sets: a PDF file, or a print.
#include <algorithm>

#include "app/TForm1.h"
#include "base/DateTime.h"
#include "report/ReportFile.h"
#include "report/ReportPrinting.h"

namespace vx {
namespace {

// The line an automatic run ends with, and the like, shows no data set.
bool IsBlank(const TableRow& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const std::string& cell) { return cell.empty(); });
}

}  // namespace

void TForm1::SaveReportClick() {
    const std::optional<std::string> path =
        AskExportName(lastReportName_, Translated("PDF document") + " (*.pdf)");
    if (path && !WriteReportPdf(MakeReport(), *path)) {
        services_.messages.Show(WithValue("The report could not be written to %1", *path), "ERROR");
    }
}

void TForm1::PrintReportClick() {
    if (PrintReport(MakeReport(), services_.choosePrinter) == PrintOutcome::Failed) {
        services_.messages.Show(Translated("The report could not be printed"), "ERROR");
    }
}

ReportContent TForm1::MakeReport() {
    ReportContent report;
    report.title = Translated("Test report");
    const LocaleFormat& locale = store_.values.localeFormat;
    const double now = NowAsDateTime();
    // The window's own captions and values of the instrument's identity.
    for (const auto& [caption, value] :
         {std::pair{Label2, Label1}, std::pair{Label9, SerialDev}, std::pair{Label11, SerialSens},
          std::pair{Label4, NomVal}}) {
        report.facts.emplace_back(caption->text().toStdString(), value->text().toStdString());
    }
    report.facts.emplace_back(Translated("Unit:"), link_.Protocol().Parameters().unitText);
    report.facts.emplace_back(Translated("Date and time:"),
                              FormatDateText(locale, now) + " " + FormatTimeText(locale, now));
    report.facts.emplace_back(Translated("Sample rate:"),
                              std::to_string(WindowSamples(store_.values.SampleRate)) + " ms");
    for (auto& fact : LimitFacts()) {
        report.facts.push_back(std::move(fact));
    }
    report.statisticsTitle = Translated("Statistics");
    report.statistics = StatisticsRows();
    report.drawChart = [this](QPainter& painter, const QRectF& place) {
        Chart1->Render(painter, place);
    };
    report.tableTitle = Translated("Data sets");
    report.captions = tableRows_.Captions();
    for (int i = 0; i < tableRows_.Count(); ++i) {
        if (!IsBlank(tableRows_.Row(i))) {
            report.rows.push_back(tableRows_.Row(i));
        }
    }
    report.noRowsText = Translated("No data sets");
    report.pageLabel = Translated("Page %1 of %2");
    return report;
}

// Filled once the tolerance limits and the statistics are judged.
std::vector<std::pair<std::string, std::string>> TForm1::LimitFacts() const {
    return {};
}

std::vector<std::vector<std::string>> TForm1::StatisticsRows() const {
    return {};
}

}  // namespace vx
