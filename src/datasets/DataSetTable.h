#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/MessageSink.h"
#include "chart/ChartModel.h"
#include "datasets/DataSetRows.h"
#include "measurement/MeasData.h"
#include "measurement/RecordPoints.h"

namespace vx {

// The table's column captions for data sets measured with an instrument of this unit.
std::array<std::string, kTableColumns> HeaderCaptions(const std::string& unitText);

// Lists data sets: one table row per data set, and its values as chart points in the
// series whose check boxes are ticked at that moment. Recorded and loaded data sets
// take the same way; each brings its own row caption and place on the bottom axis.
class DataSetTable {
  public:
    // shownSeries tells, in series order, which display check boxes are ticked.
    DataSetTable(DataSetRows& rows, ChartModel& chart, MessageSink& messages,
                 std::function<std::array<bool, kSeriesCount>()> shownSeries);

    // Appends the row of record recordIndex numbered rowNumber + 1, and its points.
    void AddDataLine(const TMeasData& meas, int rowNumber, int recordIndex, int graficMode);
    void AddBlankLine();
    // Column captions and axis titles for the instrument's unit.
    void BuildHeader(const std::string& unitText, int graficMode);
    // The captions a data-set file brought, column 1 on. The table takes them when all
    // eight are there; the chart's left axis takes the value column's as soon as it is.
    void TakeFileCaptions(const std::vector<std::string>& captions);

    // A row that shows no stored data set (a blank line, or what was read of a line
    // that ended a load): `caption` in column 0, then the record's texts.
    void AddRow(std::string caption, const tDataListArray& record);
    // The row of the newest stored data set.
    void ListDataSet(std::string caption, const tDataListArray& record);
    // The points at x of the data set listed last; the value texts are read with
    // `separator` (AddRecordPoints).
    void AddPoints(const tDataListArray& record, double x, std::string_view separator,
                   NotANumber notANumber = nullptr);
    bool HasSeries() const { return chart_.HasSeries(); }
    // The rows that show a stored data set, in table order: the rows between them show
    // none.
    std::vector<int> ListedRows() const;
    bool IsListed(int row) const;

    // Removes the row and the points of the newest data set listed, if one is.
    void RemoveNewest();
    // Removes every row and point.
    void Clear();

    // Rows added between these two reach the view in one piece.
    void BeginBatch();
    void EndBatch();

    // Time stamp of the data set in row 0: the time axis counts seconds from it.
    double baseTime = 0.0;

  private:
    void Append(TableRow row);

    // Where a data set was listed: rows without a data set (the blank line after an
    // automatic run, the end of a loaded file) stand between them.
    struct ListedDataSet {
        int row;
        std::optional<double> x;
    };
    std::vector<ListedDataSet> listed_;

    DataSetRows& rows_;
    ChartModel& chart_;
    MessageSink& messages_;
    std::function<std::array<bool, kSeriesCount>()> shownSeries_;
    bool batching_ = false;
    std::vector<TableRow> batch_;
};

}  // namespace vx
