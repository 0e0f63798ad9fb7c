#pragma once

#include "measurement/DataSetStore.h"

namespace vx::test {

// Leaves the store as recording would have left it: `newest` the index of the newest
// data set and, when wrapped, every record holding one. The records keep their texts.
inline void SetNewest(DataSetStore& store, int32_t newest, bool wrapped = false) {
    store.ClearDataIndex();
    if (wrapped) {
        while (store.GetDataIndex() < store.GetDataListSize() - 1) {
            store.AdvanceDataIndex();
        }
    }
    for (int32_t i = 0; i <= newest; ++i) {
        store.Append();
    }
}

}  // namespace vx::test
