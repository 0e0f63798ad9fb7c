#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "base/SpscFifo.h"
#include "device/Recording.h"
#include "device/UsbBackend.h"

namespace vx {

// Records every transfer that completes on another backend, with its time since
// Open, and hands the transfers on in time order while the session runs, so that a
// long session holds no more of them than a short one.
//
// Each pipe is used by one thread and has a queue of its own that only that thread
// fills, so recording takes no lock. One other thread drains the queues, for example
// every few milliseconds. A transfer under way may still end up earlier than what
// the other pipes have delivered (a command counts from its start), so a drain hands
// on only what no transfer under way can precede; that waits at most as long as the
// longest transfer.
class SessionRecorder final : public UsbBackend {
  public:
    using Sink = std::function<void(const RecordedTransfer&)>;
    // Transfers a pipe's queue takes before the drain must have emptied it: 40 s of
    // the stream.
    static constexpr size_t kQueueSlots = 4096;

    explicit SessionRecorder(UsbBackend& device);

    OpenOutcome Open() override;
    TransferResult Transfer(Pipe pipe, std::span<uint8_t> buffer,
                            std::chrono::milliseconds timeout) override;
    void CancelTransfers() override;
    void Close() override;
    std::vector<std::string> InstrumentLookalikes() override {
        return device_.InstrumentLookalikes();
    }
    std::unique_ptr<ArrivalNotices> NotifyArrivals(
        const std::function<void()>& deviceArrived) override {
        return device_.NotifyArrivals(deviceArrived);
    }

    // Drain side, one thread. Hands on, in the order of their times (ties in pipe
    // order S1, R1, R2), the transfers that nothing under way can come before.
    void Drain(const Sink& sink);
    // Once the pipes' threads have ended: everything that is left.
    void DrainAll(const Sink& sink);
    // Transfers taken in but not handed on yet: the memory a recording holds.
    size_t Held() const;
    // Transfers dropped because a queue was full: the drain fell behind.
    uint64_t Lost() const;

  private:
    struct Slot {
        int64_t micros = 0;
        uint16_t length = 0;
        std::array<uint8_t, kRecordingMaxBytes> bytes{};
    };
    struct PipeLog {
        SpscFifo<Slot, kQueueSlots + 1> queue;  // filled by the pipe's thread
        std::atomic<int64_t> busySince{kIdle};  // see Transfer
        std::atomic<uint64_t> lost{0};
        std::deque<RecordedTransfer> waiting;  // drained, not yet handed on
    };
    static constexpr int64_t kIdle = -1;
    static constexpr int64_t kStarting = -2;

    int64_t MicrosSinceOpen(std::chrono::steady_clock::time_point at) const;
    void HandOn(const Sink& sink, int64_t before);

    UsbBackend& device_;
    std::chrono::steady_clock::time_point opened_;
    std::array<std::unique_ptr<PipeLog>, 3> logs_;  // by pipe; large, so not inline
};

}  // namespace vx
