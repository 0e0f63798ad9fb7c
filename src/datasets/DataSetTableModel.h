#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

#include "datasets/DataSetRows.h"

namespace vx {

// What the view shows on a row besides its texts: a symbol before the row's number,
// a background and a tool tip. The row's texts stay as stored.
struct RowMark {
    QString symbol;
    QString toolTip;
    QColor background;
};
using RowMarks = std::function<std::optional<RowMark>(int row)>;

// Presents the data-set rows to the table view. Appends are announced as they
// happen, so a whole store of rows costs one insertion.
class DataSetTableModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit DataSetTableModel(DataSetRows& rows, QObject* parent = nullptr);
    ~DataSetTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The marks of the rows, asked for as the rows are drawn; the view redraws every
    // row. Empty: no marks.
    void SetRowMarks(RowMarks marks);

  signals:
    // Rows were appended; the view scrolls the newest into sight.
    void rowsAppended();

  private:
    DataSetRows& rows_;
    RowMarks marks_;
};

}  // namespace vx
