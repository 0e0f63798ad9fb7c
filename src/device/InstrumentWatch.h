#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/PostToUiThread.h"
#include "base/Timer.h"
#include "device/UsbBackend.h"

namespace vx {

// Looks out for the instrument while there is no link: on the system's hot-plug
// notices where the backend has them, and every two seconds in any case (a look is
// cheap, and a notice may come before the watch). A look lists the
// devices that look like the instrument, which opens none of them, and reports a
// device that was not there at the look before. All on the user-interface thread.
class InstrumentWatch {
  public:
    static constexpr int kLookIntervalMs = 2000;

    InstrumentWatch(UsbBackend& backend, TimerFactory& timers, PostToUiThread postToUi);
    ~InstrumentWatch();
    InstrumentWatch(const InstrumentWatch&) = delete;
    InstrumentWatch& operator=(const InstrumentWatch&) = delete;

    // arrived runs when a device appears that is not among `known` (by default the
    // devices there now); the watch goes on until Stop. Devices that came after `known`
    // was taken are looked for at once.
    void Start(std::function<void()> arrived,
               std::optional<std::vector<std::string>> known = std::nullopt);
    // The devices that look like the instrument now.
    std::vector<std::string> Present() const { return backend_.InstrumentLookalikes(); }
    void Stop();
    bool Watching() const { return arrived_ != nullptr; }
    // Watching on hot-plug notices rather than by looking every two seconds.
    bool OnNotices() const { return notices_ != nullptr; }

  private:
    void Look();
    // A look for the user-interface thread that does nothing once this Start's watch
    // has ended (stopped, or the watch destroyed).
    std::function<void()> GuardedLook();

    UsbBackend& backend_;
    const PostToUiThread postToUi_;
    std::function<void()> arrived_;
    std::set<std::string> seen_;
    std::unique_ptr<ArrivalNotices> notices_;
    std::unique_ptr<Timer> lookTimer_;
    // Notices posted before a Stop find the watch of their own Start ended.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace vx
