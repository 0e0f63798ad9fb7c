#include "judging/StatisticsRows.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace vx {

namespace {

std::string Number(std::optional<double> value, int decimals, std::string_view separator) {
    if (!value) {
        return {};
    }
    std::string text = fmt::format("{:.{}f}", *value, decimals);
    // A mean of values that cancel out sums to a tiny negative rest: it shows as 0.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    if (const size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, separator);
    }
    return text;
}

std::string Count(int64_t count) {
    return fmt::format("{}", count);
}

}  // namespace

TextTable StatisticsRows(const DataSetStatistics& statistics,
                         const std::array<std::string, kSeriesCount>& captions,
                         std::string_view decimalSeparator,
                         const std::function<std::string(const std::string&)>& translate) {
    TextTable table;
    table.emplace_back(1, std::string());
    table.back().insert(table.back().end(), captions.begin(), captions.end());

    const auto row = [&](std::string_view name, auto figure) {
        std::vector<std::string> cells{translate(std::string(name))};
        for (const ColumnStatistics& column : statistics.columns) {
            cells.push_back(figure(column));
        }
        table.push_back(std::move(cells));
    };
    // A measured figure with the column's decimals and moreDecimals on top.
    using Figure = std::optional<double> (ColumnStatistics::*)() const;
    const auto measured = [&](std::string_view name, Figure figure, int moreDecimals) {
        row(name, [&](const ColumnStatistics& c) {
            return Number((c.*figure)(), c.Decimals() + moreDecimals, decimalSeparator);
        });
    };
    row(kStatisticsNames[0], [](const ColumnStatistics& c) { return Count(c.Count()); });
    measured(kStatisticsNames[1], &ColumnStatistics::Mean, 1);
    measured(kStatisticsNames[2], &ColumnStatistics::StandardDeviation, 1);
    measured(kStatisticsNames[3], &ColumnStatistics::Minimum, 0);
    measured(kStatisticsNames[4], &ColumnStatistics::Maximum, 0);
    measured(kStatisticsNames[5], &ColumnStatistics::Range, 0);
    if (statistics.limits.Any()) {
        // Only the mean values are judged.
        const auto meanOnly = [&](std::string_view name, std::string text) {
            row(name, [&](const ColumnStatistics& c) {
                return &c == &statistics.columns[SeriesValue] ? text : std::string();
            });
        };
        meanOnly(kStatisticsNames[6], Count(statistics.passed));
        meanOnly(kStatisticsNames[7], Count(statistics.failed));
        meanOnly(kStatisticsNames[8], Number(statistics.Cp(), 2, decimalSeparator));
        meanOnly(kStatisticsNames[9], Number(statistics.Cpk(), 2, decimalSeparator));
    }
    const bool anyNotANumber =
        std::any_of(statistics.columns.begin(), statistics.columns.end(),
                    [](const ColumnStatistics& c) { return c.NotANumber() > 0; });
    if (anyNotANumber) {
        row(kStatisticsNames[10], [](const ColumnStatistics& c) { return Count(c.NotANumber()); });
    }
    return table;
}

std::string TabSeparated(const TextTable& table) {
    std::string text;
    for (const std::vector<std::string>& row : table) {
        for (size_t i = 0; i < row.size(); ++i) {
            text += (i > 0 ? "\t" : "") + row[i];
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace vx
