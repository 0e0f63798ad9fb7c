#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

#include "chart/ChartModel.h"

class QCustomPlot;
class QCPItemStraightLine;
class QCPItemText;
class QCPLayoutElement;
class QCPPainter;
class QIODevice;
class QPainter;

namespace vx {

// One series as the plot draws it.
struct DrawnGraph {
    QString name;
    bool line = false;
    bool markers = false;
    QColor colour;
    int points = 0;
};

// A tolerance limit as the plot draws it: the line and its label.
struct LimitLineItems {
    QCPItemStraightLine* line = nullptr;
    QCPItemText* label = nullptr;
};

// Draws a ChartModel. Changes are collected and drawn once per pass of the event
// loop, so a whole store of points costs one redraw.
//
// The mouse: the wheel zooms, a drag moves the plot, Ctrl + drag draws a box to zoom
// into; a zoom or move switches automatic scaling off. Resting near a point shows its
// read-out in a small text inside the plot. The right button, the Menu key and
// Shift+F10 ask for the chart's menu, which the window builds.
class ChartView final : public QWidget {
    Q_OBJECT

  public:
    explicit ChartView(ChartModel& model, QWidget* parent = nullptr);
    ~ChartView() override;

    // Places a widget of the window in the chart's right column, below the legend;
    // the column is as wide as the wider of the two.
    void SetSidePanel(QWidget* panel);
    // Where the plot, the legend and the side panel stand, in this widget's
    // coordinates; the plot is drawn inside the focus frame.
    QRect PlotRect() const;
    QRect LegendRect() const;
    QRect SidePanelRect() const;

    // What the last redraw put on the screen.
    std::vector<DrawnGraph> DrawnGraphs() const;
    QString DrawnTitle() const;
    QString LeftAxisLabel() const;
    QString BottomAxisLabel() const;
    QStringList LeftTickLabels() const;
    QStringList BottomTickLabels() const;
    std::pair<double, double> LeftRange() const;
    std::pair<double, double> BottomRange() const;

    // The widget the mouse and keyboard act on, and where a chart point is drawn in it.
    QWidget* PlotWidget() const;
    QPoint PixelOf(ChartPoint point) const;
    // The read-out shown beside the point under the pointer; empty when none is shown.
    QString ReadOut() const;

    // The chart as the screen shows it, without the read-out and the side panel.
    QImage ToImage();
    // Paints the chart as it stands, data sets not yet drawn included, into the
    // rectangle (a report page), in vectors: laid out at the screen's width
    // (at least 480 pixels) and the rectangle's proportions, then scaled to fit.
    void Render(QPainter& painter, const QRectF& target);
    // Writes the chart as an SVG or PDF file (suffix .svg, .pdf) or else as a PNG
    // file; the file is replaced only once it is complete. False when it could not be
    // written.
    bool SavePicture(const QString& path);

  signals:
    void Redrawn();
    // The chart's menu is wanted at this place of the screen.
    void MenuRequested(const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void PlaceSidePanel();
    void ScheduleRedraw();
    void Redraw();
    void RebuildGraphs();
    void UpdateAxes();
    void FitAutomaticAxes();
    void UserMovedAxis(ChartAxis axis);
    void UpdateLimitLines();
    bool HandlePlotEvent(QEvent* event);
    void ShowReadOut(const QPoint& pointer);
    void HideReadOut();
    // Draws the plot at the given size, without the read-out.
    void DrawPlot(QCPPainter& painter, QSize size);
    bool WriteSvg(QIODevice& out);
    bool WritePdf(QIODevice& out);

    ChartModel& model_;
    QCustomPlot* plot_;
    QCPLayoutElement* sidePlace_;
    QWidget* sidePanel_ = nullptr;
    LimitLineItems lowerLimit_;
    LimitLineItems upperLimit_;
    QCPItemText* readOut_;
    const char decimalSeparator_;
    bool redrawPending_ = false;
    bool settingRange_ = false;
    std::size_t drawnGeneration_ = 0;
};

}  // namespace vx
