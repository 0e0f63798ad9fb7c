#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <utility>

namespace vx {

// A ring of Slots places between exactly one producer thread and one consumer thread,
// without a lock. One place always stays empty, so that equal indexes mean "empty":
// the fifo holds at most Slots - 1 items.
//
// Ordering: each side owns one index and only reads the other's. The producer fills a
// place, then stores its write index with release; the consumer loads it with acquire
// and so sees the place complete. In turn the consumer empties a place, then stores
// its read index with release; the producer loads it with acquire before it reuses
// the place.
template <typename T, size_t Slots>
class SpscFifo {
    static_assert(Slots >= 2, "one place always stays empty");

  public:
    static constexpr size_t kCapacity = Slots - 1;

    // Producer side.
    size_t WriteAvailable() const {
        return kCapacity - Distance(write_.load(std::memory_order_relaxed),
                                    read_.load(std::memory_order_acquire));
    }
    // False when full: the item is not taken.
    bool Push(T item) {
        const size_t write = write_.load(std::memory_order_relaxed);
        const size_t next = Next(write);
        if (next == read_.load(std::memory_order_acquire)) {
            return false;
        }
        places_[write] = std::move(item);
        write_.store(next, std::memory_order_release);
        return true;
    }
    // All of the items, made visible to the consumer at once; none when fewer places
    // are free.
    bool PushBlock(std::span<const T> items) {
        size_t write = write_.load(std::memory_order_relaxed);
        if (items.size() > kCapacity - Distance(write, read_.load(std::memory_order_acquire))) {
            return false;
        }
        for (const T& item : items) {
            places_[write] = item;
            write = Next(write);
        }
        write_.store(write, std::memory_order_release);
        return true;
    }

    // Consumer side.
    size_t ReadAvailable() const {
        return Distance(write_.load(std::memory_order_acquire),
                        read_.load(std::memory_order_relaxed));
    }
    // False when empty.
    bool Pop(T& item) {
        const size_t read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire)) {
            return false;
        }
        item = std::move(places_[read]);
        read_.store(Next(read), std::memory_order_release);
        return true;
    }

    // Test set-up only, with neither side running: both indexes at place start, so
    // that filling starts anywhere in the ring.
    void ResetTo(size_t start) {
        read_.store(start % Slots);
        write_.store(start % Slots);
    }

  private:
    static size_t Next(size_t index) { return index + 1 == Slots ? 0 : index + 1; }
    static size_t Distance(size_t write, size_t read) {
        return write >= read ? write - read : write + Slots - read;
    }

    std::array<T, Slots> places_{};
    std::atomic<size_t> write_{0};
    std::atomic<size_t> read_{0};
};

}  // namespace vx
