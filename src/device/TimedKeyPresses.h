#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/Timer.h"

namespace vx {

// When the demo presses the instrument's key by itself: once after a delay, every so
// many seconds, or both (the first press after the delay, then at the interval).
struct KeyPressTimes {
    std::optional<int> afterSeconds;
    std::optional<int> everySeconds;
};

// The longest time either option takes: an hour.
inline constexpr int kLongestKeyPressSeconds = 3600;

// Reads --press-key-after SECONDS and --press-key-every SECONDS from a command line
// that may hold other options too; the text that says what is wrong when a value is
// missing or not a whole number of seconds from 1 to kLongestKeyPressSeconds.
std::variant<KeyPressTimes, std::string> ReadKeyPressTimes(int argc, const char* const* argv);

// Presses the key at the times given, on a timer of the program's, so that the key can
// be tried while another program has the keyboard focus. Nothing is pressed without
// a time.
class TimedKeyPresses {
  public:
    TimedKeyPresses(TimerFactory& timers, KeyPressTimes times, std::function<void()> pressKey);

  private:
    void Press();

    const std::optional<int> everySeconds_;
    const std::function<void()> pressKey_;
    std::unique_ptr<Timer> timer_;
};

}  // namespace vx
