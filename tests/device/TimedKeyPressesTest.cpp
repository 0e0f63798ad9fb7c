#include "device/TimedKeyPresses.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/ManualTimer.h"

namespace vx {
namespace {

TEST(TimedKeyPressesTest, OptionsAreReadAmongOthersAndBadValuesAreNamed) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<int> after, every;
        const char* error;  // the option the error names; nullptr for none
    };
    const Case cases[] = {
        {{"demo"}, {}, {}, nullptr},
        {{"demo", "--auto", "--press-key-every", "5"}, {}, 5, nullptr},
        {{"demo", "--press-key-after", "2", "--replay", "f", "--press-key-every", "3600"},
         2,
         3600,
         nullptr},
        {{"demo", "--press-key-every"}, {}, {}, "--press-key-every"},
        {{"demo", "--press-key-every", "0"}, {}, {}, "--press-key-every"},
        {{"demo", "--press-key-after", "3601"}, {}, {}, "--press-key-after"},
        {{"demo", "--press-key-after", "1.5"}, {}, {}, "--press-key-after"},
        {{"demo", "--press-key-after", "--auto"}, {}, {}, "--press-key-after"},
    };
    for (const Case& c : cases) {
        const auto read = ReadKeyPressTimes(static_cast<int>(c.argv.size()), c.argv.data());
        const std::string line = ::testing::PrintToString(c.argv);
        if (c.error != nullptr) {
            ASSERT_TRUE(std::holds_alternative<std::string>(read)) << line;
            EXPECT_EQ(std::get<std::string>(read),
                      std::string(c.error) + " takes a whole number of seconds from 1 to 3600")
                << line;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<KeyPressTimes>(read)) << line;
        EXPECT_EQ(std::get<KeyPressTimes>(read).afterSeconds, c.after) << line;
        EXPECT_EQ(std::get<KeyPressTimes>(read).everySeconds, c.every) << line;
    }
}

// The key goes down at the first time given, then at the interval, or never again
// without one; the timer's intervals tell when.
TEST(TimedKeyPressesTest, KeyIsPressedAfterTheDelayThenAtTheInterval) {
    struct Case {
        KeyPressTimes times;
        int firstMs;  // 0: the timer never starts
        int thenMs;   // 0: no press after the first
    };
    const Case cases[] = {
        {{std::nullopt, std::nullopt}, 0, 0},
        {{std::nullopt, 5}, 5000, 5000},
        {{2, std::nullopt}, 2000, 0},
        {{2, 10}, 2000, 10000},
        {{10, 10}, 10000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first " << c.firstMs << " then " << c.thenMs);
        ManualTimerFactory timers;
        int presses = 0;
        TimedKeyPresses keyPresses(timers, c.times, [&] { ++presses; });
        if (c.firstMs == 0) {
            EXPECT_EQ(timers.ActiveTimers(), 0);
            continue;
        }
        EXPECT_EQ(timers.ActiveTimers(), 1);
        EXPECT_EQ(presses, 0) << "nothing pressed before the first time";
        EXPECT_EQ(timers.Fire(c.firstMs), 1);
        EXPECT_EQ(presses, 1);
        if (c.thenMs == 0) {
            EXPECT_EQ(timers.ActiveTimers(), 0);
            timers.Tick();
            EXPECT_EQ(presses, 1);
            continue;
        }
        EXPECT_EQ(timers.Fire(c.thenMs), 1);
        EXPECT_EQ(timers.Fire(c.thenMs), 1);
        EXPECT_EQ(presses, 3);
        EXPECT_TRUE(timers.Active(c.thenMs));
    }
}

}  // namespace
}  // namespace vx
