#pragma once

#include <array>
#include <string>
#include <string_view>

#include "chart/ChartModel.h"
#include "measurement/DataSetStore.h"

namespace vx {

// Told of a value text that is not a number; it may throw to end the work in progress.
using NotANumber = void (*)(const std::string& text);

// Adds the data set's point at x to each given series, in series order; a null series
// gets none. y is the value's text read as a number, its first "." or "," taken for
// the decimal separator `separator`, so texts written under either locale read alike.
// A text that is not a number gets no point; `notANumber`, when given, hears of it
// first, and the points of the series before it stay when it throws.
void AddRecordPoints(const tDataListArray& record, double x,
                     const std::array<ChartSeries*, kSeriesCount>& series,
                     std::string_view separator, NotANumber notANumber = nullptr);

}  // namespace vx
