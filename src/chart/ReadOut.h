#pragma once

#include <string>

#include "chart/ChartSeries.h"
#include "chart/DisplayModes.h"

namespace vx {

// What follows " = " in an axis title ("[Value] = N" gives "N"); "" without it.
std::string UnitOfAxisTitle(const std::string& title);

// The text shown beside the point under the pointer, three lines: the series title,
// the point's place on the bottom axis named as that axis names it ("n = 12",
// "t = 3,250 s") and its value with the unit of the left axis ("12,35 N"). Numbers
// carry the given decimal separator; the value keeps the digits it was plotted with.
std::string ReadOutText(const std::string& seriesTitle, ChartPoint point,
                        const BottomAxisSetup& bottomAxis, const std::string& leftAxisTitle,
                        char decimalSeparator);

}  // namespace vx
