#include "datasets/DataSetTableModel.h"

namespace vx {

DataSetTableModel::DataSetTableModel(DataSetRows& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {
    using Change = DataSetRows::Change;
    rows_.SetObserver({
        [this](Change change, int first, int last) {
            switch (change) {
                case Change::Append:
                    beginInsertRows({}, first, last);
                    break;
                case Change::Remove:
                    beginRemoveRows({}, first, last);
                    break;
                case Change::Clear:
                    beginResetModel();
                    break;
                case Change::Captions:
                    break;
            }
        },
        [this](Change change) {
            switch (change) {
                case Change::Append:
                    endInsertRows();
                    emit rowsAppended();
                    break;
                case Change::Remove:
                    endRemoveRows();
                    break;
                case Change::Clear:
                    endResetModel();
                    break;
                case Change::Captions:
                    emit headerDataChanged(Qt::Horizontal, 0, kTableColumns - 1);
                    break;
            }
        },
    });
}

DataSetTableModel::~DataSetTableModel() {
    rows_.SetObserver({});
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.Count();
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTableColumns;
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.Count()) {
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::ToolTipRole) {
        return {};
    }
    const std::optional<RowMark> mark = marks_ ? marks_(index.row()) : std::nullopt;
    if (role == Qt::DisplayRole) {
        const QString text = QString::fromStdString(rows_.Row(index.row())[index.column()]);
        return mark && index.column() == 0 ? mark->symbol + " " + text : text;
    }
    if (!mark) {
        return {};
    }
    return role == Qt::BackgroundRole ? QVariant(mark->background) : QVariant(mark->toolTip);
}

void DataSetTableModel::SetRowMarks(RowMarks marks) {
    marks_ = std::move(marks);
    if (rows_.Count() > 0) {
        emit dataChanged(index(0, 0), index(rows_.Count() - 1, kTableColumns - 1));
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kTableColumns) {
        return {};
    }
    return QString::fromStdString(rows_.Captions()[section]);
}

}  // namespace vx
