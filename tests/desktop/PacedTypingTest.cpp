#include "desktop/PacedTyping.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ManualTimer.h"

namespace vx {
namespace {

// The keys as sent, '|' where a pause began, 'R' for Return.
class PacedTypingTest : public ::testing::Test {
  protected:
    PacedTypingTest() { settings.KeyBufDelayTimeMs = 10; }

    // Ticks the pause timer until nothing is left to type.
    void TypeOut() {
        for (int tick = 0; tick < 100 && typing.Busy(); ++tick) {
            timers.Tick();
        }
    }

    Settings settings;
    ManualTimerFactory timers;
    std::string sent;
    bool asynchronous = false;  // keys go out when KeyDone says so
    PacedTyping typing{settings, timers, [this](char32_t c) {
                           if (c == U'µ') {
                               return PacedTyping::KeySent::NoKey;  // not in the layout
                           }
                           sent += c == '\r' ? 'R' : static_cast<char>(c);
                           return asynchronous ? PacedTyping::KeySent::Underway
                                               : PacedTyping::KeySent::Done;
                       }};
};

// The caller gets control back after one key: the pause runs on the timer.
TEST_F(PacedTypingTest, EachPauseIsATimerTickNotAWait) {
    typing.Type(" 12.35");
    EXPECT_EQ(sent, " ");
    EXPECT_EQ(timers.ActiveTimers(), 1);
    timers.Tick();
    EXPECT_EQ(sent, " 1");
    // A second text waits for the first; the pause is read anew at every key.
    typing.Type("-3");
    settings.KeyBufDelayTimeMs = 30;
    TypeOut();
    EXPECT_EQ(sent, " 12.35R-3R");
    EXPECT_FALSE(typing.Busy());
    EXPECT_EQ(timers.ActiveTimers(), 0);
}

TEST_F(PacedTypingTest, NoPauseAfterReturnOrAKeyThatIsNotThereOrWithPauseZero) {
    typing.Type("");
    EXPECT_EQ(sent, "R");
    EXPECT_EQ(timers.ActiveTimers(), 0);
    typing.Type(
        "1\xC2\xB5"
        "2");
    EXPECT_EQ(sent, "R1");
    timers.Tick();
    EXPECT_EQ(sent, "R12");  // µ has no key: no pause for it
    TypeOut();
    settings.KeyBufDelayTimeMs = 0;
    typing.Type("34");
    EXPECT_EQ(sent, "R12R34R");
    EXPECT_FALSE(typing.Busy());
}

// A key sent asynchronously holds back the next one until it has gone out, and its
// pause begins only then.
TEST_F(PacedTypingTest, AKeyUnderwayHoldsBackThePauseAndTheNextKeyUntilDone) {
    asynchronous = true;
    typing.Type("12");
    typing.Type("3");
    EXPECT_EQ(sent, "1");
    EXPECT_EQ(timers.ActiveTimers(), 0);
    EXPECT_TRUE(typing.Busy());
    typing.KeyDone();
    EXPECT_EQ(timers.ActiveTimers(), 1);
    timers.Tick();
    EXPECT_EQ(sent, "12");
    typing.KeyDone();
    timers.Tick();
    typing.KeyDone();
    // No pause after Return: the next text begins when it has gone out.
    EXPECT_EQ(sent, "12R3");
    EXPECT_EQ(timers.ActiveTimers(), 0);

    // Held, the key under way is given up: its late KeyDone sends nothing.
    typing.Hold();
    typing.KeyDone();
    EXPECT_EQ(sent, "12R3");
    EXPECT_EQ(timers.ActiveTimers(), 0);
    typing.Resume();
    EXPECT_EQ(sent, "12R3R");
    typing.KeyDone();
    EXPECT_FALSE(typing.Busy());
}

}  // namespace
}  // namespace vx
