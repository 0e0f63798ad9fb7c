#include "report/ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

// Rows that fit into a height; at least one, so that a page always takes some.
int RowsFitting(double height, double rowHeight) {
    // A row that ends a hair below the edge, by rounding, still fits.
    return std::max(1, static_cast<int>(std::floor(height / rowHeight + 1e-9)));
}

}  // namespace

ReportPlan PlanReport(const ReportMeasures& m) {
    ReportPlan plan;
    int page = 0;
    double y = 0;
    const auto startOnNewPageUnlessFits = [&](double height) {
        if (y > 0 && y + height > m.pageHeight) {
            ++page;
            y = 0;
        }
    };
    for (const double height : m.blocks) {
        startOnNewPageUnlessFits(height);
        plan.blocks.push_back({page, y});
        y += height + m.gap;
    }

    startOnNewPageUnlessFits(m.tableLead + m.rowHeight);
    int row = 0;
    bool first = true;
    do {
        const double header = first ? m.tableLead : m.tableHeader;
        const int count =
            std::min(RowsFitting(m.pageHeight - y - header, m.rowHeight), m.rows - row);
        plan.table.push_back({page, y, row, count, first});
        row += count;
        first = false;
        if (row < m.rows) {
            ++page;
            y = 0;
        }
    } while (row < m.rows);
    plan.pages = page + 1;
    return plan;
}

}  // namespace vx
