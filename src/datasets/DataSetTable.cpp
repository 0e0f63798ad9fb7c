#include "datasets/DataSetTable.h"

#include <algorithm>

#include "base/LocaleFormat.h"
#include "chart/DisplayModes.h"
#include "measurement/DataSetStore.h"

namespace vx {

static_assert(kTableColumns == 1 + kRecordTexts.size());

namespace {}  // namespace

DataSetTable::DataSetTable(DataSetRows& rows, ChartModel& chart, MessageSink& messages,
                           std::function<std::array<bool, kSeriesCount>()> shownSeries)
    : rows_(rows), chart_(chart), messages_(messages), shownSeries_(std::move(shownSeries)) {}

void DataSetTable::AddDataLine(const TMeasData& meas, int n, int a, int graficMode) {
    if (a >= meas.dataList.GetDataListSize() || a < 0) {
        messages_.Show("Index Error in AddDataLine()", "Error");
        a = 0;
    }
    const tDataListArray& record = meas.dataList[a];
    const double t = record.timeStamp;
    if (n == 0) {
        baseTime = t;
    }
    ListDataSet(std::to_string(n + 1), record);
    // A text that is no number (an empty record) gets no point.
    AddPoints(record, IsNumberAxis(graficMode) ? n + 1 : (t - baseTime) * 86400.0,
              ProcessDecimalSeparator());
}

void DataSetTable::AddBlankLine() {
    Append({});
}

std::array<std::string, kTableColumns> HeaderCaptions(const std::string& unitText) {
    return {"Number",
            "[Date]",
            "[Time]",
            "[Diff] = ms",
            "[Value] = " + unitText,
            "[Min] = " + unitText,
            "[Max] = " + unitText,
            "[MinFilt] = " + unitText,
            "[MaxFilt] = " + unitText};
}

void DataSetTable::BuildHeader(const std::string& unitText, int graficMode) {
    const std::array<std::string, kTableColumns> captions = HeaderCaptions(unitText);
    chart_.SetLeftAxisTitle(captions[4]);
    chart_.SetBottomAxis(BottomAxisFor(graficMode));
    rows_.SetCaptions(3, {captions.begin() + 3, captions.end()});
}

void DataSetTable::TakeFileCaptions(const std::vector<std::string>& captions) {
    if (captions.size() >= kValueColumn) {
        chart_.SetLeftAxisTitle(captions[kValueColumn - 1]);
    }
    if (captions.size() == kTableColumns - 1) {
        rows_.SetCaptions(1, captions);
    }
}

void DataSetTable::AddRow(std::string caption, const tDataListArray& record) {
    TableRow row;
    row[0] = std::move(caption);
    for (size_t c = 0; c < kRecordTexts.size(); ++c) {
        row[1 + c] = record.*kRecordTexts[c];
    }
    Append(std::move(row));
}

void DataSetTable::ListDataSet(std::string caption, const tDataListArray& record) {
    listed_.push_back({rows_.Count() + static_cast<int>(batch_.size()), std::nullopt});
    AddRow(std::move(caption), record);
}

void DataSetTable::AddPoints(const tDataListArray& record, double x, std::string_view separator,
                             NotANumber notANumber) {
    if (!listed_.empty()) {
        listed_.back().x = x;
    }
    AddRecordPoints(record, x, chart_.SeriesFor(shownSeries_()), separator, notANumber);
}

std::vector<int> DataSetTable::ListedRows() const {
    std::vector<int> rows;
    rows.reserve(listed_.size());
    for (const ListedDataSet& listed : listed_) {
        rows.push_back(listed.row);
    }
    return rows;
}

// Data sets are listed in table order.
bool DataSetTable::IsListed(int row) const {
    return std::ranges::binary_search(listed_, row, {}, &ListedDataSet::row);
}

// The display boxes cannot change while data sets are listed, so the newest data set's
// point in a series is the last one at its x, if the series got one.
void DataSetTable::RemoveNewest() {
    if (listed_.empty()) {
        return;
    }
    const ListedDataSet newest = listed_.back();
    listed_.pop_back();
    rows_.Remove(newest.row);
    if (!newest.x) {
        return;
    }
    for (ChartSeries* series : chart_.SeriesFor(shownSeries_())) {
        if (series == nullptr) {
            continue;
        }
        const std::vector<ChartPoint>& points = series->Points();
        for (size_t i = points.size(); i-- > 0;) {
            if (points[i].x == *newest.x) {
                series->Delete(i);
                break;
            }
        }
    }
}

void DataSetTable::Clear() {
    listed_.clear();
    chart_.ClearPoints();
    rows_.Clear();
}

void DataSetTable::BeginBatch() {
    batching_ = true;
}

void DataSetTable::EndBatch() {
    batching_ = false;
    rows_.AppendAll(std::move(batch_));
    batch_.clear();
}

void DataSetTable::Append(TableRow row) {
    if (batching_) {
        batch_.push_back(std::move(row));
    } else {
        rows_.Append(std::move(row));
    }
}

}  // namespace vx
