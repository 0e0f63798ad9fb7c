#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "chart/ChartModel.h"
#include "judging/ToleranceLimits.h"

namespace vx {

// Count, mean and spread of one value column. The sums are kept as Welford's running
// mean and sum of squared deviations, so that a large mean with a small spread keeps
// its digits (10 000 N with a spread of 0.01 N).
class ColumnStatistics {
  public:
    void Add(double value);
    // Texts of the column that are not numbers: they count nowhere else.
    void AddNotANumber() { ++notANumber_; }
    // The most decimals a value text of the column was written with.
    void NoteDecimals(int decimals) { decimals_ = std::max(decimals_, decimals); }
    int Decimals() const { return decimals_; }

    int64_t Count() const { return count_; }
    int64_t NotANumber() const { return notANumber_; }
    // nullopt without values; the standard deviation (n - 1) also with one value only.
    std::optional<double> Mean() const;
    std::optional<double> StandardDeviation() const;
    std::optional<double> Minimum() const;
    std::optional<double> Maximum() const;
    std::optional<double> Range() const;

  private:
    int64_t count_ = 0;
    int64_t notANumber_ = 0;
    double mean_ = 0.0;
    double squaredDeviations_ = 0.0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    int decimals_ = 0;
};

// The statistics of the listed data sets: each value column in series order, and how
// the mean values stand to the tolerance limits.
struct DataSetStatistics {
    std::array<ColumnStatistics, kSeriesCount> columns;
    ToleranceLimits limits;
    int64_t passed = 0;
    int64_t failed = 0;

    // Process capability of the mean values: the tolerance's width over six standard
    // deviations, both limits needed; and the distance of the mean from the nearer limit
    // over three, with one limit that one. nullopt without limits or spread.
    std::optional<double> Cp() const;
    std::optional<double> Cpk() const;
};

// The value texts of one data set, in series order.
using ValueTexts = std::array<std::string_view, kSeriesCount>;

// Reads each text as the chart does (ReadValueText) and judges the mean values against
// the limits.
DataSetStatistics ComputeStatistics(const std::vector<ValueTexts>& dataSets,
                                    std::string_view decimalSeparator,
                                    const ToleranceLimits& limits);

}  // namespace vx
