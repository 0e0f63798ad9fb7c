// The workbook as another program reads it (openpyxl), written under either locale,
// and what a failed write leaves.
#include <gtest/gtest.h>

#include <clocale>

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "support/WorkbookReadBack.h"
#include "workbook/WorkbookWriter.h"

namespace vx {
namespace {

// The process's locale for one test: number conversions inside the writer follow it.
class ProcessLocale {
  public:
    explicit ProcessLocale(const char* name) { EXPECT_NE(std::setlocale(LC_ALL, name), nullptr); }
    ~ProcessLocale() { std::setlocale(LC_ALL, "C"); }
};

struct LocaleCase {
    const char* processLocale;
    std::string separator, dateFormat, timeFormat, date, time1, time2;
};

WorkbookContent ContentFor(const LocaleCase& c) {
    const std::string& s = c.separator;
    WorkbookContent content;
    content.captions = {"Number",    "[Date]",    "[Time]",        "[Diff] = ms",  "[Value] = N",
                        "[Min] = N", "[Max] = N", "[MinFilt] = N", "[MaxFilt] = N"};
    content.rows = {
        {"1", c.date, c.time1, "250", " 12" + s + "35", " 11" + s + "98", " 12" + s + "71",
         " 12" + s + "10", " 12" + s + "52"},
        {"2", c.date, c.time2, "005", "-25" + s + "40", "  0" + s + "00", " 25" + s + "77", "---",
         ""},
    };
    content.decimalSeparator = s;
    content.locale.shortDateFormat = c.dateFormat;
    content.locale.longTimeFormat = c.timeFormat;
    content.locale.decimalSeparator = s;
    content.identitySheetName = "Gerät";
    content.identity = {{"Firmware", "V 2.07"}, {"Seriennr. Gerät", "004711"}};
    return content;
}

const std::string kExpected =
    "sheet\tData sets\tA2\n"
    "text Number|text [Date] [Time]|text [Diff] = ms|text [Value] = N|text [Min] = N|"
    "text [Max] = N|text [MinFilt] = N|text [MaxFilt] = N\n"
    "number 1.0 [0]|date 2026-12-08 14:03:27.250 [yyyy-mm-dd hh:mm:ss.000]|number 250.0 [0]|"
    "number 12.35 [0.00]|number 11.98 [0.00]|number 12.71 [0.00]|number 12.1 [0.00]|"
    "number 12.52 [0.00]\n"
    "number 2.0 [0]|date 2026-12-08 23:59:59.005 [yyyy-mm-dd hh:mm:ss.000]|number 5.0 [0]|"
    "number -25.4 [0.00]|number 0.0 [0.00]|number 25.77 [0.00]|text ---|\n"
    "sheet\tGerät\tNone\n"
    "text Firmware|text V 2.07\n"
    "text Seriennr. Gerät|text 004711\n";

TEST(WorkbookWriterTest, EveryValueIsTheNumberItsTextShowsUnderEitherLocale) {
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", ",", "%d.%m.%Y", "%H:%M:%S", "08.12.2026", "14:03:27", "23:59:59"},
        {"en_US.UTF-8", ".", "%m/%d/%Y", "%I:%M:%S %p", "12/08/2026", "02:03:27 PM", "11:59:59 PM"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.processLocale);
        test::TempFolder temp;
        const auto file = temp.Path() / "data sets.xlsx";
        test::WriteBytes(file, "an older file");
        {
            ProcessLocale locale(c.processLocale);
            ASSERT_EQ(WriteWorkbook(ContentFor(c), file), std::nullopt);
        }
        EXPECT_EQ(test::ReadBackWorkbook(file), kExpected);
        EXPECT_EQ(temp.Names(), std::set<std::string>{"data sets.xlsx"});
    }
}

TEST(WorkbookWriterTest, WithoutDataSetsTheSheetHasItsHeader) {
    test::TempFolder temp;
    WorkbookContent content;
    content.captions = {"Number",    "[Date]",    "[Time]",       "[Diff] = ms", "[Value] = ?",
                        "[Min] = ?", "[Max] = ?", "[MinAvr] = ?", "[MaxAvr] = ?"};
    ASSERT_EQ(WriteWorkbook(content, temp.Path() / "empty.xlsx"), std::nullopt);
    EXPECT_EQ(test::ReadBackWorkbook(temp.Path() / "empty.xlsx"),
              "sheet\tData sets\tA2\n"
              "text Number|text [Date] [Time]|text [Diff] = ms|text [Value] = ?|text [Min] = ?|"
              "text [Max] = ?|text [MinAvr] = ?|text [MaxAvr] = ?\n"
              "sheet\tInstrument\tNone\n");
}

TEST(WorkbookWriterTest, AFailedWriteSaysWhyAndLeavesTheFolderAsItWas) {
    test::TempFolder temp;
    test::WriteBytes(temp.Path() / "plain", "a file");
    test::WriteBytes(temp.Path() / "old.xlsx", "an older file");
    WorkbookContent content =
        ContentFor({"C", ",", "%d.%m.%Y", "%H:%M:%S", "08.12.2026", "14:03:27", "23:59:59"});
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    const Case cases[] = {
        {temp.Path() / "missing" / "out.xlsx", "No such file or directory"},
        {temp.Path() / "plain" / "out.xlsx", "Not a directory"},
    };
    for (const Case& c : cases) {
        const auto message = WriteWorkbook(content, c.path);
        ASSERT_TRUE(message.has_value()) << c.path;
        EXPECT_EQ(*message, "The file " + c.path.string() + " could not be written: " + c.reason);
    }
    {
        // The disk fills up while the workbook is written.
        test::FileSizeLimit full(1000);
        const auto message = WriteWorkbook(content, temp.Path() / "old.xlsx");
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message,
                  "The file " + (temp.Path() / "old.xlsx").string() +
                      " could not be written: File too large. The old file is unchanged.");
    }
    content.dataSheetName = "Data: sets";  // a colon cannot be part of a sheet's name
    const auto message = WriteWorkbook(content, temp.Path() / "old.xlsx");
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("\"Data: sets\" cannot name a sheet"), std::string::npos) << *message;
    EXPECT_EQ(test::ReadBytes(temp.Path() / "old.xlsx"), "an older file");
    EXPECT_EQ(temp.Names(), (std::set<std::string>{"old.xlsx", "plain"}));
}

}  // namespace
}  // namespace vx
