// Where the report's parts and table rows land on its pages.
#include <gtest/gtest.h>

#include "report/ReportLayout.h"

namespace vx {
namespace {

struct Slice {
    int page, firstRow, rowCount;
    bool operator==(const Slice&) const = default;
};

struct LayoutCase {
    const char* name;
    std::vector<double> blocks;
    double rowHeight;
    int rows;
    std::vector<int> blockPages;
    std::vector<Slice> table;
    int pages;
};

// Pages 100 high, 5 between parts; the table's heading and captions take 10, its
// captions alone 5.
ReportPlan Plan(const LayoutCase& c) {
    return PlanReport({.pageHeight = 100,
                       .blocks = c.blocks,
                       .gap = 5,
                       .tableLead = 10,
                       .tableHeader = 5,
                       .rowHeight = c.rowHeight,
                       .rows = c.rows});
}

TEST(ReportLayoutTest, PartsAndRowsFillThePagesInOrder) {
    const LayoutCase cases[] = {
        // The table starts below the parts (at 70) and continues under repeated captions.
        {"table after the parts", {30, 30}, 5, 20, {0, 0}, {{0, 0, 4}, {1, 4, 16}}, 2},
        {"a part that does not fit starts a page", {60, 60}, 5, 3, {0, 1}, {{1, 0, 3}}, 2},
        // At 70 + 10 the captions leave room for no row: the table moves on whole.
        {"no room for one row", {75}, 20, 2, {0}, {{1, 0, 2}}, 2},
        {"rows filling a page exactly", {}, 4.5, 20, {}, {{0, 0, 20}}, 1},
        {"one row more", {}, 4.5, 21, {}, {{0, 0, 20}, {1, 20, 1}}, 2},
        {"no rows still say so", {30}, 5, 0, {0}, {{0, 0, 0}}, 1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportPlan plan = Plan(c);
        std::vector<int> blockPages;
        for (const PlacedBlock& block : plan.blocks) {
            blockPages.push_back(block.page);
        }
        std::vector<Slice> table;
        for (const TableSlice& slice : plan.table) {
            table.push_back({slice.page, slice.firstRow, slice.rowCount});
            EXPECT_EQ(slice.first, slice.firstRow == 0);
        }
        EXPECT_EQ(blockPages, c.blockPages);
        EXPECT_EQ(table, c.table);
        EXPECT_EQ(plan.pages, c.pages);
    }
}

TEST(ReportLayoutTest, EveryTableRowStaysAboveTheFooter) {
    const ReportPlan plan = Plan({"", {30, 30}, 5, 50, {}, {}, 0});
    for (const TableSlice& slice : plan.table) {
        const double header = slice.first ? 10 : 5;
        EXPECT_LE(slice.top + header + 5 * slice.rowCount, 100.0);
    }
}

}  // namespace
}  // namespace vx
