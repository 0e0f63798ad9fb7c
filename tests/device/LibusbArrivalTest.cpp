// The watch for the instrument over the real libusb, on an emulated umockdev bus: the
// look that opens no device, and libusb's hot-plug notices, with a new link started
// over the data sets kept when the instrument is plugged in and again after it was
// pulled off.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "EmulatedUsbInstrument.h"
#include "base/ManualTimer.h"
#include "base/PostedWork.h"
#include "device/InstrumentWatch.h"
#include "device/LibusbBackend.h"
#include "measurement/DeviceLink.h"
#include "support/Recorders.h"

namespace vx {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST(LibusbLookTest, ListsLookalikesWithoutOpeningAnyDevice) {
    test::UsbTestbed bed;
    test::EmulatedUsbInstrument& instrument = bed.Add();
    test::DeviceLook other;
    other.product = 0x0001;
    other.endpoints = {{0x81, 2}};  // not the instrument's pipes
    test::EmulatedUsbInstrument& stranger = bed.Add(other);
    {
        LibusbBackend usb;
        const std::vector<std::string> lookalikes = usb.InstrumentLookalikes();
        ASSERT_EQ(lookalikes.size(), 1u);
        EXPECT_NE(lookalikes[0].find("id 1209:4180"), std::string::npos) << lookalikes[0];
        // The stranger is known by its id when it is given.
        LibusbBackend byId(UsbId{0x1209, 0x0001});
        EXPECT_EQ(byId.InstrumentLookalikes().size(), 2u);
    }
    EXPECT_EQ(instrument.Requests(), 0);
    EXPECT_EQ(stranger.Requests(), 0);
}

class LibusbArrivalTest : public ::testing::Test {
  protected:
    ~LibusbArrivalTest() override {
        watch.Stop();
        link.Shutdown();
    }

    // The start-up ticks, each once the reply to the last query is in; how many.
    int RunStartup(test::EmulatedUsbInstrument& device) {
        int ticks = 0;
        for (; ticks < 600 && !link.MeasData()->initDone; ++ticks) {
            timers.Tick();
            WaitFor([&] { return !link.Protocol().commandPending || device.ReplyHeld(); }, 2s);
            ui.RunPosted();
        }
        EXPECT_TRUE(link.MeasData()->initDone);
        return ticks;
    }

    // Watches, plugs an instrument in and waits for the watch to report it; when the
    // notice came. As from the kernel, the device is on the bus before its uevent.
    Clock::time_point PlugInAndWait() {
        Clock::time_point noticed{};
        watch.Start([&] { noticed = Clock::now(); });
        EXPECT_TRUE(watch.OnNotices());
        const auto pluggedIn = Clock::now();
        plugged = &bed.Add();
        plugged->Announce();
        EXPECT_TRUE(WaitFor([&] {
            ui.RunPosted();
            return noticed != Clock::time_point{};
        }));
        std::printf("hot-plug notice %.1f ms after the arrival\n",
                    Milliseconds(noticed - pluggedIn));
        return noticed;
    }

    test::UsbTestbed bed;
    test::EmulatedUsbInstrument* plugged = nullptr;
    LibusbBackend usb;
    test::RecordingMessages messages;
    test::RecordingLinkEvents events;
    PostedWork ui;
    ManualTimerFactory timers;
    DeviceLink link{usb, messages, events, ui.Poster(), timers};
    InstrumentWatch watch{usb, timers, ui.Poster()};
};

TEST_F(LibusbArrivalTest, PluggedInLaterAndAgainAfterUnplugStartsANewLinkOverTheDataSets) {
    ASSERT_FALSE(link.Start(1));
    link.MeasData()->dataList.Append().value = "before";

    const auto noticed = PlugInAndWait();
    test::EmulatedUsbInstrument& first = *plugged;
    const auto openStart = Clock::now();
    ASSERT_TRUE(link.Restart(1));
    const auto opened = Clock::now();
    watch.Stop();
    const int ticks = RunStartup(first);
    // The window's start-up timer ticks every 10 ms; each tick here waited for its reply.
    std::printf("open %.1f ms, start-up %d ticks of 10 ms: ready %.0f ms after the notice\n",
                Milliseconds(opened - openStart), ticks,
                Milliseconds(opened - noticed) + ticks * 10.0);
    ASSERT_EQ(link.MeasData()->dataList.GetDataIndex(), 0);
    EXPECT_EQ(link.MeasData()->dataList[0].value, "before");

    // Pulled off while streaming: reported once, no data error.
    MeasSample sample;
    ASSERT_TRUE(WaitFor([&] { return link.MeasData()->ring.Pop(sample); }));
    first.Unplug();
    ASSERT_TRUE(WaitFor([&] {
        while (link.MeasData()->ring.Pop(sample)) {
        }
        return link.CommandThread()->Finished() && link.MeasuringThread()->Finished();
    }));
    EXPECT_EQ(events.Unplugged(), 1);
    EXPECT_TRUE(events.DataErrors().empty());

    link.MeasData()->dataList.Append().value = "after";
    PlugInAndWait();
    ASSERT_TRUE(link.Restart(1));
    watch.Stop();
    RunStartup(*plugged);
    ASSERT_EQ(link.MeasData()->dataList.GetDataIndex(), 1);
    EXPECT_EQ(link.MeasData()->dataList[1].value, "after");
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
}  // namespace vx
