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

void InstrumentWatch::Start(std::function<void()> arrived,
                            std::optional<std::vector<std::string>> known) {
    Stop();
    arrived_ = std::move(arrived);
    notices_ = backend_.NotifyArrivals([post = postToUi_, look = GuardedLook()] { post(look); });
    if (!known) {
        known = backend_.InstrumentLookalikes();
    }
    seen_ = {known->begin(), known->end()};
    lookTimer_->Start(kLookIntervalMs);
    postToUi_(GuardedLook());
}

std::function<void()> InstrumentWatch::GuardedLook() {
    return [this, generation = std::weak_ptr<int>(generation_), current = *generation_] {
        const std::shared_ptr<int> alive = generation.lock();
        if (alive != nullptr && *alive == current) {
            Look();
        }
    };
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
    // A device that left and comes back under its old key is news again. One that
    // could not be opened is not tried again until then: opening it anew every look
    // would repeat its message, or open a device that is not the instrument.
    seen_ = {now.begin(), now.end()};
    if (news) {
        // It may stop the watch, which lets go of arrived_.
        const std::function<void()> arrived = arrived_;
        arrived();
    }
}

}  // namespace vx
