#include "datasets/DataSetTable.h"

#include "base/LocaleFormat.h"
#include "chart/DisplayModes.h"
#include "measurement/DataSetStore.h"

namespace vx {

static_assert(kTableColumns == 1 + kRecordTexts.size());

namespace {
constexpr int kValueColumn = 4;
}  // namespace

DataSetTable::DataSetTable(DataSetRows& rows, ChartModel& chart, MessageSink& messages,
                           std::function<std::array<bool, kSeriesCount>()> shownSeries)
    : rows_(rows), chart_(chart), messages_(messages), shownSeries_(std::move(shownSeries)) {}

void DataSetTable::AddDataLine(const TMeasData& meas, int n, int a, int graficMode) {
    if (a >= meas.dataList.GetDataListSize() || a < 0) {
        messages_.Show("Index Error in AddDataLine()", "Error");
        a = 0;
    }
    const tDataListArray& record = meas.dataList[a];
    AddRow(std::to_string(n + 1), record);
    const double t = record.timeStamp;
    if (n == 0) {
        baseTime = t;
    }
    // A text that is no number (an empty record) gets no point.
    AddPoints(record, IsNumberAxis(graficMode) ? n + 1 : (t - baseTime) * 86400.0,
              ProcessDecimalSeparator());
}

void DataSetTable::AddBlankLine() {
    Append({});
}

void DataSetTable::BuildHeader(const std::string& unitText, int graficMode) {
    const std::string valueHeading = "[Value] = " + unitText;
    chart_.SetLeftAxisTitle(valueHeading);
    chart_.SetBottomAxis(BottomAxisFor(graficMode));
    rows_.SetCaptions(3, {"[Diff] = ms", valueHeading, "[Min] = " + unitText, "[Max] = " + unitText,
                          "[MinFilt] = " + unitText, "[MaxFilt] = " + unitText});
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

void DataSetTable::AddPoints(const tDataListArray& record, double x, std::string_view separator,
                             NotANumber notANumber) {
    AddRecordPoints(record, x, chart_.SeriesFor(shownSeries_()), separator, notANumber);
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
