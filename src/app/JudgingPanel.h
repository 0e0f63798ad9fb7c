#pragma once

#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <vector>

#include "judging/StatisticsRows.h"

namespace vx {

// The judging panel: a tool window of the main window that stays above it, with the
// limits in force, the statistics of the listed data sets and a button for each
// judging command but the one that shows the panel.
class JudgingPanel final : public QWidget {
  public:
    // shownAction is checked while the panel is shown and shows or hides it.
    JudgingPanel(QAction* shownAction, const std::vector<QAction*>& commands, QWidget* owner);

    void ShowLimits(const QString& text);
    void ShowStatistics(const TextTable& table);
    // Beside the owner's right edge, else below it, else in the screen's bottom right
    // corner: wherever the whole panel fits on the owner's screen.
    void PlaceBesideOwner();

    QLabel* limitsText;
    QTableWidget* statistics;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QAction* shownAction_;
};

}  // namespace vx
