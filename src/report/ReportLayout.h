#pragma once

#include <vector>

namespace vx {

// The heights that decide where the report's parts stand, in any one unit.
struct ReportMeasures {
    // Height a page has for content, above its footer.
    double pageHeight = 0;
    // The parts before the data-set table, in order, and the space after each.
    std::vector<double> blocks;
    double gap = 0;
    // Heading and column captions above the table's first rows; on later pages the
    // captions alone.
    double tableLead = 0;
    double tableHeader = 0;
    double rowHeight = 0;
    int rows = 0;
};

struct PlacedBlock {
    int page;
    double top;
};

// The table rows one page holds. A table without rows still takes one row's space,
// where it says so.
struct TableSlice {
    int page;
    double top;
    int firstRow;
    int rowCount;
    bool first;
};

struct ReportPlan {
    std::vector<PlacedBlock> blocks;
    std::vector<TableSlice> table;
    int pages = 1;
};

// Places the parts one below the other: a part that does not fit on the rest of a page
// starts the next one, and the table fills every page it reaches, rows of a fixed height.
ReportPlan PlanReport(const ReportMeasures& m);

}  // namespace vx
