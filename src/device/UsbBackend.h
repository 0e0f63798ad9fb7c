#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vx {

// The instrument's three bulk pipes.
enum class Pipe : uint8_t {
    S1,  // bulk OUT: command half-frames
    R1,  // bulk IN at endpoint index 1: command replies
    R2,  // bulk IN at endpoint index 2: measuring stream
};

enum class OpenOutcome {
    Opened,
    NotFound,      // no instrument on the bus
    ListRefused,   // the bus could not be enumerated at all
    InUse,         // found, but another program holds it
    AccessDenied,  // found, but the user may not open it
    SetupFailed,   // opened, but its interface is not the instrument's
};

enum class TransferOutcome {
    Completed,     // the transfer finished within its time limit
    NotCompleted,  // it was started but did not finish successfully in time
    StartFailed,   // it could not even be started
    Cancelled,     // CancelTransfers ended it, or refused it: the link is stopping
    Unplugged,     // the device has left the bus
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::StartFailed;
    int bytes = 0;  // bytes that arrived or left
};

// Hot-plug notices last as long as this handle.
class ArrivalNotices {
  public:
    virtual ~ArrivalNotices() = default;
};

// What lies under the transport: a real device on USB, or the simulated instrument.
// Open, CancelTransfers and Close run on the user-interface thread; each pipe is used
// by one thread.
class UsbBackend {
  public:
    virtual ~UsbBackend() = default;
    virtual OpenOutcome Open() = 0;
    virtual TransferResult Transfer(Pipe pipe, std::span<uint8_t> buffer,
                                    std::chrono::milliseconds timeout) = 0;
    // While open: ends the reads under way (R1, R2) at once, without waiting out their
    // time limits, and refuses every later transfer, all as Cancelled, until the next
    // Open. A stop calls it on the thread that writes S1, so that the worker threads
    // end before the device closes.
    virtual void CancelTransfers() = 0;
    virtual void Close() = 0;

    // The devices on the bus now that look like the instrument by the descriptors the
    // system keeps, one key each; a device plugged in again gets a new key. Opens no
    // device. User-interface thread.
    virtual std::vector<std::string> InstrumentLookalikes() { return {}; }
    // Calls deviceArrived, on a thread of its own, whenever a USB device appears, for as
    // long as the handle lives; null where the system gives no such notices.
    virtual std::unique_ptr<ArrivalNotices> NotifyArrivals(
        const std::function<void()>& /*deviceArrived*/) {
        return nullptr;
    }
};

}  // namespace vx
