#include "measurement/RecordPoints.h"

#include "measurement/DataSetStore.h"
#include "measurement/ValueText.h"

namespace vx {

void AddRecordPoints(const tDataListArray& record, double x,
                     const std::array<ChartSeries*, kSeriesCount>& series,
                     std::string_view separator, NotANumber notANumber) {
    for (int k = 0; k < kSeriesCount; ++k) {
        if (series[k] == nullptr) {
            continue;
        }
        const std::string& text = SeriesText(record, static_cast<SeriesRole>(k));
        if (const auto y = ReadValueText(text, separator)) {
            series[k]->Add(x, *y);
        } else if (notANumber != nullptr) {
            notANumber(text);
        }
    }
}

}  // namespace vx
