#include <gtest/gtest.h>

#include "measurement/DataSetStore.h"
#include "support/StoreIndex.h"

namespace vx {
namespace {

// 2026-03-15 10:00:00.000 as a date-time.
constexpr double kStart = 46096.0 + 10.0 / 24.0;

TEST(DataSetStoreTest, StoreAppendsWrapsAndKeepsChronologicalOrder) {
    DataSetStore store;
    EXPECT_EQ(store.GetDataIndex(), -1);
    EXPECT_FALSE(store.IsDataWrapped());
    EXPECT_EQ(store.GetDataListSize(), 10240);

    store.Append().value = "first";
    EXPECT_EQ(store.GetDataIndex(), 0);
    EXPECT_EQ(store[0].value, "first");

    test::SetNewest(store, 10238);
    store.Append();
    EXPECT_EQ(store.GetDataIndex(), 10239);
    EXPECT_FALSE(store.IsDataWrapped());
    store.Append().value = "wrapped";
    EXPECT_EQ(store.GetDataIndex(), 0);
    EXPECT_TRUE(store.IsDataWrapped());
    EXPECT_EQ(store[0].value, "wrapped");

    store.Append();
    const std::vector<int32_t> order = store.ChronologicalIndexes();
    ASSERT_EQ(order.size(), 10240u);
    EXPECT_EQ(store.DataSetCount(), 10240);
    EXPECT_EQ(order.front(), 2);
    EXPECT_EQ(order[10237], 10239);
    EXPECT_EQ(order[10238], 0);
    EXPECT_EQ(order.back(), 1);
}

// 12 640 data sets into the 10240 records: record r afterwards holds data set
// 2400 + r, and dropping the newest drops data set 12 639 from the order too.
TEST(DataSetStoreTest, WrappedStoreIsPutInTimeOrder) {
    DataSetStore store;
    constexpr int kRecorded = 12640;
    for (int k = 0; k < kRecorded; ++k) {
        tDataListArray& r = store.Append();
        r.value = std::to_string(k);
        r.timeStamp = kStart + k * 1.1574074074074074e-8;
    }
    ASSERT_EQ(store.GetDataIndex(), kRecorded - 10240 - 1);
    ASSERT_TRUE(store.IsDataWrapped());

    store.PutInChronologicalOrder();
    EXPECT_EQ(store.GetDataIndex(), 10239);
    const std::vector<int32_t> order = store.ChronologicalIndexes();
    ASSERT_EQ(order.size(), 10240u);
    for (int32_t i = 0; i < 10240; ++i) {
        ASSERT_EQ(order[i], i);
        ASSERT_EQ(store[i].value, std::to_string(kRecorded - 10240 + i)) << i;
        ASSERT_EQ(store[i].timeStamp, kStart + (kRecorded - 10240 + i) * 1.1574074074074074e-8);
    }
    store.DropLastDataIndex();
    EXPECT_EQ(store.ChronologicalIndexes().size(), 10239u);
    EXPECT_EQ(store.DataSetCount(), 10239);
    EXPECT_EQ(store[store.ChronologicalIndexes().back()].value, std::to_string(kRecorded - 2));

    // The next data set goes behind the newest, overwriting the oldest.
    store.AdvanceDataIndex();
    store.Append().value = "next";
    EXPECT_EQ(store.GetDataIndex(), 0);
    EXPECT_EQ(store[store.ChronologicalIndexes().back()].value, "next");
    EXPECT_EQ(store[store.ChronologicalIndexes().front()].value, "2401");

    // An unwrapped store stays as it is.
    store.ClearDataIndex();
    store.Append().value = "only";
    store.PutInChronologicalOrder();
    EXPECT_EQ(store.GetDataIndex(), 0);
    EXPECT_EQ(store[0].value, "only");
}

TEST(DataSetStoreTest, IndexOperationsStopAtTheEnds) {
    DataSetStore store;
    store.DropLastDataIndex();
    EXPECT_EQ(store.GetDataIndex(), -1);
    test::SetNewest(store, 10239);
    store.AdvanceDataIndex();
    EXPECT_EQ(store.GetDataIndex(), 10239);
    EXPECT_FALSE(store.IsDataWrapped());
    store.DropLastDataIndex();
    EXPECT_EQ(store.GetDataIndex(), 10238);
    test::SetNewest(store, 5, true);
    store.ClearDataIndex();
    EXPECT_EQ(store.GetDataIndex(), -1);
    EXPECT_FALSE(store.IsDataWrapped());
    EXPECT_TRUE(store.ChronologicalIndexes().empty());
}

// The number a data set has in its run goes on past the store's size; dropping the
// newest takes its number back, clearing starts again at 1.
TEST(DataSetStoreTest, NewestNumberCountsTheRunBeyondTheStore) {
    DataSetStore store(4);
    for (int k = 0; k < 6; ++k) {
        store.Append();
    }
    EXPECT_EQ(store.NewestNumber(), 6);
    EXPECT_EQ(store.DataSetCount(), 4);
    store.DropLastDataIndex();
    store.Append();
    EXPECT_EQ(store.NewestNumber(), 6);
    store.ClearDataIndex();
    store.Append();
    EXPECT_EQ(store.NewestNumber(), 1);
}

}  // namespace
}  // namespace vx
