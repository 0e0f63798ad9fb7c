// The chart's display mode, the five display check boxes, "ZOOM ALL" and the chart's
// menu.
#include <QAction>
#include <QMenu>

#include <cstring>
#include <string>

#include "app/DisplayRows.h"
#include "app/TForm1.h"
#include "app/TForm1States.h"

namespace vx {

void TForm1::ConnectDisplayHandlers() {
    connect(RadioGroupGraficMode, &RadioGroup::ItemSelected, this,
            [this] { RadioGroupGraficModeClick(); });
    for (const DisplayRow& row : kDisplayRows) {
        connect(this->*row.box, &QCheckBox::toggled, this, [this, &row] { DisplayBoxClick(row); });
    }
    connect(ButtonZoom, &QPushButton::clicked, this, [this] { ButtonZoomClick(); });
    ConnectChartMenu();
}

namespace {

constexpr const char* kPictureFilters = "PNG (*.png);;SVG (*.svg);;PDF (*.pdf)";

ClipboardImage ToClipboardImage(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    ClipboardImage out{image.width(), image.height(), {}};
    out.pixels.resize(static_cast<std::size_t>(image.width()) *
                      static_cast<std::size_t>(image.height()));
    for (int row = 0; row < image.height(); ++row) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * image.width(),
                    image.constScanLine(row), static_cast<std::size_t>(image.width()) * 4);
    }
    return out;
}

}  // namespace

// The actions live as long as the chart, so their shortcuts work while it has focus,
// whether or not the menu was ever open. Ctrl+Shift keeps them clear of the buttons'
// Alt accelerators.
void TForm1::ConnectChartMenu() {
    const auto chartAction = [this](const QKeySequence& shortcut, auto handler) {
        auto* action = new QAction(Chart1);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, handler);
        Chart1->addAction(action);
        return action;
    };
    zoomAllAction_ = chartAction(QKeySequence(), [this] { ButtonZoomClick(); });
    savePictureAction_ =
        chartAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveChartPicture(); });
    copyChartAction_ =
        chartAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { CopyChart(); });
    connect(Chart1, &ChartView::MenuRequested, this,
            [this](const QPoint& globalPos) { ShowChartMenu(globalPos); });
}

// The texts are looked up each time: the language is read at start-up, after the
// actions are made.
std::unique_ptr<QMenu> TForm1::ChartMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const auto add = [&](QAction* action, const std::string& englishText) {
        action->setText(QString::fromStdString(Translated(englishText)));
        menu->addAction(action);
    };
    add(zoomAllAction_, "Zoom all");
    QAction* boxHint =
        menu->addAction(QString::fromStdString(Translated("Ctrl + drag: zoom into a box")));
    boxHint->setEnabled(false);
    menu->addSeparator();
    add(savePictureAction_, "Save chart as picture...");
    add(copyChartAction_, "Copy chart");
    menu->addSeparator();
    menu->addActions({judgingActions_.begin(), judgingActions_.end()});
    return menu;
}

void TForm1::ShowChartMenu(const QPoint& globalPos) {
    QMenu* menu = ChartMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void TForm1::SaveChartPicture() {
    const std::optional<std::string> path = AskExportName(lastPictureName_, kPictureFilters);
    if (path && !Chart1->SavePicture(QString::fromStdString(*path))) {
        services_.messages.Show(WithValue("The chart could not be written to %1.", *path), "ERROR");
    }
}

void TForm1::CopyChart() {
    services_.clipboard.SetImage(ToClipboardImage(Chart1->ToImage()));
}

void TForm1::InitSeriesType() {
    chart_.InitSeriesType(store_.values.graficMode);
}

void TForm1::setXAxis() {
    chart_.SetBottomAxis(BottomAxisFor(store_.values.graficMode));
}

void TForm1::SetGraficMode(bool on) {
    SetEnabled(DisplayGroup(*this), on);
}

// Start-up selects the stored mode itself; only the user's choice is stored.
void TForm1::RadioGroupGraficModeClick() {
    if (!store_.values.startupDone) {
        return;
    }
    const int mode = RadioGroupGraficMode->ItemIndex();
    store_.values.graficMode = mode;
    InitSeriesType();
    setXAxis();
    store_.Write({&Settings::graficMode});
}

// A click on one of the five display check boxes.
void TForm1::DisplayBoxClick(const DisplayRow& row) {
    if (!store_.values.startupDone) {
        return;
    }
    const bool checked = (this->*row.box)->isChecked();
    // Shown as chosen, also when the settings file cannot take the choice.
    (this->*row.label)->setVisible(checked);
    ShowMeanVerdict();
    store_.values.*row.shown = checked;
    store_.Write({row.shown});
}

void TForm1::ButtonZoomClick() {
    chart_.ZoomAll();
}

}  // namespace vx
