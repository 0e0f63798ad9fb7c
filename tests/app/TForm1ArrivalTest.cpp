// The instrument found whenever it is plugged in, through the window on the simulated
// instrument and hand-driven timers: the watch's looks every two seconds, the new link
// started as at start-up, and the data sets the window held before, all kept.
#include <gtest/gtest.h>

#include <QApplication>

#include <thread>

#include "app/GuiTestSupport.h"

namespace vx {
namespace {

using namespace std::chrono_literals;

constexpr int kLook = InstrumentWatch::kLookIntervalMs;

std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

// Everything the window shows and keeps of its data sets.
struct HeldDataSets {
    std::vector<std::string> values;  // each data set's time and mean value, in store order
    int rows;
    size_t points;
    int64_t unsaved;
    bool operator==(const HeldDataSets&) const = default;
};

HeldDataSets Held(TForm1& form) {
    const DataSetStore& store = form.Link().MeasData()->dataList;
    HeldDataSets held{{},
                      form.TableRows().Count(),
                      form.Chart().Series(SeriesValue)->Count(),
                      form.Bookkeeping().Unsaved(store.DataSetCount())};
    for (const int32_t i : store.ChronologicalIndexes()) {
        held.values.push_back(store[i].time + "." + store[i].ms + " " + store[i].value);
    }
    return held;
}

// The instrument polled on its clock until the window watches for it again: the lost
// connection dealt with first (saved, or the automatic run listed).
void PollUntilWatching(test::WindowHarness& harness) {
    const auto deadline = std::chrono::steady_clock::now() + test::WindowHarness::kPatience;
    while (!harness.form.ArrivalWatch().Watching()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        harness.instrument.AdvanceClock(10ms);
        QApplication::processEvents();
        harness.form.TimerGetMeasTimer();
    }
}

struct Departure {
    const char* name;
    bool autoRun;
    // How the instrument goes: before the watch has looked, it is pulled off.
    std::function<void(SimulatedInstrument&)> leave;
};

TEST(WindowArrivalTest, PluggedInAgainStartsANewLinkOverTheDataSetsHeld) {
    const std::vector<Departure> departures = {
        {"unplugged between single shots", false, [](SimulatedInstrument& i) { i.Unplug(); }},
        {"lost connection in an automatic run", true,
         [](SimulatedInstrument& i) { i.LoseConnection(); }},
    };
    for (const Departure& departure : departures) {
        SCOPED_TRACE(departure.name);
        test::WindowHarness harness;
        TForm1& form = harness.form;
        form.show();
        harness.StartUp();
        harness.Poll(100);
        if (departure.autoRun) {
            form.StartClick();
            harness.Poll(300);
        } else {
            for (int k = 0; k < 3; ++k) {
                form.ButtonSingleShot->click();
                harness.Poll(200);
            }
        }
        harness.dialogs.saveAnswers = {std::nullopt};  // not saved: all stay unsaved
        departure.leave(harness.instrument);
        PollUntilWatching(harness);
        harness.messages.CloseAll();
        EXPECT_EQ(Text(form.ErrorString), "No connection to Device");
        EXPECT_TRUE(form.PlugInHint->isVisible());
        EXPECT_EQ(harness.dialogs.saveOpenedWith.size(), 1u);
        const HeldDataSets before = Held(form);
        ASSERT_GE(before.values.size(), 3u);
        EXPECT_EQ(before.unsaved, static_cast<int64_t>(before.values.size()));

        // Still there after a reported loss, or away: the looks find nothing new.
        harness.timers.Fire(kLook);
        harness.instrument.Unplug();
        // The link before may find it gone only now; its report, handed to the window
        // after the new link has started, is about the link before.
        const TDataThread* commandThread = form.Link().CommandThread();
        const auto deadline = std::chrono::steady_clock::now() + test::WindowHarness::kPatience;
        while (commandThread != nullptr && !commandThread->Finished()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::yield();
        }
        harness.timers.Fire(kLook);
        EXPECT_TRUE(form.ArrivalWatch().Watching());
        EXPECT_FALSE(form.TimerInit2->isActive());

        form.SerialSens->setText("-");
        harness.instrument.PlugIn();
        harness.timers.Fire(kLook);
        EXPECT_FALSE(form.ArrivalWatch().Watching());
        EXPECT_FALSE(form.PlugInHint->isVisible());
        EXPECT_EQ(Text(form.ErrorString), "");
        // As at start-up: the poll waits for the instrument's identity.
        EXPECT_TRUE(form.TimerInit2->isActive());
        EXPECT_FALSE(form.TimerGetMeas->isActive());
        harness.RunStartupSequence();
        EXPECT_EQ(Text(form.SerialSens), "SN500N-4711");
        EXPECT_EQ(Held(form), before);

        // The poll runs and the next data set joins the others.
        form.ButtonSingleShot->click();
        harness.Poll(200);
        const HeldDataSets after = Held(form);
        EXPECT_EQ(after.values.size(), before.values.size() + 1);
        EXPECT_EQ(std::vector(after.values.begin(), after.values.end() - 1), before.values);
        EXPECT_EQ(after.rows, before.rows + 1);
        EXPECT_EQ(after.unsaved, before.unsaved + 1);
        EXPECT_EQ(harness.exitCodes, std::vector<int>{});
        harness.Close();
    }
}

// Plugged in again while the save dialog after the loss waits: the watch that starts
// once the dialog is closed takes it at once, though it was there before the watch.
TEST(WindowArrivalTest, PluggedInAgainWhileTheSaveDialogWaitsIsStartedWhenItCloses) {
    test::WindowHarness harness;
    TForm1& form = harness.form;
    form.show();
    harness.StartUp();
    harness.Poll(100);
    form.ButtonSingleShot->click();
    harness.Poll(200);
    harness.dialogs.saveAnswers = {std::nullopt};
    harness.dialogs.onSaveAsked = [&] { harness.instrument.PlugIn(); };
    harness.instrument.Unplug();
    PollUntilWatching(harness);
    harness.messages.CloseAll();
    QApplication::processEvents();  // the watch's first look
    EXPECT_FALSE(form.ArrivalWatch().Watching());
    EXPECT_TRUE(form.TimerInit2->isActive());
    harness.RunStartupSequence();
    EXPECT_EQ(Text(form.SerialSens), "SN500N-4711");
    EXPECT_EQ(form.TableRows().Count(), 1);
    harness.Close();
}

// No instrument at start: the window says what to do and looks every two seconds;
// plugged in five seconds later, it is started by the next look, and a file loaded
// meanwhile stays in the window.
TEST(WindowArrivalTest, InstrumentPluggedInAfterTheStartIsStartedByTheWindow) {
    test::WindowHarness harness;
    TForm1& form = harness.form;
    harness.instrument.SetAbsent(true);
    form.show();
    form.FormShow();
    EXPECT_EQ(Text(form.ErrorString), "Device not found");
    EXPECT_EQ(Text(form.PlugInHint), "Plug in the instrument: it starts by itself");
    EXPECT_TRUE(form.PlugInHint->isVisible());
    const auto file = harness.temp.Path() / "old.txt";
    test::WriteBytes(file,
                     "Number\t[Date]\t[Time]\t[Diff] = ms\t[Value] = N\t[Min] = N\t[Max] = N\t"
                     "[MinFilt] = N\t[MaxFilt] = N\t(100ms)\r\n"
                     "1\t08.12.2026\t14:03:27\t250\t 12.35\t 1\t 2\t 3\t 4\r\n");
    harness.dialogs.openAnswers = {file.string()};
    form.loadFromFileClick();
    const HeldDataSets loaded = Held(form);
    ASSERT_EQ(loaded.values, std::vector<std::string>{"14:03:27.250 12.35"});

    for (int seconds = 2; seconds <= 4; seconds += 2) {
        EXPECT_EQ(harness.timers.Fire(kLook), 1) << seconds << " s";
        EXPECT_FALSE(form.TimerInit2->isActive());
    }
    harness.instrument.PlugIn();  // at 5 s
    harness.timers.Fire(kLook);   // at 6 s
    EXPECT_TRUE(form.TimerInit2->isActive());
    EXPECT_FALSE(form.PlugInHint->isVisible());
    EXPECT_EQ(harness.timers.Active(kLook), false);
    harness.RunStartupSequence();
    EXPECT_EQ(Text(form.SerialSens), "SN500N-4711");
    EXPECT_TRUE(form.ButtonSingleShot->isEnabled());
    EXPECT_EQ(Held(form), loaded);
    EXPECT_TRUE(harness.messages.Shown().empty());
}

}  // namespace
}  // namespace vx
