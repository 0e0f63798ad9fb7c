#pragma once

#include <QPainter>
#include <QRectF>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datasets/DataSetRows.h"

namespace vx {

// What a test report shows, every text already in the user's language. The report
// draws it as it stands: it knows nothing of the window or the instrument.
struct ReportContent {
    std::string title;
    // Caption and value, one line each: the instrument's identity, when the report was
    // made, the sample rate, the tolerance limits.
    std::vector<std::pair<std::string, std::string>> facts;
    std::string statisticsTitle;
    // A table of text, its first row the header; nothing is drawn when it is empty.
    std::vector<std::vector<std::string>> statistics;
    // Draws the chart into the rectangle; no chart when empty.
    std::function<void(QPainter&, const QRectF&)> drawChart;
    std::string tableTitle;
    std::array<std::string, kTableColumns> captions;
    // The data sets, one table row each.
    std::vector<TableRow> rows;
    // Said in place of the rows when there are none.
    std::string noRowsText;
    // The label of every page, "%1" its number and "%2" the number of pages.
    std::string pageLabel = "Page %1 of %2";
};

}  // namespace vx
