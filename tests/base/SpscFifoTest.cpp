#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <thread>

#include "base/SpscFifo.h"

namespace vx {
namespace {

TEST(SpscFifoTest, HoldsOneLessThanItsPlacesAndKeepsOrderAcrossTheWrap) {
    SpscFifo<int, 4> fifo;
    fifo.ResetTo(2);  // the items run over the ring's end
    EXPECT_EQ(fifo.WriteAvailable(), 3u);
    EXPECT_EQ(fifo.ReadAvailable(), 0u);
    EXPECT_TRUE(fifo.Push(1));
    EXPECT_TRUE(fifo.Push(2));
    EXPECT_TRUE(fifo.Push(3));
    EXPECT_FALSE(fifo.Push(4));
    EXPECT_EQ(fifo.WriteAvailable(), 0u);
    EXPECT_EQ(fifo.ReadAvailable(), 3u);

    int item = 0;
    for (int expected : {1, 2, 3}) {
        ASSERT_TRUE(fifo.Pop(item));
        EXPECT_EQ(item, expected);
    }
    EXPECT_FALSE(fifo.Pop(item));
    EXPECT_EQ(fifo.WriteAvailable(), 3u);
}

TEST(SpscFifoTest, BlockGoesInWholeOrNotAtAll) {
    SpscFifo<int, 8> fifo;
    fifo.ResetTo(5);
    const std::array<int, 4> block = {1, 2, 3, 4};
    EXPECT_TRUE(fifo.PushBlock(block));   // over the ring's end
    EXPECT_FALSE(fifo.PushBlock(block));  // three places left
    EXPECT_EQ(fifo.ReadAvailable(), 4u);
    EXPECT_TRUE(fifo.PushBlock(std::span(block).first(3)));
    EXPECT_EQ(fifo.WriteAvailable(), 0u);

    int item = 0;
    for (int expected : {1, 2, 3, 4, 1, 2, 3}) {
        ASSERT_TRUE(fifo.Pop(item));
        EXPECT_EQ(item, expected);
    }
    EXPECT_FALSE(fifo.Pop(item));
}

// Run under ThreadSanitizer in CI: an item is complete when the consumer sees it.
TEST(SpscFifoThreadedTest, ConsumerSeesEveryItemOnceInOrder) {
    struct Item {
        uint64_t value = 0;
        uint64_t check = 0;
    };
    SpscFifo<Item, 64> fifo;
    constexpr uint64_t kItems = 200000;
    std::thread producer([&] {
        for (uint64_t i = 0; i < kItems;) {
            if (fifo.Push({i, ~i})) {
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    });
    uint64_t next = 0;
    Item item;
    while (next < kItems) {
        if (fifo.Pop(item)) {
            ASSERT_EQ(item.value, next);
            ASSERT_EQ(item.check, ~next);
            ++next;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_EQ(fifo.ReadAvailable(), 0u);
}

}  // namespace
}  // namespace vx
