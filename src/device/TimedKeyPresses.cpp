#include "device/TimedKeyPresses.h"

#include <string_view>
#include <utility>

#include "base/TextParse.h"

namespace vx {

namespace {

constexpr int kMsPerSecond = 1000;

}  // namespace

std::variant<KeyPressTimes, std::string> ReadKeyPressTimes(int argc, const char* const* argv) {
    KeyPressTimes times;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        std::optional<int>* target = option == "--press-key-after"   ? &times.afterSeconds
                                     : option == "--press-key-every" ? &times.everySeconds
                                                                     : nullptr;
        if (target == nullptr) {
            continue;
        }
        const auto seconds = i + 1 < argc ? ParseWholeNumber(argv[++i]) : std::nullopt;
        if (!seconds || *seconds < 1 || *seconds > kLongestKeyPressSeconds) {
            return std::string(option) + " takes a whole number of seconds from 1 to " +
                   std::to_string(kLongestKeyPressSeconds);
        }
        *target = *seconds;
    }
    return times;
}

TimedKeyPresses::TimedKeyPresses(TimerFactory& timers, KeyPressTimes times,
                                 std::function<void()> pressKey)
    : everySeconds_(times.everySeconds),
      pressKey_(std::move(pressKey)),
      timer_(timers.Create([this] { Press(); })) {
    if (const auto first = times.afterSeconds ? times.afterSeconds : times.everySeconds) {
        timer_->Start(*first * kMsPerSecond);
    }
}

void TimedKeyPresses::Press() {
    pressKey_();
    if (!everySeconds_) {
        timer_->Stop();
    } else if (timer_->IntervalMs() != *everySeconds_ * kMsPerSecond) {
        timer_->Start(*everySeconds_ * kMsPerSecond);
    }
}

}  // namespace vx
