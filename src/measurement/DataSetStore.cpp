#include "measurement/DataSetStore.h"

#include <algorithm>

namespace vx {

DataSetStore::DataSetStore(int32_t size) : records_(static_cast<size_t>(size)) {}

std::vector<int32_t> DataSetStore::ChronologicalIndexes() const {
    std::vector<int32_t> order(static_cast<size_t>(DataSetCount()));
    for (size_t k = 0; k < order.size(); ++k) {
        order[k] = (OldestIndex() + static_cast<int32_t>(k)) % GetDataListSize();
    }
    return order;
}

tDataListArray& DataSetStore::Append() {
    ++newestNumber_;
    if (++dataIndex_ >= GetDataListSize()) {
        dataIndex_ = 0;
        dataWrapped_ = true;
    }
    return records_[dataIndex_];
}

void DataSetStore::ClearDataIndex() {
    dataIndex_ = -1;
    dataWrapped_ = false;
    newestNumber_ = 0;
}

void DataSetStore::DropLastDataIndex() {
    if (dataIndex_ >= 0) {
        --dataIndex_;
        --newestNumber_;
    }
}

void DataSetStore::AdvanceDataIndex() {
    if (dataIndex_ < GetDataListSize() - 1) {
        ++dataIndex_;
        ++newestNumber_;
    }
}

void DataSetStore::PutInChronologicalOrder() {
    if (!dataWrapped_) {
        return;
    }
    std::rotate(records_.begin(), records_.begin() + dataIndex_ + 1, records_.end());
    dataIndex_ = GetDataListSize() - 1;
    dataWrapped_ = false;
}

}  // namespace vx
