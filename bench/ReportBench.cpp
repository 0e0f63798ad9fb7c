// The test report of a full store, from the real window (offscreen): 10240 table rows
// and the chart of their points in the five series, written to a PDF file.
// Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>

#include "app/TForm1.h"
#include "base/ManualTimer.h"
#include "device/SimulatedInstrument.h"

#include "FullStoreWindow.h"
#include "NullSeams.h"
#include "support/StoreIndex.h"

namespace vx {
namespace {

using namespace vx::bench;

// Every export goes to one file, which the benchmark removes before each report.
class FixedExportDialogs final : public FileDialogs {
  public:
    explicit FixedExportDialogs(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> AskSaveName(const std::string&) override { return {}; }
    std::optional<std::string> AskOpenName(const std::string&) override { return {}; }
    std::optional<std::string> AskExportName(const std::string&, const std::string&) override {
        return path_;
    }
    bool AskReplace(const std::string&) override { return true; }

  private:
    std::string path_;
};

void ReportOfFullStore(benchmark::State& state) {
    SimulatedInstrument usb;
    usb.SetAbsent(true);  // no instrument: the store exists, the poll is driven by hand
    NullMessages messages;
    ManualTimerFactory timers;
    Settings settings;
    SystemFolders folders;
    NullKeyboard keyboard;
    NullLauncher launcher;
    const std::filesystem::path pdf = std::filesystem::current_path() / "report.pdf";
    FixedExportDialogs dialogs(pdf.string());
    TForm1 form({usb, messages, timers, settings, folders, keyboard, launcher, dialogs});
    TMeasData& meas = ShowFullStore(form);
    // A run the poll has seen recording, and that has ended: the whole store listed.
    test::SetNewest(meas.dataList, 99, true);
    meas.autoMode = true;
    form.TimerGetMeasTimer();
    meas.autoMode = false;
    form.TimerGetMeasTimer();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(pdf);
        state.ResumeTiming();
        form.SaveReportClick();
    }
    state.counters["rows"] = form.TableRows().Count();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}
BENCHMARK(ReportOfFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
