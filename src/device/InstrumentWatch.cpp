#include "device/InstrumentWatch.h"

#include <utility>
#include <vector>

namespace vx {

InstrumentWatch::InstrumentWatch(UsbBackend& backend, TimerFactory& timers, PostToUiThread postToUi)
    : backend_(backend),
      postToUi_(std::move(postToUi)),
      lookTimer_(timers.Create([this] { Look(); })) {}

InstrumentWatch::~InstrumentWatch() {
    Stop();
}

void InstrumentWatch::Start(std::function<void()> arrived) {
    Stop();
    arrived_ = std::move(arrived);
    // Notices first: a device that comes while the bus is listed is then not missed.
    std::weak_ptr<int> generation = generation_;
    const int current = *generation_;
    notices_ = backend_.NotifyArrivals([this, generation, current, post = postToUi_] {
        post([this, generation, current] {
            const std::shared_ptr<int> alive = generation.lock();
            if (alive != nullptr && *alive == current) {
                Look();
            }
        });
    });
    const std::vector<std::string> now = backend_.InstrumentLookalikes();
    seen_ = {now.begin(), now.end()};
    if (notices_ == nullptr) {
        lookTimer_->Start(kLookIntervalMs);
    }
}

void InstrumentWatch::Stop() {
    notices_.reset();
    // Stopped, not destroyed: a look may stop the watch inside the timer's own tick.
    lookTimer_->Stop();
    arrived_ = nullptr;
    ++*generation_;
}

void InstrumentWatch::Look() {
    if (!Watching()) {
        return;
    }
    const std::vector<std::string> now = backend_.InstrumentLookalikes();
    bool news = false;
    for (const std::string& key : now) {
        news |= !seen_.contains(key);
    }
    // A device that left and comes back under its old key is news again.
    seen_ = {now.begin(), now.end()};
    if (news) {
        // It may stop the watch, which lets go of arrived_.
        const std::function<void()> arrived = arrived_;
        arrived();
    }
}

}  // namespace vx
