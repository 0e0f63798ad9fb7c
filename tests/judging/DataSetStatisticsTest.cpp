#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "judging/DataSetStatistics.h"
#include "judging/StatisticsRows.h"

namespace vx {
namespace {

// Data sets whose five value texts are all `text`.
std::vector<ValueTexts> AllColumns(const std::vector<std::string>& texts) {
    std::vector<ValueTexts> dataSets;
    for (const std::string& text : texts) {
        dataSets.push_back({text, text, text, text, text});
    }
    return dataSets;
}

std::string English(const std::string& text) {
    return text;
}

TEST(DataSetStatisticsTest, LargeMeanWithASmallSpreadKeepsItsDigits) {
    // 10 240 data sets around 10 000 N, 0.01 N apart, as a German locale writes them.
    std::vector<std::string> texts;
    for (int i = 0; i < 2560; ++i) {
        texts.insert(texts.end(), {" 9999,99", " 10000,00", " 10000,01", " 10000,02"});
    }
    const DataSetStatistics statistics = ComputeStatistics(AllColumns(texts), ",", {});
    for (const ColumnStatistics& column : statistics.columns) {
        EXPECT_EQ(column.Count(), 10240);
        EXPECT_NEAR(*column.Mean(), 10000.005, 1e-9);
        // By hand: the squared deviations sum to 1.28; 1.28 / 10239, its square root.
        // The sum of squares less the squared sum gives 0.011528 here.
        EXPECT_NEAR(*column.StandardDeviation(), 0.0111808858425198, 1e-12);
        EXPECT_EQ(*column.Minimum(), 9999.99);
        EXPECT_EQ(*column.Maximum(), 10000.02);
        EXPECT_NEAR(*column.Range(), 0.03, 1e-9);
    }
    const TextTable rows = StatisticsRows(statistics, {"V", "a", "b", "c", "d"}, ",", English);
    ASSERT_EQ(rows.size(), 7u);  // header and six figures: no limits, every text a number
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"Count", "10240", "10240", "10240", "10240", "10240"}));
    EXPECT_EQ(rows[2][1], "10000,005");
    EXPECT_EQ(rows[3][1], "0,011");
    EXPECT_EQ(rows[4][1], "9999,99");
    EXPECT_EQ(rows[6][1], "0,03");
}

TEST(DataSetStatisticsTest, LimitsCountPassesAndFailsOfTheMeanAndGiveCapability) {
    // Means 9, 10 and 11 (standard deviation 1), one mean outside, one no number.
    std::vector<ValueTexts> dataSets = {
        {" 9.0", "1", "2", "3", "4"}, {" 10.0", "1", "2", "3", "4"}, {" 11.0", "1", "2", "3", "4"}};
    const ToleranceLimits limits{7.0, 14.0};
    DataSetStatistics statistics = ComputeStatistics(dataSets, ".", limits);
    EXPECT_EQ(statistics.passed, 3);
    EXPECT_EQ(statistics.failed, 0);
    EXPECT_NEAR(*statistics.Cp(), 7.0 / 6.0, 1e-12);
    EXPECT_NEAR(*statistics.Cpk(), 1.0, 1e-12);  // 3 to the lower limit, over 3 s
    statistics.limits = {std::nullopt, 14.0};
    EXPECT_EQ(statistics.Cp(), std::nullopt);
    EXPECT_NEAR(*statistics.Cpk(), 4.0 / 3.0, 1e-12);

    dataSets.push_back({" 6.5", "1", "2", "3", "4"});
    dataSets.push_back({"-", "1", "2", "3", "4"});
    // Texts written under another locale read alike, as the chart reads them.
    statistics = ComputeStatistics(dataSets, ",", limits);
    EXPECT_EQ(statistics.passed, 3);
    EXPECT_EQ(statistics.failed, 1);
    EXPECT_EQ(statistics.columns[SeriesValue].Count(), 4);
    EXPECT_EQ(statistics.columns[SeriesValue].NotANumber(), 1);
    EXPECT_EQ(statistics.columns[SeriesMin].Count(), 5);
    EXPECT_EQ(statistics.columns[SeriesMin].StandardDeviation(), 0.0);
    EXPECT_EQ(statistics.Cp(), 7.0 / (6.0 * *statistics.columns[SeriesValue].StandardDeviation()));

    const TextTable rows = StatisticsRows(statistics, {"V", "a", "b", "c", "d"}, ".", English);
    const std::vector<std::vector<std::string>> judged(rows.begin() + 7, rows.end());
    EXPECT_EQ(judged, (TextTable{{"Passed", "3", "", "", "", ""},
                                 {"Failed", "1", "", "", "", ""},
                                 {"Cp", "0.60", "", "", "", ""},  // s = 1.9311, mean 9.125
                                 {"Cpk", "0.37", "", "", "", ""},
                                 {"Not a number", "1", "0", "0", "0", "0"}}));
}

TEST(DataSetStatisticsTest, FiguresThatDoNotExistAreLeftEmpty) {
    const auto none = StatisticsRows(ComputeStatistics({}, ".", {1.0, 2.0}),
                                     {"V", "a", "b", "c", "d"}, ".", English);
    EXPECT_EQ(none[0], (std::vector<std::string>{"", "V", "a", "b", "c", "d"}));
    EXPECT_EQ(none[1][1], "0");
    for (size_t row = 2; row < none.size(); ++row) {
        if (none[row][0] != "Passed" && none[row][0] != "Failed") {
            EXPECT_EQ(none[row][1], "") << none[row][0];
        }
    }
    // One value has no spread, and a capability needs one.
    const DataSetStatistics one = ComputeStatistics(AllColumns({"5.25"}), ".", {1.0, 9.0});
    EXPECT_EQ(one.columns[0].Mean(), 5.25);
    EXPECT_EQ(one.columns[0].StandardDeviation(), std::nullopt);
    EXPECT_EQ(one.Cpk(), std::nullopt);
    EXPECT_EQ(TabSeparated({{"", "V"}, {"Mean", "5.250"}}), "\tV\r\nMean\t5.250\r\n");
}

// Values that cancel out leave a tiny negative rest in the running mean: it shows as 0,
// not as a negative zero.
TEST(DataSetStatisticsTest, MeanOfValuesThatCancelOutShowsAsZero) {
    const DataSetStatistics statistics =
        ComputeStatistics(AllColumns({"-0,10", "-0,20", " 0,30"}), ",", {});
    const TextTable rows = StatisticsRows(statistics, {"V", "a", "b", "c", "d"}, ",", English);
    EXPECT_EQ(rows[2][0], "Mean");
    EXPECT_EQ(rows[2][1], "0,000");
}

}  // namespace
}  // namespace vx
