// The test report from the window: to a PDF file through the dialog seam, and printed
// through the print-dialog seam onto a PDF printer.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GuiTestSupport.h"
#include "support/PdfText.h"

namespace vx {
namespace {

class WindowReportTest : public ::testing::Test {
  protected:
    // Start-up without an instrument; a file of 60 data sets loaded, so that the table
    // ends with the blank line after its last.
    WindowReportTest() {
        harness.instrument.SetAbsent(true);
        form.FormShow();
        std::string lines =
            "Number\t[Date]\t[Time]\t[Diff] = ms\t[Value] = N\t[Min] = N\t[Max] = N\t"
            "[MinFilt] = N\t[MaxFilt] = N\t(100ms)\r\n";
        for (int n = 1; n <= 60; ++n) {
            const std::string value = "\t " + std::to_string(n) + ".25";
            lines += std::to_string(n) + "\t08.12.2026\t14:03:27\t250" + value + value + value +
                     value + value + "\r\n";
        }
        std::ofstream(File("sixty.txt"), std::ios::binary) << lines;
        harness.dialogs.openAnswers = {File("sixty.txt")};
        form.loadFromFileClick();
    }
    std::string File(const char* name) const { return (harness.temp.Path() / name).string(); }

    test::WindowHarness harness;
    TForm1& form = harness.form;
};

TEST_F(WindowReportTest, SavedReportListsTheWindowsIdentityAndTable) {
    harness.dialogs.exportAnswers = {File("report.pdf")};
    form.SaveReportClick();
    EXPECT_EQ(harness.dialogs.exportFilters, std::vector<std::string>{"PDF document (*.pdf)"});
    EXPECT_TRUE(harness.messages.Shown().empty());

    EXPECT_EQ(test::PdfPages(File("report.pdf")), 2);
    const std::string text = test::PdfText(File("report.pdf"));
    for (const char* fact : {"Firmware:", "Serial No. Device:", "Serial No. Sensor:",
                             "Nominal Value:", "Unit:", "Date and time:"}) {
        EXPECT_NE(text.find(fact), std::string::npos) << fact;
    }
    EXPECT_NE(text.find("Sample rate:"), std::string::npos);
    EXPECT_NE(text.find("100 ms"), std::string::npos);
    EXPECT_NE(text.find("[MaxFilt]=N"), std::string::npos);
    EXPECT_NE(text.find("60.25"), std::string::npos);
    EXPECT_NE(text.find("Page 2 of 2"), std::string::npos);
}

TEST_F(WindowReportTest, CancelledOrFailedSaveWritesNothing) {
    form.SaveReportClick();  // cancelled
    harness.dialogs.exportAnswers = {File("missing/report.pdf")};
    form.SaveReportClick();
    ASSERT_EQ(harness.messages.Shown().size(), 1u);
    EXPECT_EQ(harness.messages.Shown()[0].caption, "ERROR");
    EXPECT_NE(harness.messages.Shown()[0].text.find(File("missing/report.pdf")), std::string::npos);
}

TEST_F(WindowReportTest, PrintGoesThroughTheDialogAndGivesTheReportsPages) {
    form.PrintReportClick();  // cancelled
    EXPECT_EQ(harness.printDialogs, 1);
    EXPECT_TRUE(harness.messages.Shown().empty());

    harness.printFile = File("printed.pdf");
    form.PrintReportClick();
    EXPECT_EQ(test::PdfPages(File("printed.pdf")), 2);
    const std::string text = test::PdfText(File("printed.pdf"), 2);
    EXPECT_NE(text.find("[MaxFilt]=N"), std::string::npos);
    EXPECT_NE(text.find("60.25"), std::string::npos);

    harness.printFile = File("missing/printed.pdf");
    form.PrintReportClick();
    ASSERT_EQ(harness.messages.Shown().size(), 1u);
    EXPECT_EQ(harness.messages.Shown()[0].text, "The report could not be printed");
    EXPECT_EQ(harness.messages.Shown()[0].caption, "ERROR");
}

}  // namespace
}  // namespace vx
