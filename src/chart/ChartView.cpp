#include "chart/ChartView.h"

#include <qcustomplot.h>

#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPointer>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "base/LocaleFormat.h"
#include "chart/AxisFormat.h"
#include "chart/ReadOut.h"

namespace vx {
namespace {

constexpr int kFocusFrame = 2;
constexpr int kSidePanelGap = 4;
// The designed distance from the side panel to the plot's bottom edge.
constexpr int kSidePanelBottom = 88;
// A point within this many pixels of the pointer gets the read-out.
constexpr double kNearPixels = 8.0;
// The read-out stands this far from its point.
constexpr int kReadOutOffset = 10;
// Pictures are laid out at least this wide, so a small window still gives a legible
// chart.
constexpr int kMinimumPictureWidth = 480;
// The tolerance limits: dashed, in a colour none of the five series has.
const QColor kLimitColour(0, 0, 205);

// Grouped thousands and up to three decimals.
class GroupedTicker final : public QCPAxisTicker {
  public:
    explicit GroupedTicker(char decimalSeparator) : decimalSeparator_(decimalSeparator) {}

  protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        return QString::fromStdString(
            FormatGroupedValue(tick, decimalSeparator_, GroupSeparatorFor(decimalSeparator_)));
    }

  private:
    char decimalSeparator_;
};

// The increment is the smallest step between two ticks; wider ranges use a multiple
// of it, so ten thousand data sets do not draw ten thousand ticks.
class StepTicker final : public QCPAxisTickerFixed {
  public:
    StepTicker(const BottomAxisSetup& setup, char decimalSeparator)
        : decimals_(setup.decimals), decimalSeparator_(decimalSeparator) {
        setTickStep(setup.increment);
        setScaleStrategy(ssMultiples);
    }

  protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        return QString::fromStdString(FormatFixedValue(tick, decimals_, decimalSeparator_));
    }

  private:
    int decimals_;
    char decimalSeparator_;
};

// The axis labels take a one-byte separator; a longer one falls back to '.'.
char AxisDecimalSeparator() {
    const std::string_view separator = ProcessDecimalSeparator();
    return separator.size() == 1 ? separator[0] : '.';
}

QColor ToQColor(ChartColour c) {
    return QColor(c.r, c.g, c.b);
}

QCPScatterStyle::ScatterShape ToShape(PointerShape shape) {
    switch (shape) {
        case PointerShape::Diamond:
            return QCPScatterStyle::ssDiamond;
        case PointerShape::Circle:
            return QCPScatterStyle::ssCircle;
        case PointerShape::Default:
            break;
    }
    return QCPScatterStyle::ssSquare;
}

QStringList ToStringList(const QVector<QString>& labels) {
    return QStringList(labels.begin(), labels.end());
}

LimitLineItems MakeLimitLine(QCustomPlot* plot, Qt::Alignment labelSide) {
    auto* line = new QCPItemStraightLine(plot);
    line->setPen(QPen(kLimitColour, 1, Qt::DashLine));
    line->setAntialiased(false);
    line->point1->setCoords(0, 0);
    line->point2->setCoords(1, 0);
    auto* label = new QCPItemText(plot);
    label->setColor(kLimitColour);
    // At the right end of the line, on the side away from the tolerance band.
    label->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
    label->setPositionAlignment(Qt::AlignRight | labelSide);
    label->setPadding(QMargins(2, 1, 4, 1));
    line->setVisible(false);
    label->setVisible(false);
    return {line, label};
}

void PlaceLimitLine(const LimitLineItems& limit, std::optional<double> value,
                    const std::string& text) {
    limit.line->setVisible(value.has_value());
    limit.label->setVisible(value.has_value());
    if (value) {
        limit.line->point1->setCoords(0, *value);
        limit.line->point2->setCoords(1, *value);
        limit.label->position->setCoords(1, *value);
        limit.label->setText(QString::fromStdString(text));
    }
}

struct NearPoint {
    const ChartSeries* series = nullptr;
    ChartPoint point;
};

// A point axis fitted exactly would cut the outermost markers in half.
void FitWithMargin(QCPAxis* axis) {
    axis->rescale();
    const QCPRange range = axis->range();
    const double margin = range.size() * 0.03;
    axis->setRange(range.lower - margin, range.upper + margin);
}

}  // namespace

ChartView::ChartView(ChartModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      plot_(new QCustomPlot(this)),
      sidePlace_(new QCPLayoutElement(plot_)),
      lowerLimit_(MakeLimitLine(plot_, Qt::AlignTop)),
      upperLimit_(MakeLimitLine(plot_, Qt::AlignBottom)),
      readOut_(new QCPItemText(plot_)),
      decimalSeparator_(AxisDecimalSeparator()) {
    auto* layout = new QVBoxLayout(this);
    // Room for the focus frame.
    layout->setContentsMargins(kFocusFrame, kFocusFrame, kFocusFrame, kFocusFrame);
    layout->addWidget(plot_);
    setFocusPolicy(Qt::StrongFocus);
    plot_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(plot_);
    plot_->installEventFilter(this);

    QFont titleFont = font();
    titleFont.setBold(true);
    plot_->plotLayout()->insertRow(0);
    plot_->plotLayout()->addElement(
        0, 0, new QCPTextElement(plot_, QString::fromStdString(model_.Title()), titleFont));

    // The legend stands right of the plot, at the top, the side panel below it.
    auto* side = new QCPLayoutGrid;
    plot_->plotLayout()->addElement(1, 1, side);
    side->addElement(0, 0, plot_->legend);
    side->addElement(1, 0, sidePlace_);
    side->addElement(2, 0, new QCPLayoutElement(plot_));
    side->setRowSpacing(kSidePanelGap);
    side->setMargins(QMargins(0, 0, 1, 1));  // room for the legend's frame
    side->setRowStretchFactor(0, 0.001);
    side->setRowStretchFactor(1, 0.001);
    plot_->plotLayout()->setColumnStretchFactor(1, 0.001);
    plot_->legend->setFont(font());
    plot_->legend->setVisible(true);
    plot_->legend->setIconSize(16, 10);
    connect(plot_, &QCustomPlot::afterLayout, this, &ChartView::PlaceSidePanel);

    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->selectionRect()->setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    QColor boxFill = palette().color(QPalette::Highlight);
    boxFill.setAlpha(40);
    plot_->selectionRect()->setBrush(boxFill);
    plot_->setMouseTracking(true);

    // The read-out lies on the buffered overlay layer: it moves without the points
    // being drawn again.
    readOut_->setLayer(QStringLiteral("overlay"));
    readOut_->position->setType(QCPItemPosition::ptAbsolute);
    readOut_->setTextAlignment(Qt::AlignLeft);
    readOut_->setPadding(QMargins(4, 2, 4, 2));
    readOut_->setPen(QPen(Qt::gray));
    readOut_->setBrush(QColor(255, 255, 225, 235));
    readOut_->setFont(font());
    readOut_->setVisible(false);
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { UserMovedAxis(ChartAxis::Bottom); });
    connect(plot_->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { UserMovedAxis(ChartAxis::Left); });

    model_.SetChangeHandler([view = QPointer<ChartView>(this)] {
        if (view) {
            view->ScheduleRedraw();
        }
    });
    drawnGeneration_ = model_.SeriesGeneration() + 1;
    Redraw();
}

ChartView::~ChartView() = default;

void ChartView::SetSidePanel(QWidget* panel) {
    sidePanel_ = panel;
    panel->setParent(plot_);
    panel->installEventFilter(this);
    panel->show();
    PlaceSidePanel();
}

// The panel's place in the layout, below the legend, takes the panel's size, so the
// right column is wide enough for both; the layout is redone at every redraw and
// resize, and the panel follows it.
void ChartView::PlaceSidePanel() {
    if (sidePanel_ == nullptr) {
        return;
    }
    const QSize wanted = sidePanel_->sizeHint()
                             .expandedTo(sidePanel_->minimumSizeHint())
                             .expandedTo(sidePanel_->minimumSize());
    if (sidePlace_->minimumSize() != wanted) {
        sidePlace_->setMinimumSize(wanted);
        sidePlace_->setMaximumSize(QWIDGETSIZE_MAX, wanted.height());
        plot_->replot(QCustomPlot::rpQueuedReplot);
    }
    // As designed, the panel keeps its distance to the chart's bottom edge, but never
    // climbs onto the legend.
    const QRect place = sidePlace_->outerRect();
    const int top = std::max(place.top(), plot_->height() - kSidePanelBottom - wanted.height());
    sidePanel_->setGeometry(place.right() + 1 - wanted.width(), top, wanted.width(),
                            wanted.height());
}

QRect ChartView::PlotRect() const {
    return plot_->geometry();
}

// The legend's frame is drawn one pixel right of and below its rectangle.
QRect ChartView::LegendRect() const {
    return plot_->legend->outerRect().adjusted(0, 0, 1, 1).translated(plot_->pos());
}

QRect ChartView::SidePanelRect() const {
    return sidePanel_ != nullptr ? sidePanel_->geometry().translated(plot_->pos()) : QRect();
}

// The side panel asks for a new layout when its size hint changed (a new caption).
bool ChartView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && HandlePlotEvent(event)) {
        return true;
    }
    if (watched == sidePanel_ && event->type() == QEvent::LayoutRequest) {
        PlaceSidePanel();
    }
    return QWidget::eventFilter(watched, event);
}

// The focus frame, the read-out, the box zoom and the menu; true when the event is
// used up here.
bool ChartView::HandlePlotEvent(QEvent* event) {
    // A menu asked for by key opens in the middle of the plot.
    const auto plotMiddle = [this] {
        return plot_->mapToGlobal(plot_->axisRect()->rect().center());
    };
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            return false;
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() == Qt::NoButton) {
                ShowReadOut(mouse->position().toPoint());
            } else {
                HideReadOut();
            }
            return false;
        }
        case QEvent::Leave:
            HideReadOut();
            return false;
        case QEvent::MouseButtonPress: {
            // Ctrl + drag draws the box to zoom into; a plain drag moves the plot.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool box = mouse->button() == Qt::LeftButton &&
                             mouse->modifiers().testFlag(Qt::ControlModifier);
            plot_->setSelectionRectMode(box ? QCP::srmZoom : QCP::srmNone);
            HideReadOut();
            return false;
        }
        case QEvent::ContextMenu: {
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            emit MenuRequested(menu->reason() == QContextMenuEvent::Mouse ? menu->globalPos()
                                                                          : plotMiddle());
            return true;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Menu ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
                emit MenuRequested(plotMiddle());
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

// Keyboard focus shows as a frame around the plot.
void ChartView::paintEvent(QPaintEvent*) {
    if (!plot_->hasFocus()) {
        return;
    }
    QPainter painter(this);
    const QRect inner = rect().adjusted(kFocusFrame, kFocusFrame, -kFocusFrame, -kFocusFrame);
    painter.setClipRegion(QRegion(rect()).subtracted(inner));
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

void ChartView::ScheduleRedraw() {
    if (redrawPending_) {
        return;
    }
    redrawPending_ = true;
    QMetaObject::invokeMethod(this, &ChartView::Redraw, Qt::QueuedConnection);
}

void ChartView::Redraw() {
    redrawPending_ = false;
    if (drawnGeneration_ != model_.SeriesGeneration()) {
        RebuildGraphs();
    }
    for (int role = 0; role < plot_->graphCount(); ++role) {
        const ChartSeries& series = *model_.Series(static_cast<SeriesRole>(role));
        QVector<double> xs, ys;
        xs.reserve(static_cast<qsizetype>(series.Count()));
        ys.reserve(static_cast<qsizetype>(series.Count()));
        for (const ChartPoint& p : series.Points()) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        QCPGraph* graph = plot_->graph(role);
        graph->setName(QString::fromStdString(series.Title()));
        graph->setData(xs, ys, true);
    }
    UpdateAxes();
    UpdateLimitLines();
    FitAutomaticAxes();
    plot_->replot();
    emit Redrawn();
}

void ChartView::RebuildGraphs() {
    drawnGeneration_ = model_.SeriesGeneration();
    plot_->clearGraphs();
    if (!model_.HasSeries()) {
        return;
    }
    for (int role = 0; role < kSeriesCount; ++role) {
        const ChartSeries& series = *model_.Series(static_cast<SeriesRole>(role));
        const QColor colour = ToQColor(series.Colour());
        QCPGraph* graph = plot_->addGraph();
        graph->setPen(QPen(colour));
        if (series.Kind() == SeriesKind::Line) {
            graph->setLineStyle(QCPGraph::lsLine);
            graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
        } else {
            graph->setLineStyle(QCPGraph::lsNone);
            graph->setScatterStyle(QCPScatterStyle(ToShape(series.Pointer()), colour, colour, 7));
        }
    }
}

void ChartView::UpdateAxes() {
    plot_->yAxis->setLabel(QString::fromStdString(model_.LeftAxisTitle()));
    plot_->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new GroupedTicker(decimalSeparator_)));
    plot_->xAxis->setLabel(QString::fromStdString(model_.BottomAxis().title));
    plot_->xAxis->setTicker(
        QSharedPointer<QCPAxisTicker>(new StepTicker(model_.BottomAxis(), decimalSeparator_)));
}

void ChartView::FitAutomaticAxes() {
    bool hasPoints = false;
    for (int i = 0; i < plot_->graphCount(); ++i) {
        hasPoints = hasPoints || !plot_->graph(i)->data()->isEmpty();
    }
    // Without points the axes keep the range they have.
    if (!hasPoints) {
        return;
    }
    settingRange_ = true;
    if (model_.IsAutomatic(ChartAxis::Bottom)) {
        FitWithMargin(plot_->xAxis);
    }
    if (model_.IsAutomatic(ChartAxis::Left)) {
        FitWithMargin(plot_->yAxis);
    }
    settingRange_ = false;
}

void ChartView::UpdateLimitLines() {
    PlaceLimitLine(lowerLimit_, model_.LowerLimit(), model_.LowerLimitLabel());
    PlaceLimitLine(upperLimit_, model_.UpperLimit(), model_.UpperLimitLabel());
}

// A drag or zoom by the user switches the axis's automatic scaling off, until
// "ZOOM ALL" switches it on again. A read-out no longer stands at its point.
void ChartView::UserMovedAxis(ChartAxis axis) {
    HideReadOut();
    if (!settingRange_ && model_.IsAutomatic(axis)) {
        model_.SetAutomatic(axis, false);
    }
}

// The nearest point within reach of the pointer, of any series; points are in
// ascending x, so only those within reach along x are looked at.
void ChartView::ShowReadOut(const QPoint& pointer) {
    const QCPAxis* x = plot_->xAxis;
    const QCPAxis* y = plot_->yAxis;
    std::optional<NearPoint> nearest;
    double nearestDistance = kNearPixels * kNearPixels;
    if (plot_->axisRect()->rect().contains(pointer)) {
        const double xFrom = x->pixelToCoord(pointer.x() - kNearPixels);
        const double xTo = x->pixelToCoord(pointer.x() + kNearPixels);
        for (int role = 0; role < plot_->graphCount(); ++role) {
            const ChartSeries* series = model_.Series(static_cast<SeriesRole>(role));
            if (series == nullptr) {
                continue;
            }
            const std::vector<ChartPoint>& points = series->Points();
            auto it = std::lower_bound(points.begin(), points.end(), xFrom,
                                       [](const ChartPoint& p, double v) { return p.x < v; });
            for (; it != points.end() && it->x <= xTo; ++it) {
                const double dx = x->coordToPixel(it->x) - pointer.x();
                const double dy = y->coordToPixel(it->y) - pointer.y();
                if (dx * dx + dy * dy <= nearestDistance) {
                    nearestDistance = dx * dx + dy * dy;
                    nearest = NearPoint{series, *it};
                }
            }
        }
    }
    if (!nearest) {
        HideReadOut();
        return;
    }
    readOut_->setText(QString::fromStdString(
        ReadOutText(nearest->series->Title(), nearest->point, model_.BottomAxis(),
                    model_.LeftAxisTitle(), decimalSeparator_)));
    // Beside the point, towards the middle of the plot, so it stays inside.
    const QPoint at = PixelOf(nearest->point);
    const QPoint middle = plot_->axisRect()->rect().center();
    const bool toLeft = at.x() > middle.x();
    const bool above = at.y() > middle.y();
    readOut_->setPositionAlignment((toLeft ? Qt::AlignRight : Qt::AlignLeft) |
                                   (above ? Qt::AlignBottom : Qt::AlignTop));
    readOut_->position->setCoords(at.x() + (toLeft ? -kReadOutOffset : kReadOutOffset),
                                  at.y() + (above ? -kReadOutOffset : kReadOutOffset));
    readOut_->setVisible(true);
    plot_->layer(QStringLiteral("overlay"))->replot();
}

void ChartView::HideReadOut() {
    if (readOut_->visible()) {
        readOut_->setVisible(false);
        plot_->layer(QStringLiteral("overlay"))->replot();
    }
}

QWidget* ChartView::PlotWidget() const {
    return plot_;
}

QPoint ChartView::PixelOf(ChartPoint point) const {
    return QPointF(plot_->xAxis->coordToPixel(point.x), plot_->yAxis->coordToPixel(point.y))
        .toPoint();
}

QString ChartView::ReadOut() const {
    return readOut_->visible() ? readOut_->text() : QString();
}

void ChartView::DrawPlot(QCPPainter& painter, QSize size) {
    // Data sets added since the last pass of the event loop are drawn too.
    if (redrawPending_) {
        Redraw();
    }
    const bool readOutShown = readOut_->visible();
    readOut_->setVisible(false);
    plot_->toPainter(&painter, size.width(), size.height());
    readOut_->setVisible(readOutShown);
    // The layout went to the picture's size and back: the screen's ticks again.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

QImage ChartView::ToImage() {
    QImage image(plot_->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    DrawPlot(painter, image.size());
    painter.end();
    return image;
}

void ChartView::Render(QPainter& painter, const QRectF& target) {
    if (target.isEmpty()) {
        return;
    }
    const int width = std::max(plot_->width(), kMinimumPictureWidth);
    const QSize layout(width, std::max(1, qRound(width * target.height() / target.width())));
    QPicture picture;
    QCPPainter recorder(&picture);
    recorder.setMode(QCPPainter::pmVectorized);
    DrawPlot(recorder, layout);
    recorder.end();
    // A picture plays back scaled by the device's resolution over its own; that is
    // undone, so the layout fills the target whatever the device.
    const QPaintDevice* device = painter.device();
    const double undoX = double(picture.logicalDpiX()) / device->logicalDpiX();
    const double undoY = double(picture.logicalDpiY()) / device->logicalDpiY();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(undoX * target.width() / layout.width(),
                  undoY * target.height() / layout.height());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

bool ChartView::SavePicture(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool written = suffix == QLatin1String("svg")   ? WriteSvg(file)
                         : suffix == QLatin1String("pdf") ? WritePdf(file)
                                                          : ToImage().save(&file, "PNG");
    return written && file.commit();
}

bool ChartView::WriteSvg(QIODevice& out) {
    const QSize size = plot_->size();
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(), size));
    svg.setTitle(QString::fromStdString(model_.Title()));
    QPainter painter;
    if (!painter.begin(&svg)) {
        return false;
    }
    Render(painter, QRectF(QPointF(), size));
    return painter.end();
}

// One page of the chart's size, one point to a screen pixel.
bool ChartView::WritePdf(QIODevice& out) {
    const QSize size = plot_->size();
    QPdfWriter pdf(&out);
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
    pdf.setPageMargins(QMarginsF());
    pdf.setTitle(QString::fromStdString(model_.Title()));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        return false;
    }
    Render(painter, QRectF(QPointF(), size));
    return painter.end();
}

std::vector<DrawnGraph> ChartView::DrawnGraphs() const {
    std::vector<DrawnGraph> graphs;
    for (int i = 0; i < plot_->graphCount(); ++i) {
        const QCPGraph* graph = plot_->graph(i);
        graphs.push_back({graph->name(), graph->lineStyle() != QCPGraph::lsNone,
                          graph->scatterStyle().shape() != QCPScatterStyle::ssNone,
                          graph->pen().color(), graph->dataCount()});
    }
    return graphs;
}

QString ChartView::DrawnTitle() const {
    auto* title = qobject_cast<QCPTextElement*>(plot_->plotLayout()->element(0, 0));
    return title != nullptr ? title->text() : QString();
}

QString ChartView::LeftAxisLabel() const {
    return plot_->yAxis->label();
}
QString ChartView::BottomAxisLabel() const {
    return plot_->xAxis->label();
}
QStringList ChartView::LeftTickLabels() const {
    return ToStringList(plot_->yAxis->tickVectorLabels());
}
QStringList ChartView::BottomTickLabels() const {
    return ToStringList(plot_->xAxis->tickVectorLabels());
}

std::pair<double, double> ChartView::LeftRange() const {
    return {plot_->yAxis->range().lower, plot_->yAxis->range().upper};
}

std::pair<double, double> ChartView::BottomRange() const {
    return {plot_->xAxis->range().lower, plot_->xAxis->range().upper};
}

}  // namespace vx
