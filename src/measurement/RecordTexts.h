#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "chart/ChartModel.h"
#include "measurement/MeasData.h"

namespace vx {

// A data set's texts in the order every listing of data sets shows them: the table's
// columns 1 to 8, fields 2 to 9 of a data-set file line, the clipboard. Date, time and
// milliseconds, then the five measured values in series order.
inline constexpr std::array<std::string tDataListArray::*, 8> kRecordTexts = {
    &tDataListArray::date, &tDataListArray::time, &tDataListArray::ms,     &tDataListArray::value,
    &tDataListArray::min,  &tDataListArray::max,  &tDataListArray::minAvr, &tDataListArray::maxAvr};
inline constexpr std::size_t kFirstSeriesText = 3;

// The measured value that the series plots.
inline const std::string& SeriesText(const tDataListArray& record, SeriesRole role) {
    return record.*kRecordTexts[kFirstSeriesText + role];
}

}  // namespace vx
