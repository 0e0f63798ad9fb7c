// The enabled states that several handlers share, as data.
#include "app/TForm1States.h"

#include "app/DisplayRows.h"
#include "app/TForm1.h"

namespace vx {
namespace {

struct EnableStep {
    std::vector<QWidget*> controls;
    bool enabled;
};

EnableStep On(std::vector<QWidget*> controls) {
    return {std::move(controls), true};
}

EnableStep Off(std::vector<QWidget*> controls) {
    return {std::move(controls), false};
}

std::vector<EnableStep> EnableSteps(ControlState state, const TForm1Controls& c) {
    const std::vector<QWidget*> keys = MeasurementGroup(c);
    switch (state) {
        case ControlState::Startup:
            return {
                Off({c.CheckBoxAutoClrPeak, c.saveToFile, c.loadFromFile}),
                Off(keys),
                On({c.ClrAll}),
                Off({c.ButtonZoom, c.ComboBoxSampleRate, c.Language, c.ButtonExcel}),
            };
        case ControlState::DeviceNotFound:
            return {
                On({c.loadFromFile}),
                Off({c.Stop, c.CheckBoxAutoClrPeak}),
                On({c.ButtonZoom, c.ComboBoxSampleRate, c.Language}),
                Off({c.saveToFile}),
                On({c.ButtonExcel}),
            };
        case ControlState::InstrumentStarting:
            return {
                Off(keys),
                On({c.ClrAll}),
            };
        case ControlState::NoAnswer:
            return {On(
                {c.loadFromFile, c.ButtonZoom, c.ComboBoxSampleRate, c.Language, c.ButtonExcel})};
        case ControlState::DeviceReady:
            return {
                On(keys),
                On({c.loadFromFile, c.CheckBoxAutoClrPeak, c.ButtonZoom, c.ComboBoxSampleRate,
                    c.Language}),
            };
        case ControlState::DataSetTaken:
            return {
                Off(DisplayGroup(c)),
                On({c.ButtonExcel, c.saveToFile}),
            };
        case ControlState::AutoRun:
            return {
                Off({c.ClrLast, c.ClrAll, c.saveToFile, c.loadFromFile, c.ButtonSingleShot,
                     c.Start}),
                On({c.Stop}),
                Off({c.ComboBoxSampleRate, c.Language, c.ButtonExcel}),
                Off(DisplayGroup(c)),
            };
        case ControlState::AutoRunStopped:
            return {Off({c.Stop})};
        case ControlState::AutoRunEnded:
            return {
                On({c.saveToFile, c.loadFromFile, c.ButtonSingleShot, c.Start}),
                Off({c.Stop}),
                On({c.ClrLast, c.ClrAll, c.ComboBoxSampleRate, c.Language, c.ButtonExcel}),
            };
        case ControlState::FileLoaded:
            return {
                Off({c.RadioGroupGraficMode}),
                On({c.ButtonExcel}),
            };
        case ControlState::NoDataSets:
            return {Off({c.saveToFile, c.ButtonExcel})};
    }
    return {};
}

}  // namespace

void ApplyControlState(ControlState state, const TForm1Controls& controls) {
    for (const EnableStep& step : EnableSteps(state, controls)) {
        SetEnabled(step.controls, step.enabled);
    }
}

std::vector<QWidget*> MeasurementGroup(const TForm1Controls& c) {
    return {c.ClrLast, c.ClrAll, c.ButtonSingleShot,   c.Start,
            c.clrPeak, c.Zero,   c.CheckBoxAutoClrPeak};
}

std::vector<QWidget*> DisplayGroup(const TForm1Controls& c) {
    std::vector<QWidget*> group{c.RadioGroupGraficMode};
    for (const DisplayRow& row : kDisplayRows) {
        group.push_back(c.*row.box);
    }
    return group;
}

void SetEnabled(const std::vector<QWidget*>& controls, bool enabled) {
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
    }
}

void TForm1::SetZemlometerKeys(bool on) {
    SetEnabled(MeasurementGroup(*this), on);
}

}  // namespace vx
