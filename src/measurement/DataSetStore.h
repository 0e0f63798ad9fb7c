#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/ChartModel.h"

namespace vx {

// One recorded data set: the texts the table, the files and the clipboard show.
struct tDataListArray {
    std::string value, min, max, minAvr, maxAvr, adu, time, date, ms;
    double timeStamp = 0.0;
};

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

// The recorded data sets: a fixed number of records used round, the index of the
// newest data set (-1 for none) and whether recording has wrapped round to record 0.
// Records are reached by index without a check; callers keep it in range.
class DataSetStore {
  public:
    static constexpr int32_t kDataListSize = 10240;

    explicit DataSetStore(int32_t size = kDataListSize);

    int32_t GetDataListSize() const { return static_cast<int32_t>(records_.size()); }
    int32_t GetDataIndex() const { return dataIndex_; }
    bool IsDataWrapped() const { return dataWrapped_; }
    int32_t DataSetCount() const { return dataWrapped_ ? GetDataListSize() : dataIndex_ + 1; }
    // The newest data set's number counted from the last clearing, beyond the store's
    // size: its number in the run that wrapped the store.
    int64_t NewestNumber() const { return newestNumber_; }
    // Where the oldest data set is, if there is one.
    int32_t OldestIndex() const { return dataWrapped_ ? (dataIndex_ + 1) % GetDataListSize() : 0; }
    // Store indexes of the data sets, oldest first.
    std::vector<int32_t> ChronologicalIndexes() const;

    tDataListArray& operator[](int32_t i) { return records_[i]; }
    const tDataListArray& operator[](int32_t i) const { return records_[i]; }

    // The record behind the newest, to be overwritten with a new data set: after the
    // last record comes record 0 again, and the store has wrapped.
    tDataListArray& Append();
    // Forgets every data set; the records keep their texts.
    void ClearDataIndex();
    // Forgets the newest data set, if there is one.
    void DropLastDataIndex();
    // The file reader's step to the next record: it stops at the last, never wraps.
    void AdvanceDataIndex();
    // Moves the records of a wrapped store into time order, oldest at index 0 and the
    // newest at the last index, so that store index and table row coincide again; the
    // store then reads as one that has not wrapped.
    void PutInChronologicalOrder();

  private:
    std::vector<tDataListArray> records_;
    int32_t dataIndex_ = -1;
    bool dataWrapped_ = false;
    int64_t newestNumber_ = 0;
};

}  // namespace vx
