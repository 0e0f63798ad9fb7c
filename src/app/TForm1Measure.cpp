// Single shots, the measuring options and the clearing of the data-set table.
#include "app/TForm1.h"
#include "app/TForm1States.h"

namespace vx {

void TForm1::ButtonSingleShotClick() {
    if (bookkeeping_.loadedDataShown) {
        // Data sets taken with the instrument's key since the load would go with it.
        if (!ConfirmDiscardUnsaved()) {
            return;
        }
        ClearDataSets();
    }
    if (!link_.Protocol().linkActive) {
        return;
    }
    link_.MeasData()->singleShotRequest = true;
    ApplyControlState(ControlState::DataSetTaken, *this);
    // A second click before the delay has run out neither restarts nor doubles it.
    if (store_.values.ClrPeakAfterSingleShot && !TimerZeroSingle->isActive()) {
        TimerZeroSingle->start();
    }
}

void TForm1::TimerZeroSingleTimer() {
    TimerZeroSingle->stop();
    clrPeakClick();
}

// The settings handlers make their change first and store it afterwards: a settings
// file that cannot be written (reported by the store) must not undo what the user
// sees chosen in the window.
void TForm1::CheckBoxAutoClrPeakClick() {
    store_.values.ClrPeakAfterSingleShot = CheckBoxAutoClrPeak->isChecked();
    store_.Write({&Settings::ClrPeakAfterSingleShot});
}

void TForm1::CheckBoxToKeyBufClick() {
    Settings& s = store_.values;
    s.WriteToKeyBuffer = CheckBoxToKeyBuf->isChecked();
    // The key buffer on also lets the instrument's key take data sets.
    s.useSelKeySingleShot = s.WriteToKeyBuffer;
    store_.Write({&Settings::WriteToKeyBuffer, &Settings::useSelKeySingleShot});
    // A way that needs the user's consent asks now, not in the middle of typing a value.
    if (s.WriteToKeyBuffer) {
        services_.keyboard.Prepare();
    }
}

void TForm1::CheckBoxHiResClick() {
    formatter_.hiRes = CheckBoxHiRes->isChecked();
}

void TForm1::ComboBoxSampleRateChange(int index) {
    // Only the thirteen items have a window; anything else keeps the one in use.
    if (index < 0 || index >= ComboBoxSampleRate->count()) {
        return;
    }
    store_.values.SampleRate = index;
    if (link_.Protocol().linkActive) {
        link_.MeasData()->samplesPerValue = WindowSamples(index);
    }
    store_.Write({&Settings::SampleRate});
}

void TForm1::ClrLastClick() {
    TMeasData* meas = link_.MeasData();
    if (!link_.Protocol().linkActive || meas == nullptr) {
        return;
    }
    DataSetStore& dataSets = meas->dataList;
    if (dataSets.GetDataIndex() >= 0) {
        table_.RemoveNewest();
        dataSets.DropLastDataIndex();
        bookkeeping_.NewestRemoved();
    }
    DisableSaveAndCopyWhenEmpty();
}

// "&SAVE" and "Clipboard + &Excel" have nothing to work on once the store is empty.
void TForm1::DisableSaveAndCopyWhenEmpty() {
    const TMeasData* meas = link_.MeasData();
    if (meas == nullptr || meas->dataList.GetDataIndex() < 0) {
        ApplyControlState(ControlState::NoDataSets, *this);
    }
}

void TForm1::ClrAllClick() {
    if (ConfirmDiscardUnsaved()) {
        ClearDataSets();
    }
}

// Also ends the display of a loaded file: a later single shot must not clear the
// data sets measured after it. The store is emptied with the table also without an
// active link, so that a load that follows replaces it completely.
void TForm1::ClearDataSets() {
    bookkeeping_.Cleared();
    if (link_.MeasData() != nullptr) {
        link_.MeasData()->dataList.ClearDataIndex();
    }
    table_.Clear();
    State->clear();
    SetGraficMode(true);
    DisableSaveAndCopyWhenEmpty();
    processor_.ClearMeanOfMeans();
}

void TForm1::StartClick() {
    if (!link_.Protocol().linkActive || !ConfirmDiscardUnsaved() || !StartRecording()) {
        return;
    }
    ClearDataSets();
    ApplyControlState(ControlState::AutoRun, *this);
    link_.MeasData()->autoMode = true;
}

void TForm1::StopClick() {
    ApplyControlState(ControlState::AutoRunStopped, *this);
    if (link_.Protocol().linkActive) {
        link_.MeasData()->autoMode = false;
    }
    // The poll tells where the run is once the rest of its file is on the disk.
    if (recording_ != nullptr) {
        recording_->Finish();
    }
    // The next poll lists the run's data sets and clears this text.
    ShowStatus("BUSY by Calculation");
    chart_.ClearPoints();
}

void TForm1::TimerSaveOffTimer() {
    TimerSaveOff->stop();
    if (Stop->isEnabled()) {
        StopClick();
    }
    saveToFileClick();
}

}  // namespace vx
