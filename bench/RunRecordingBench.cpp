// The poll's share of recording a 1 ms run: one poll's 100 new data sets formatted and
// handed to the writer thread, which writes them meanwhile. Reports the poll's time
// per hand-on and the bytes the file grows by; goal: well under a millisecond, a
// hundredth of the poll.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <filesystem>

#include "datasets/DataSetTable.h"
#include "datasets/RunRecording.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

void BM_HandOnOnePollAtOneMillisecond(benchmark::State& state) {
    test::TempFolder temp;
    std::string failure;
    auto recording =
        RunRecording::Open((temp.Path() / "run.txt").string(), HeaderCaptions("N"), 1, failure);
    if (recording == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    DataSetStore store;
    int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 100; ++k, ++made) {
            const int ms = static_cast<int>(made % 1000);
            const std::string v = " " + std::to_string(100 + made % 400) + ",25";
            store.Append() = {v,
                              v,
                              v,
                              v,
                              v,
                              "1",
                              fmt::format("10:{:02d}:{:02d}", made / 60000 % 60, made / 1000 % 60),
                              "13.12.2026",
                              fmt::format("{:03d}", ms),
                              0};
        }
        state.ResumeTiming();
        recording->Take(store, 100);
    }
    recording->Finish();
    recording->Close();
    state.counters["bytes per poll"] = benchmark::Counter(
        static_cast<double>(std::filesystem::file_size(temp.Path() / "run.txt")) /
        static_cast<double>(state.iterations()));
    if (recording->Failure()) {
        state.SkipWithError(recording->Failure()->c_str());
    }
}
BENCHMARK(BM_HandOnOnePollAtOneMillisecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
