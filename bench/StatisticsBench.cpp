// The statistics of a full store, as the window computes them whenever rows change.
// Goal: under 5 ms, so that they can follow every poll.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "judging/DataSetStatistics.h"
#include "judging/StatisticsRows.h"
#include "measurement/DataSetStore.h"

namespace {

void BM_StatisticsOfAFullStore(benchmark::State& state) {
    std::vector<std::array<std::string, vx::kSeriesCount>> texts(vx::DataSetStore::kDataListSize);
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t role = 0; role < vx::kSeriesCount; ++role) {
            texts[i][role] =
                fmt::format("{:7.2f}", 480.0 + static_cast<double>((i * 7 + role) % 4000) / 100.0);
            texts[i][role].replace(texts[i][role].find('.'), 1, ",");
        }
    }
    const vx::ToleranceLimits limits{490.0, 510.0};
    for (auto _ : state) {
        std::vector<vx::ValueTexts> dataSets;
        dataSets.reserve(texts.size());
        for (const auto& row : texts) {
            dataSets.push_back({row[0], row[1], row[2], row[3], row[4]});
        }
        const vx::DataSetStatistics statistics = vx::ComputeStatistics(dataSets, ",", limits);
        benchmark::DoNotOptimize(vx::StatisticsRows(statistics, {"V", "a", "b", "c", "d"}, ",",
                                                    [](const std::string& s) { return s; }));
    }
}
BENCHMARK(BM_StatisticsOfAFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
