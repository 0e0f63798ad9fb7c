// The chart's display mode, the five display check boxes and "ZOOM ALL".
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
