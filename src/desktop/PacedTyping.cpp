#include "desktop/PacedTyping.h"

#include <utility>

#include "base/TextEncoding.h"

namespace vx {

PacedTyping::PacedTyping(const Settings& settings, TimerFactory& timers, SendKey sendKey)
    : settings_(settings), sendKey_(std::move(sendKey)), pause_(timers.Create([this] {
          pause_->Stop();
          SendUntilPause();
      })) {}

void PacedTyping::Type(const std::string& text) {
    for (const char32_t c : Utf8CodePoints(text)) {
        keys_.push_back({c, true});
    }
    keys_.push_back({'\r', false});
    if (!pause_->IsActive()) {
        SendUntilPause();
    }
}

void PacedTyping::KeyDone() {
    const std::optional<Key> key = std::exchange(underway_, std::nullopt);
    if (key && !PauseAfter(*key)) {
        SendUntilPause();
    }
}

void PacedTyping::Hold() {
    held_ = true;
    pause_->Stop();
    underway_.reset();
}

void PacedTyping::Resume() {
    held_ = false;
    if (!pause_->IsActive()) {
        SendUntilPause();
    }
}

void PacedTyping::SendUntilPause() {
    while (!held_ && !underway_ && !keys_.empty()) {
        const Key key = keys_.front();
        keys_.pop_front();
        switch (sendKey_(key.character)) {
            case KeySent::Underway:
                underway_ = key;
                return;
            case KeySent::Done:
                if (PauseAfter(key)) {
                    return;
                }
                break;
            case KeySent::NoKey:
                break;
        }
    }
}

bool PacedTyping::PauseAfter(const Key& key) {
    if (!key.pauseAfter || settings_.KeyBufDelayTimeMs <= 0) {
        return false;
    }
    pause_->Start(settings_.KeyBufDelayTimeMs);
    return true;
}

}  // namespace vx
