#include "judging/DataSetStatistics.h"

#include <algorithm>
#include <cmath>

#include "measurement/ValueText.h"

namespace vx {

void ColumnStatistics::Add(double value) {
    ++count_;
    const double delta = value - mean_;
    mean_ += delta / static_cast<double>(count_);
    squaredDeviations_ += delta * (value - mean_);
    minimum_ = count_ == 1 ? value : std::min(minimum_, value);
    maximum_ = count_ == 1 ? value : std::max(maximum_, value);
}

std::optional<double> ColumnStatistics::Mean() const {
    return count_ > 0 ? std::optional(mean_) : std::nullopt;
}

std::optional<double> ColumnStatistics::StandardDeviation() const {
    return count_ > 1
               ? std::optional(std::sqrt(squaredDeviations_ / static_cast<double>(count_ - 1)))
               : std::nullopt;
}

std::optional<double> ColumnStatistics::Minimum() const {
    return count_ > 0 ? std::optional(minimum_) : std::nullopt;
}

std::optional<double> ColumnStatistics::Maximum() const {
    return count_ > 0 ? std::optional(maximum_) : std::nullopt;
}

std::optional<double> ColumnStatistics::Range() const {
    return count_ > 0 ? std::optional(maximum_ - minimum_) : std::nullopt;
}

namespace {
// The spread of the mean values, when there is one to measure capability against.
std::optional<double> Spread(const DataSetStatistics& statistics) {
    const std::optional<double> s = statistics.columns[SeriesValue].StandardDeviation();
    return s && *s > 0.0 ? s : std::nullopt;
}
}  // namespace

std::optional<double> DataSetStatistics::Cp() const {
    const std::optional<double> s = Spread(*this);
    if (!s || !limits.lower || !limits.upper) {
        return std::nullopt;
    }
    return (*limits.upper - *limits.lower) / (6.0 * *s);
}

std::optional<double> DataSetStatistics::Cpk() const {
    const std::optional<double> s = Spread(*this);
    const std::optional<double> mean = columns[SeriesValue].Mean();
    if (!s || !mean || !limits.Any()) {
        return std::nullopt;
    }
    double nearest = INFINITY;
    if (limits.upper) {
        nearest = *limits.upper - *mean;
    }
    if (limits.lower) {
        nearest = std::min(nearest, *mean - *limits.lower);
    }
    return nearest / (3.0 * *s);
}

DataSetStatistics ComputeStatistics(const std::vector<ValueTexts>& dataSets,
                                    std::string_view decimalSeparator,
                                    const ToleranceLimits& limits) {
    DataSetStatistics statistics;
    statistics.limits = limits;
    for (const ValueTexts& texts : dataSets) {
        for (int role = 0; role < kSeriesCount; ++role) {
            const std::optional<double> value = ReadValueText(texts[role], decimalSeparator);
            ColumnStatistics& column = statistics.columns[role];
            if (value) {
                column.Add(*value);
                column.NoteDecimals(DecimalsOfValueText(texts[role]));
            } else {
                column.AddNotANumber();
            }
            if (role == SeriesValue && limits.Any() && value) {
                ++(IsOutside(Judge(limits, value)) ? statistics.failed : statistics.passed);
            }
        }
    }
    return statistics;
}

}  // namespace vx
