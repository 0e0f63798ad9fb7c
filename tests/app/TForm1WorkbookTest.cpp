// The workbook export of the window, read back by another program: the data sets of
// the instrument, and those of a loaded file without one.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GuiTestSupport.h"
#include "datasets/DataSetFileFixture.h"
#include "support/WorkbookReadBack.h"

namespace vx {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

class WindowWorkbookTest : public ::testing::Test {
  protected:
    WindowWorkbookTest() { form.show(); }

    // Exports to `name` in the test's folder; what another program reads there.
    std::string Export(const char* name) {
        const auto file = harness.temp.Path() / name;
        harness.dialogs.exportAnswers = {file.string()};
        form.ExportWorkbookClick();
        EXPECT_TRUE(harness.messages.Shown().empty());
        return test::ReadBackWorkbook(file);
    }
    std::string Text(const QLabel* label) const { return label->text().toStdString(); }

    test::WindowHarness harness;
    TForm1& form = harness.form;
};

TEST_F(WindowWorkbookTest, ASingleShotIsExportedWithTheInstrumentsIdentity) {
    harness.StartUp();
    form.ButtonSingleShot->click();
    harness.Poll(200);
    ASSERT_EQ(form.TableRows().Count(), 1);
    const TableRow row = form.TableRows().Row(0);

    const std::vector<std::string> lines = Split(Export("shot.xlsx"), '\n');
    EXPECT_EQ(harness.dialogs.exportFilters, std::vector<std::string>{"Excel workbook (*.xlsx)"});
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "sheet\tData sets\tA2");
    const std::vector<std::string> cells = Split(lines[2], '|');
    ASSERT_EQ(cells.size(), 8u) << lines[2];
    // The table shows the locale's mm/dd/yy and hh:mm:ss, and the milliseconds apart.
    const std::string isoDate =
        "20" + row[1].substr(6, 2) + "-" + row[1].substr(0, 2) + "-" + row[1].substr(3, 2);
    EXPECT_EQ(cells[0], "number 1.0 [0]");
    EXPECT_EQ(cells[1],
              "date " + isoDate + " " + row[2] + "." + row[3] + " [yyyy-mm-dd hh:mm:ss.000]");
    EXPECT_EQ(cells[2], "number " + std::to_string(std::stoi(row[3])) + ".0 [0]");
    for (int k = 3; k < 8; ++k) {
        SCOPED_TRACE(row[k + 1]);
        ASSERT_TRUE(cells[k].starts_with("number ")) << cells[k];
        EXPECT_EQ(std::stod(cells[k].substr(7)), std::stod(row[k + 1]));
    }
    EXPECT_EQ(lines[3], "sheet\tInstrument\tNone");
    const std::vector<std::string> expected = {
        "text Firmware:|text " + Text(form.Label1),
        "text Serial No. Device:|text " + Text(form.SerialDev),
        "text Serial No. Sensor:|text " + Text(form.SerialSens),
        "text Nominal Value:|text " + Text(form.NomVal),
        "text Unit:|text " + form.Link().Protocol().Parameters().unitText,
        "text Sample rate:|text " +
            form.ComboBoxSampleRate->currentText().simplified().toStdString(),
    };
    ASSERT_GE(lines.size(), 4u + expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 4 + expected.size()),
              expected);
    EXPECT_TRUE(lines[4 + expected.size()].starts_with("text Date and time:|text "));
}

TEST_F(WindowWorkbookTest, ALoadedFileIsExportedWithoutItsBlankRowAndAFailureIsShown) {
    harness.instrument.SetAbsent(true);
    form.FormShow();
    // Dates in the formats of the window's locale, which the export reads them with.
    std::string example = test::kExampleFile;
    for (size_t at; (at = example.find("08.12.2026")) != std::string::npos;) {
        example.replace(at, 10, "12/08/26");
    }
    const auto file = harness.temp.Path() / "example.txt";
    test::WriteBytes(file, example);
    harness.dialogs.openAnswers = {file.string()};
    form.loadFromFileClick();
    ASSERT_TRUE(harness.messages.Shown().empty());
    ASSERT_EQ(form.TableRows().Count(), 3);  // two data sets and the blank row

    const std::string workbook = Export("loaded.xlsx");
    EXPECT_TRUE(workbook.starts_with(
        "sheet\tData sets\tA2\n"
        "text Number|text [Date] [Time]|text [Diff]=ms|text [Value]=N|text [Min]=N|"
        "text [Max]=N|text [MinFilt]=N|text [MaxFilt]=N\n"
        "number 1.0 [0]|date 2026-12-08 14:03:27.250 [yyyy-mm-dd hh:mm:ss.000]|number 250.0 [0]|"
        "number 12.35 [0.00]|number 11.98 [0.00]|number 12.71 [0.00]|number 12.1 [0.00]|"
        "number 12.52 [0.00]\n"
        "number 2.0 [0]|date 2026-12-08 14:03:31.875 [yyyy-mm-dd hh:mm:ss.000]|number 875.0 [0]|"
        "number 25.4 [0.00]|number 11.98 [0.00]|number 25.77 [0.00]|number 12.1 [0.00]|"
        "number 25.49 [0.00]\n"
        "sheet\tInstrument\tNone\n"))
        << workbook;
    EXPECT_NE(workbook.find("\ntext Unit:|text N\n"), std::string::npos) << workbook;

    const auto missing = harness.temp.Path() / "gone" / "loaded.xlsx";
    harness.dialogs.exportAnswers = {missing.string()};
    form.ExportWorkbookClick();
    EXPECT_EQ(harness.dialogs.exportOpenedWith.back(),
              (harness.temp.Path() / "loaded.xlsx").string());
    EXPECT_EQ(
        harness.messages.Shown(),
        (std::vector<test::ShownMessage>{
            {"The file " + missing.string() + " could not be written: No such file or directory",
             "ERROR"}}));
}

}  // namespace
}  // namespace vx
