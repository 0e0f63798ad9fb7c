#pragma once

#include <array>

#include "app/TForm1Controls.h"
#include "chart/ChartModel.h"
#include "settings/Settings.h"

namespace vx {

// One of the five live values the window can show and plot: the check box that
// chooses it, the label that shows it, and the setting that holds the choice.
struct DisplayRow {
    QCheckBox* TForm1Controls::*box;
    QLabel* TForm1Controls::*label;
    bool Settings::*shown;
};

// In the order of the chart's series: row k feeds series k.
inline constexpr std::array<DisplayRow, kSeriesCount> kDisplayRows{{
    {&TForm1Controls::CheckBoxMean, &TForm1Controls::meas300, &Settings::showMean},
    {&TForm1Controls::CheckBPeak1msLo, &TForm1Controls::pkMin, &Settings::showPeakDn},
    {&TForm1Controls::CheckBPeak1msUp, &TForm1Controls::pkMax, &Settings::showPeakUp},
    {&TForm1Controls::CheckBPeakfilteredDn, &TForm1Controls::pkMinAvr,
     &Settings::showPeakDnFiltered},
    {&TForm1Controls::CheckBPeakfilteredUp, &TForm1Controls::pkMaxAvr,
     &Settings::showPeakUpFiltered},
}};

}  // namespace vx
