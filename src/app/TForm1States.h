#pragma once

#include <QWidget>

#include <vector>

#include "app/TForm1Controls.h"

namespace vx {

// The enabled states that several handlers share. Each is a series of steps, taken in
// order; a control that no step names keeps its state.
enum class ControlState {
    // Until the device link has been tried, only "CL&R ALL MEASUREMENTS" is usable.
    Startup,
    // Without an instrument files can still be loaded, viewed and exported.
    DeviceNotFound,
    // The instrument was found: the measurement commands wait for its start-up to
    // complete, before which they would do nothing.
    InstrumentStarting,
    // The instrument's start-up has not completed in time: files, the sample rate and
    // the languages stay usable, the measurement commands wait for the start-up, which
    // goes on.
    NoAnswer,
    // The instrument's start-up has completed.
    DeviceReady,
    // A data set was taken by hand (the button or the instrument's key): it can be
    // saved and copied, and the display mode stays as it was plotted in.
    DataSetTaken,
    // While an automatic run records, only the peaks, the zero, the zoom and the stop
    // stay usable.
    AutoRun,
    // The run was stopped; the next poll lists its data sets.
    AutoRunStopped,
    // The run's data sets are listed: the commands are usable again.
    AutoRunEnded,
    // A file was loaded: its data sets can be copied, its display mode stays.
    FileLoaded,
    // The store holds no data set: nothing to save or copy.
    NoDataSets,
};

void ApplyControlState(ControlState state, const TForm1Controls& controls);

// The measurement group, switched by SetZemlometerKeys: ClrLast, ClrAll,
// ButtonSingleShot, Start, clrPeak, Zero, CheckBoxAutoClrPeak, in that order.
std::vector<QWidget*> MeasurementGroup(const TForm1Controls& controls);
// The display group, switched by SetGraficMode: the display mode and the five display
// check boxes.
std::vector<QWidget*> DisplayGroup(const TForm1Controls& controls);

void SetEnabled(const std::vector<QWidget*>& controls, bool enabled);

}  // namespace vx
