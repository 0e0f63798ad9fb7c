// Listing a full store after an automatic run: 10240 table rows and their points in
// the five series, in the real window (offscreen). Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/TForm1.h"
#include "base/ManualTimer.h"
#include "device/SimulatedInstrument.h"

#include "FullStoreWindow.h"
#include "NullSeams.h"
#include "support/StoreIndex.h"

namespace vx {
namespace {

using namespace vx::bench;

void RebuildFullStore(benchmark::State& state) {
    SimulatedInstrument usb;
    usb.SetAbsent(true);  // no instrument: the store exists, the poll is driven by hand
    NullMessages messages;
    ManualTimerFactory timers;
    Settings settings;
    SystemFolders folders;
    NullKeyboard keyboard;
    NullLauncher launcher;
    CancelledDialogs dialogs;
    TForm1 form({usb, messages, timers, settings, folders, keyboard, launcher, dialogs});
    TMeasData& meas = ShowFullStore(form);
    for (auto _ : state) {
        state.PauseTiming();
        form.ClrAllClick();
        test::SetNewest(meas.dataList, 99, true);
        // A run the poll has seen recording, and that has ended.
        meas.autoMode = true;
        form.TimerGetMeasTimer();
        meas.autoMode = false;
        QApplication::processEvents();
        state.ResumeTiming();
        form.TimerGetMeasTimer();
        QApplication::processEvents();  // the one redraw of table and chart
    }
}
BENCHMARK(RebuildFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
