// The report as a PDF file and as a print, read back with poppler's tools.
#include <gtest/gtest.h>

#include <QApplication>

#include <fmt/format.h>

#include <sstream>

#include "report/ReportFile.h"
#include "report/ReportPrinting.h"
#include "support/PdfText.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

void EnsureApplication() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "report_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

TableRow Row(int n) {
    const std::string value = " " + std::to_string(10 + n) + ".5" + std::to_string(n % 10);
    const std::string ms = fmt::format("{:03}", (n * 37) % 1000);
    return {std::to_string(n), "08.12.2026", "14:03:27", ms,   value,
            "  9.00",          value,        "  9.50",   value};
}

ReportContent Content(int rows) {
    ReportContent c;
    c.title = "Test report";
    c.facts = {{"Firmware:", "ZL418 V2.07"},
               {"Serial No. Device:", "4711"},
               {"Serial No. Sensor:", "S-0815"},
               {"Nominal Value:", "500.0 N"},
               {"Unit:", "N"},
               {"Sample rate:", "100 ms"},
               {"Lower limit:", "10.00 N"}};
    c.statisticsTitle = "Statistics";
    c.statistics = {{"", "[Value] = N", "[Min] = N", "[Max] = N"},
                    {"Count", "120", "120", "120"},
                    {"Mean", "70.51", "9.00", "70.51"},
                    {"Standard deviation", "34.79", "0.00", "34.79"},
                    {"Cpk", "0.67", "---", "0.67"}};
    c.drawChart = [](QPainter& painter, const QRectF& place) {
        painter.drawRect(place);
        painter.drawText(place.center(), "chart drawn here");
    };
    c.tableTitle = "Data sets";
    c.captions = {"Number",    "[Date]",    "[Time]",        "[Diff] = ms",  "[Value] = N",
                  "[Min] = N", "[Max] = N", "[MinFilt] = N", "[MaxFilt] = N"};
    for (int n = 1; n <= rows; ++n) {
        c.rows.push_back(Row(n));
    }
    c.noRowsText = "No data sets";
    return c;
}

// A line of the text holds the words in this order, whatever the spaces between.
bool HasLine(const std::string& text, const std::vector<std::string>& words) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t at = 0;
        bool all = true;
        for (const std::string& word : words) {
            at = line.find(word, at);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            at += word.size();
        }
        if (all) {
            return true;
        }
    }
    return false;
}

bool HasRow(const std::string& text, const TableRow& row) {
    return HasLine(text, std::vector<std::string>(row.begin(), row.end()));
}

class ReportPdfTest : public ::testing::Test {
  protected:
    ReportPdfTest() { EnsureApplication(); }
    std::filesystem::path File(const char* name) const { return temp.Path() / name; }
    test::TempFolder temp;
};

TEST_F(ReportPdfTest, ReportHoldsTheFactsStatisticsChartAndEveryRowUnderRepeatedCaptions) {
    const ReportContent content = Content(120);
    ASSERT_TRUE(WriteReportPdf(content, File("report.pdf").string()));
    const int pages = test::PdfPages(File("report.pdf"));
    EXPECT_EQ(pages, 3);

    const std::string first = test::PdfText(File("report.pdf"), 1);
    for (const auto& [caption, value] : content.facts) {
        EXPECT_TRUE(HasLine(first, {caption, value})) << caption;
    }
    for (const auto& row : content.statistics) {
        EXPECT_TRUE(HasLine(first, std::vector<std::string>(row.begin() + 1, row.end())));
    }
    EXPECT_TRUE(HasLine(first, {"Standard deviation", "34.79"}));
    EXPECT_NE(first.find("chart drawn here"), std::string::npos);
    EXPECT_TRUE(HasRow(first, content.rows.front()));

    int listed = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::string text = test::PdfText(File("report.pdf"), page);
        EXPECT_TRUE(HasRow(text, content.captions));
        EXPECT_TRUE(HasLine(text, {"Test report", "Page " + std::to_string(page) + " of 3"}));
        for (const TableRow& row : content.rows) {
            listed += HasRow(text, row) ? 1 : 0;
        }
    }
    EXPECT_EQ(listed, 120);  // each row once, none cut off or left out
    EXPECT_TRUE(HasRow(test::PdfText(File("report.pdf"), 3), content.rows.back()));
}

TEST_F(ReportPdfTest, ReportWithoutDataSetsSaysSoOnOnePage) {
    ReportContent content = Content(0);
    content.statistics.clear();
    ASSERT_TRUE(WriteReportPdf(content, File("empty.pdf").string()));
    EXPECT_EQ(test::PdfPages(File("empty.pdf")), 1);
    const std::string text = test::PdfText(File("empty.pdf"));
    EXPECT_TRUE(HasLine(text, {"Firmware:", "ZL418 V2.07"}));
    EXPECT_TRUE(HasRow(text, content.captions));
    EXPECT_NE(text.find("No data sets"), std::string::npos);
    EXPECT_EQ(text.find("Statistics"), std::string::npos);
    EXPECT_TRUE(HasLine(text, {"Page 1 of 1"}));
}

TEST_F(ReportPdfTest, ReportIntoAFolderThatIsNotThereFails) {
    EXPECT_FALSE(WriteReportPdf(Content(3), File("missing/report.pdf").string()));
    EXPECT_EQ(temp.Names(), std::set<std::string>{});
}

// The print takes the same drawing as the file; a printer that writes PDF shows it.
TEST_F(ReportPdfTest, PrintGivesTheSamePagesAsTheFileAndNothingWhenCancelled) {
    const ReportContent content = Content(120);
    ASSERT_TRUE(WriteReportPdf(content, File("report.pdf").string()));
    int asked = 0;
    const auto toPdf = [&](QPrinter& printer) {
        ++asked;
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(File("printed.pdf").string()));
        return true;
    };
    EXPECT_EQ(PrintReport([&] { return content; }, toPdf), PrintOutcome::Printed);
    EXPECT_EQ(test::PdfPages(File("printed.pdf")), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(test::PdfText(File("printed.pdf"), page), test::PdfText(File("report.pdf"), page))
            << page;
    }

    EXPECT_EQ(PrintReport([&] { return content; }, [](QPrinter&) { return false; }),
              PrintOutcome::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(temp.Names(), (std::set<std::string>{"printed.pdf", "report.pdf"}));
}

}  // namespace
}  // namespace vx
