#include <gtest/gtest.h>

#include "datasets/DataSetBookkeeping.h"

namespace vx {
namespace {

class DataSetBookkeepingTest : public ::testing::Test {
  protected:
    int64_t recorded = 0;
    DataSetBookkeeping book{recorded};
};

TEST_F(DataSetBookkeepingTest, CountsWhatWasRecordedSinceTheLastSaveOrClearAndIsStillStored) {
    recorded = 5;
    EXPECT_EQ(book.Unsaved(5), 5);
    book.Saved();
    EXPECT_EQ(book.Unsaved(5), 0);
    recorded = 8;
    EXPECT_EQ(book.Unsaved(8), 3);
    // The full store overwrote all but two of them.
    EXPECT_EQ(book.Unsaved(2), 2);
    book.Cleared();
    EXPECT_EQ(book.Unsaved(0), 0);
    recorded = 9;
    EXPECT_EQ(book.Unsaved(1), 1);
}

// Removing the newest data sets takes the unsaved ones first; saved or loaded ones
// below them leave the count alone, so data sets recorded later still count.
TEST_F(DataSetBookkeepingTest, RemovingTheNewestTakesUnsavedOnesFirst) {
    recorded = 2;
    book.Saved();
    recorded = 4;
    book.NewestRemoved();
    EXPECT_EQ(book.Unsaved(3), 1);
    book.NewestRemoved();
    book.NewestRemoved();  // a saved one
    EXPECT_EQ(book.Unsaved(1), 0);
    recorded = 5;
    EXPECT_EQ(book.Unsaved(2), 1);
}

TEST_F(DataSetBookkeepingTest, ClearingEndsTheLoadedFilesDisplay) {
    book.loadedDataShown = true;
    book.Saved();
    EXPECT_TRUE(book.loadedDataShown);
    book.Cleared();
    EXPECT_FALSE(book.loadedDataShown);
}

}  // namespace
}  // namespace vx
