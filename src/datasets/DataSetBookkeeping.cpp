#include "datasets/DataSetBookkeeping.h"

#include <algorithm>

namespace vx {

int64_t DataSetBookkeeping::Unsaved(int64_t stored) const {
    return std::min(recorded_ - savedAt_, stored);
}

void DataSetBookkeeping::Saved() {
    savedAt_ = recorded_;
}

void DataSetBookkeeping::Cleared() {
    savedAt_ = recorded_;
    loadedDataShown = false;
}

// The newest data set is the last recorded: it was unsaved if any is.
void DataSetBookkeeping::NewestRemoved() {
    if (recorded_ > savedAt_) {
        ++savedAt_;
    }
}

}  // namespace vx
