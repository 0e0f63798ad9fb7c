#include "app/JudgingPanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

JudgingPanel::JudgingPanel(QAction* shownAction, const std::vector<QAction*>& commands,
                           QWidget* owner)
    : QWidget(owner, Qt::Tool), shownAction_(shownAction) {
    setObjectName("JudgingPanel");
    limitsText = new QLabel(this);
    limitsText->setObjectName("LimitsInForce");
    statistics = new QTableWidget(this);
    statistics->setObjectName("Statistics");
    statistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statistics->setSelectionMode(QAbstractItemView::ContiguousSelection);
    statistics->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    statistics->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    statistics->verticalHeader()->hide();
    statistics->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    auto* buttons = new QHBoxLayout;
    for (QAction* command : commands) {
        if (command == shownAction) {
            continue;
        }
        auto* button = new QToolButton(this);
        button->setDefaultAction(command);
        buttons->addWidget(button);
        // The panel's own window takes the commands' shortcuts too.
        addAction(command);
    }
    addAction(shownAction);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(limitsText);
    layout->addWidget(statistics);
    layout->addLayout(buttons);
}

void JudgingPanel::ShowLimits(const QString& text) {
    limitsText->setText(text);
}

// The first row holds the column captions, the first column the figures' names.
void JudgingPanel::ShowStatistics(const TextTable& table) {
    const int rows = table.empty() ? 0 : static_cast<int>(table.size()) - 1;
    const int columns = table.empty() ? 0 : static_cast<int>(table.front().size());
    statistics->setRowCount(rows);
    statistics->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        statistics->setHorizontalHeaderItem(
            c, new QTableWidgetItem(QString::fromStdString(table[0][c])));
    }
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string>& row = table[r + 1];
        for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(row[c]));
            if (c > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            statistics->setItem(r, c, item);
        }
    }
    // The whole table in sight: the panel grows with it.
    const int frame = 2 * statistics->frameWidth();
    statistics->setMinimumSize(
        statistics->horizontalHeader()->length() + frame,
        statistics->horizontalHeader()->height() + statistics->verticalHeader()->length() + frame);
    adjustSize();
}

void JudgingPanel::PlaceBesideOwner() {
    const QWidget& owner = *parentWidget();
    const QRect frame = owner.frameGeometry();
    const QScreen* screen = owner.screen();
    const QRect free = screen != nullptr ? screen->availableGeometry() : frame;
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    for (const QPoint place :
         {QPoint(frame.right() + 1, frame.top()), QPoint(frame.left(), frame.bottom() + 1)}) {
        if (free.contains(QRect(place, size))) {
            move(place);
            return;
        }
    }
    move(free.right() + 1 - size.width(), free.bottom() + 1 - size.height());
}

void JudgingPanel::showEvent(QShowEvent* event) {
    shownAction_->setChecked(true);
    QWidget::showEvent(event);
}

void JudgingPanel::hideEvent(QHideEvent* event) {
    shownAction_->setChecked(false);
    QWidget::hideEvent(event);
}

}  // namespace vx
