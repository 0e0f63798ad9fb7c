#pragma once

#include <QLabel>
#include <QStringList>

#include <vector>

namespace vx {

// The live values' character heights as designed (Courier bold): the mean is larger
// than the others unless the mean of means stands beside it.
inline constexpr int kLiveValuePixels = 32;
inline constexpr int kMeanValuePixels = 48;

// A live-value label, its designed character height, the x at which the next control
// in its row (or the chart) begins, the y at which the window ends, and the widest
// texts the label can show.
struct LiveValueRoom {
    QLabel* label;
    int designedPixels;
    int roomEnd;
    int roomBottom;
    QStringList widestTexts;
};

// Each label in its designed size, or as much smaller as its widest text needs to
// end a gap before its room does and, with a unit that reaches below the line, above
// the window's bottom edge: a value neither runs into its neighbour nor is cut at the
// chart or the edge, whatever it reads. Without widest texts (no instrument yet), the
// designed size.
void FitLiveValues(const std::vector<LiveValueRoom>& rooms);

}  // namespace vx
