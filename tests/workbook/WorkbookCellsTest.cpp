// The cells of a data set in the workbook, from the texts the table shows.
#include <gtest/gtest.h>

#include "workbook/WorkbookCells.h"

namespace vx {
namespace {

LocaleFormat German() {
    LocaleFormat format;
    format.shortDateFormat = "%d.%m.%Y";
    format.longTimeFormat = "%H:%M:%S";
    format.decimalSeparator = ",";
    return format;
}

TableRow Row(std::string date, std::string time, std::string ms, std::string value) {
    return {"7", date, time, ms, value, "", "", "", ""};
}

TEST(WorkbookCellsTest, HeaderJoinsDateAndTimeCaptions) {
    const std::array<std::string, kTableColumns> captions = {
        "Number",    "[Date]",    "[Time]",        "[Diff] = ms",  "[Value] = N",
        "[Min] = N", "[Max] = N", "[MinFilt] = N", "[MaxFilt] = N"};
    EXPECT_EQ(DataSheetCaptions(captions),
              (std::array<std::string, kDataSheetColumns>{"Number", "[Date] [Time]", "[Diff] = ms",
                                                          "[Value] = N", "[Min] = N", "[Max] = N",
                                                          "[MinFilt] = N", "[MaxFilt] = N"}));
}

// Values read as the chart reads them: either mark, blanks around the number.
TEST(WorkbookCellsTest, ValueTextsBecomeNumbersWithTheirDecimalsOrStayTexts) {
    struct Case {
        std::string text;
        WorkbookCell cell;
    };
    const Case cases[] = {
        {" 12,35", NumberCell{12.35, 2}},
        {"-25,4000", NumberCell{-25.4, 4}},
        {"   100", NumberCell{100.0, 0}},
        {"12.35", NumberCell{12.35, 2}},  // a file written under another locale
        {"---", std::string("---")},      // not a number: the text, so nothing is lost
        {"12,3,4", std::string("12,3,4")},
        {"", std::monostate{}},
        {"   ", std::monostate{}},
    };
    for (const Case& c : cases) {
        const auto cells =
            DataSheetRow(Row("08.12.2026", "14:03:27", "250", c.text), ",", German());
        EXPECT_EQ(cells[3], c.cell) << '"' << c.text << '"';
        EXPECT_EQ(cells[0], WorkbookCell(NumberCell{7.0, 0}));
    }
}

TEST(WorkbookCellsTest, DateTimeTakesTheMillisecondsOrStaysText) {
    const auto cells = DataSheetRow(Row("08.12.2026", "14:03:27", "250", "1"), ",", German());
    ASSERT_TRUE(std::holds_alternative<DateTimeCell>(cells[1]));
    // 8 December 2026, 14:03:27.250, counted in days since 30 December 1899.
    EXPECT_NEAR(std::get<DateTimeCell>(cells[1]).value, 46364.585732060186, 1e-9);
    EXPECT_EQ(cells[2], WorkbookCell(NumberCell{250.0, 0}));

    struct Case {
        std::string date, time, ms;
        WorkbookCell dateTime, msCell;
    };
    const Case cases[] = {
        {"31.02.2026", "14:03:27", "250", std::string("31.02.2026 14:03:27"), NumberCell{250, 0}},
        {"12/08/2026", "14:03:27", "250", std::string("12/08/2026 14:03:27"), NumberCell{250, 0}},
        {"08.12.2026", "14:03:27", "1000", std::string("08.12.2026 14:03:27"), NumberCell{1000, 0}},
        {"08.12.2026", "14:03:27", "x", std::string("08.12.2026 14:03:27"), std::string("x")},
    };
    for (const Case& c : cases) {
        const auto row = DataSheetRow(Row(c.date, c.time, c.ms, "1"), ",", German());
        EXPECT_EQ(row[1], c.dateTime) << c.date << ' ' << c.time << ' ' << c.ms;
        EXPECT_EQ(row[2], c.msCell) << c.ms;
    }
}

}  // namespace
}  // namespace vx
