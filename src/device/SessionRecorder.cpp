#include "device/SessionRecorder.h"

#include <algorithm>
#include <limits>

namespace vx {

SessionRecorder::SessionRecorder(UsbBackend& device) : device_(device) {
    for (auto& log : logs_) {
        log = std::make_unique<PipeLog>();
    }
}

int64_t SessionRecorder::MicrosSinceOpen(std::chrono::steady_clock::time_point at) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(at - opened_).count();
}

OpenOutcome SessionRecorder::Open() {
    const OpenOutcome outcome = device_.Open();
    opened_ = std::chrono::steady_clock::now();
    return outcome;
}

// A transfer's time is never below `busySince` while it is under way, nor below the
// clock after the pipe went idle. kStarting covers the moment between the two, in
// which the start time is not yet known. Each store publishes the queue's pushes
// before it to the drain.
TransferResult SessionRecorder::Transfer(Pipe pipe, std::span<uint8_t> buffer,
                                         std::chrono::milliseconds timeout) {
    PipeLog& log = *logs_[static_cast<size_t>(pipe)];
    log.busySince.store(kStarting);
    // A write counts from its start: the reply it causes may be read before it returns.
    const auto started = std::chrono::steady_clock::now();
    log.busySince.store(MicrosSinceOpen(started));
    const TransferResult result = device_.Transfer(pipe, buffer, timeout);
    if (result.outcome == TransferOutcome::Completed) {
        Slot slot;
        slot.micros =
            MicrosSinceOpen(pipe == Pipe::S1 ? started : std::chrono::steady_clock::now());
        // A recording holds no longer transfer; the pipes' buffers are far shorter.
        slot.length = static_cast<uint16_t>(std::min(
            {buffer.size(), static_cast<size_t>(std::max(result.bytes, 0)), kRecordingMaxBytes}));
        std::copy_n(buffer.begin(), slot.length, slot.bytes.begin());
        if (!log.queue.Push(slot)) {
            log.lost.fetch_add(1, std::memory_order_relaxed);
        }
    }
    log.busySince.store(kIdle);
    return result;
}

void SessionRecorder::CancelTransfers() {
    device_.CancelTransfers();
}

void SessionRecorder::Close() {
    device_.Close();
}

void SessionRecorder::Drain(const Sink& sink) {
    // The clock first, then the pipes: a transfer that starts after a pipe was seen
    // idle reads the clock later.
    const int64_t now = MicrosSinceOpen(std::chrono::steady_clock::now());
    int64_t before = now;
    for (const auto& log : logs_) {
        const int64_t since = log->busySince.load();
        if (since != kIdle) {
            before = std::min(before, since == kStarting ? 0 : since);
        }
    }
    HandOn(sink, before);
}

void SessionRecorder::DrainAll(const Sink& sink) {
    HandOn(sink, std::numeric_limits<int64_t>::max());
}

void SessionRecorder::HandOn(const Sink& sink, int64_t before) {
    for (size_t pipe = 0; pipe < logs_.size(); ++pipe) {
        PipeLog& log = *logs_[pipe];
        Slot slot;
        while (log.queue.Pop(slot)) {
            log.waiting.push_back({slot.micros,
                                   static_cast<Pipe>(pipe),
                                   {slot.bytes.begin(), slot.bytes.begin() + slot.length}});
        }
    }
    // Merges the pipes' own orders.
    for (;;) {
        std::deque<RecordedTransfer>* first = nullptr;
        for (const auto& log : logs_) {
            if (!log->waiting.empty() &&
                (first == nullptr || log->waiting.front().micros < first->front().micros)) {
                first = &log->waiting;
            }
        }
        if (first == nullptr || first->front().micros >= before) {
            return;
        }
        sink(first->front());
        first->pop_front();
    }
}

size_t SessionRecorder::Held() const {
    size_t held = 0;
    for (const auto& log : logs_) {
        held += log->queue.ReadAvailable() + log->waiting.size();
    }
    return held;
}

uint64_t SessionRecorder::Lost() const {
    uint64_t lost = 0;
    for (const auto& log : logs_) {
        lost += log->lost.load(std::memory_order_relaxed);
    }
    return lost;
}

}  // namespace vx
