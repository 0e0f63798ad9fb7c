// The device link as the window runs it: start, the identity once the instrument is
// ready, the 100 ms poll, and the stop in order.
#include <QApplication>
#include <QPointer>

#include "app/DisplayRows.h"
#include "app/TForm1.h"
#include "app/TForm1States.h"
#include "desktop/ExternalParameters.h"
#include "device/CommandCodes.h"

namespace vx {

namespace {

// Averaging window, in samples, of each sample-rate item.
constexpr std::array<int32_t, 13> kWindowSamples = {1,   2,   5,    10,   20,   50,   100,
                                                    200, 500, 1000, 2000, 5000, 10000};

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

int32_t TForm1::WindowSamples(int32_t sampleRateIndex) {
    return kWindowSamples.at(static_cast<size_t>(sampleRateIndex));
}

void TForm1::Init_USB_DeviceClick() {
    interface_offClick();
    arrivalWatch_.Stop();
    PlugInHint->hide();
    startupTicks_ = 0;
    streamWatch_.Reset();
    if (!link_.Start(WindowSamples(store_.values.SampleRate))) {
        ErrorString->setText("Device not found");
        ApplyControlState(ControlState::DeviceNotFound, *this);
        WatchForInstrument();
        return;
    }
    TimerInit2->start();
    ApplyControlState(ControlState::InstrumentStarting, *this);
}

void TForm1::StartupCompleteActions() {
    ApplyControlState(ControlState::DeviceReady, *this);
}

void TForm1::TimerInit2Timer() {
    const TMeasData* meas = link_.MeasData();
    if (meas == nullptr) {
        return;
    }
    if (!meas->initDone) {
        if (!link_.Protocol().linkActive) {
            return;
        }
        if (startupTicks_ < kStartupPatienceTicks && ++startupTicks_ == kStartupPatienceTicks) {
            ShowStatus("Instrument does not answer");
            ApplyControlState(ControlState::NoAnswer, *this);
        }
        return;
    }
    TimerInit2->stop();
    if (startupTicks_ >= kStartupPatienceTicks) {
        ErrorString->clear();  // it answered after all, as its error text would say
    }
    if (!TimerGetMeas->isActive()) {
        TimerGetMeas->start();
    }
    const DeviceParameters& p = link_.Protocol().Parameters();
    SerialSens->setText(Text(p.serialSensor));
    SerialDev->setText(Text(p.serialDevice));
    // The formatter puts a blank or the sign first.
    NomVal->setText(Text((formatter_.FormatValue(p.nominalValue) + " " + p.unitText).substr(1)));
    FitLiveValues();    // for the instrument's nominal value and unit
    StartPublishing();  // the topics may wait for the serial number
}

void TForm1::TimerGetMeasTimer() {
    TMeasData* meas = link_.MeasData();
    if (meas == nullptr) {
        return;
    }
    const auto newSamples = static_cast<int32_t>(meas->ring.ReadAvailable());
    const int64_t recordedBefore = processor_.recordedCount;
    const bool recorded = processor_.ProcessSamples(*meas);
    // Taken now, before later polls can overwrite them in the store.
    if (recording_ != nullptr) {
        recording_->Take(meas->dataList, processor_.recordedCount - recordedBefore);
    }

    const std::string unit = " " + link_.Protocol().Parameters().unitText;
    meas300->setText(Text(meas->meanText + unit));
    ShowMeanVerdict();
    pkMax->setText(Text(meas->maxText + unit));
    pkMin->setText(Text(meas->minText + unit));
    pkMaxAvr->setText(Text(meas->maxAvrText + unit));
    pkMinAvr->setText(Text(meas->minAvrText + unit));

    const DataSetStore& dataSets = meas->dataList;
    // From here on a full store overwrites its oldest data sets: said once, when it
    // starts. While a recording runs its status says that the file holds them; one that
    // ends early leaves the notice to be said.
    if (recording_ == nullptr) {
        if (dataSets.IsDataWrapped() && !wrapNoticed_) {
            ShowStatus(kOldestOverwritten);
        }
        wrapNoticed_ = dataSets.IsDataWrapped();
    }
    State->setText(QString("%1 / %2")
                       .arg(dataSets.GetDataIndex() < 0 ? 0 : dataSets.GetDataIndex() + 1)
                       .arg(dataSets.GetDataListSize()));

    if (meas->autoMode) {
        bookkeeping_.tableStale = true;
    } else if (recorded) {
        // A data set from the instrument's key counts as a single shot does.
        ApplyControlState(ControlState::DataSetTaken, *this);
        table_.BuildHeader(link_.Protocol().Parameters().unitText, store_.values.graficMode);
        table_.AddDataLine(*meas, dataSets.GetDataIndex(), dataSets.GetDataIndex(),
                           store_.values.graficMode);
        ButtonZoomClick();
    } else if (bookkeeping_.tableStale) {
        RebuildTable(*meas);
    }

    if (meas->connectionLost && !lostHandled) {
        lostHandled = true;
        if (Stop->isEnabled()) {
            StopClick();  // the rebuild of the table after it saves and watches
        } else {
            ForcedSave(WriteRescue());
            WatchForInstrument(devicesAtLoss_);
        }
    }
    WatchStream(*meas, newSamples);
    FollowRecording(*meas);
    HandToPublisher(*meas);

    LabelOverflow->setVisible(processor_.overloadHold > 0);
    TolvikCompany->setText(Text(processor_.meanOfMeansText));
    Label14->setText(QString(" %1").arg(processor_.meanCount));
}

// Lists the data sets of an automatic run once it has ended, oldest first.
void TForm1::RebuildTable(TMeasData& meas) {
    bookkeeping_.tableStale = false;
    table_.BuildHeader(link_.Protocol().Parameters().unitText, store_.values.graficMode);
    table_.BeginBatch();
    const bool overwritten = meas.dataList.IsDataWrapped();
    // Row r is record r from here on: a save then takes the data sets in the order
    // the table shows them.
    meas.dataList.PutInChronologicalOrder();
    for (int32_t i = 0; i <= meas.dataList.GetDataIndex(); ++i) {
        table_.AddDataLine(meas, i, i, store_.values.graficMode);
    }
    table_.AddBlankLine();
    table_.EndBatch();
    ButtonZoomClick();

    ErrorString->clear();
    if (overwritten) {
        ShowStatus(kOldestOverwritten);
    }
    if (meas.connectionLost) {
        ShowStatus("No connection to Device");
    }
    ApplyControlState(ControlState::AutoRunEnded, *this);
    if (meas.connectionLost) {
        ForcedSave(WriteRescue());
        WatchForInstrument(devicesAtLoss_);
    }
}

void TForm1::WatchStream(const TMeasData& meas, int32_t newSamples) {
    // A stream that has ended for a known reason is not watched.
    if (meas.connectionLost || link_.Usb().DataError()) {
        return;
    }
    switch (streamWatch_.Poll(newSamples, meas.lostSamples.load())) {
        case StreamWatch::Notice::SamplesLost:
            ErrorString->setText(LossStatus());
            break;
        case StreamWatch::Notice::LossOver:
            if (ErrorString->text() == LossStatus()) {
                ErrorString->clear();
            }
            break;
        case StreamWatch::Notice::NoSamples:
            ShowStatus("No samples from the instrument");
            break;
        case StreamWatch::Notice::SamplesAgain:
            if (ErrorString->text().toStdString() == Translated("No samples from the instrument")) {
                ErrorString->clear();
            }
            break;
        case StreamWatch::Notice::None:
            break;
    }
}

QString TForm1::LossStatus() const {
    return Text(Translated("Samples lost in the measuring stream") + ": " +
                std::to_string(streamWatch_.LossCount()));
}

void TForm1::interface_offClick() {
    link_.Protocol().linkActive = false;
    TimerGetMeas->stop();
    link_.Stop();
    EndRecording();
}

void TForm1::FormClose() {
    closed_ = true;
    arrivalWatch_.Stop();
    interface_offClick();
    FinishPublishing();
    link_.Shutdown();
    chart_.ReleaseSeries();
}

// Device buttons. Two of them wait for the reply to the command before.
void TForm1::ButtonGetFirmwareClick() {
    SendWithHandshake(command::kGetFirmware);
}
void TForm1::ButtonGetErrorClick() {
    link_.Protocol().SendCommand(command::kGetError);
}
void TForm1::clrDevErrorClick() {
    SendWithHandshake(command::kClearError);
}
void TForm1::ZeroClick() {
    link_.Protocol().SendCommand(command::kZero);
}
void TForm1::unZeroClick() {
    link_.Protocol().SendCommand(command::kClearZero);
}
void TForm1::clrPeakClick() {
    link_.Protocol().SendCommand(command::kClearPeaks);
}

void TForm1::SendWithHandshake(std::string_view code) {
    CommandProtocol& protocol = link_.Protocol();
    if (protocol.commandPending) {
        return;
    }
    protocol.commandPending = true;
    protocol.SendCommand(code);
}

void TForm1::PostToWindow(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// The texts of the instrument's replies, on this thread as their replies are applied.
void TForm1::FirmwareTextReceived(const std::string& text) {
    Label1->setText(Text(text));
}

void TForm1::DeviceErrorTextReceived(const std::string& text) {
    // Every pass of a start-up that hangs asks for the instrument's error text again:
    // an empty one must not take away, until the next tick, what the line says.
    const bool hanging = TimerInit2->isActive() && startupTicks_ >= kStartupPatienceTicks;
    if (text.empty() && hanging) {
        return;
    }
    ErrorString->setText(Text(text));
    ErrorString->repaint();
}

// A data error comes from the thread whose transfer failed.
void TForm1::DataErrorOccurred(const DataErrorNotice& notice) {
    PostToWindow([this, notice] {
        if (closed_) {
            return;
        }
        // The data sets are in a file before the warning waits for the user.
        services_.messages.Show(
            notice.text, notice.caption, MessageIcon::None,
            [window = QPointer(this), exit = notice.exitAfterSave, rescue = WriteRescue()] {
                // The window may have closed meanwhile, or be gone.
                if (window == nullptr || window->closed_) {
                    return;
                }
                // The program ends only once the user has read where the data sets
                // are, and only when some file holds them.
                window->ForcedSave(rescue, [end = window->services_.endProgram, exit] {
                    if (exit) {
                        end(0);
                    }
                });
            });
    });
}

// What the sample processing reaches in the window.
void TForm1::ConnectionLost() {
    // An instrument plugged in again while the save dialog waits is news to the watch.
    devicesAtLoss_ = arrivalWatch_.Present();
    ShowStatus("No connection to Device");
    SetZemlometerKeys(false);
}

// The keys go to whichever window has the focus: into one of this program's own
// windows they would press its focused button (Return) or fill its fields.
void TForm1::TypeText(const std::string& text) {
    if (QApplication::activeWindow() != nullptr) {
        return;
    }
    services_.keyboard.TypeText(text);
}

void TForm1::StartExternalProgram(const std::string& program, const ExternalValues& values) {
    services_.launcher.StartExternalProgram(
        program, BuildExternalParameters(store_.values.extParameter, values));
}

std::array<ChartSeries*, kSeriesCount> TForm1::AutoRunSeries() {
    return chart_.SeriesFor(ShownSeries());
}

void TForm1::RescaleChartAxes() {
    chart_.ZoomAll();
}

std::array<bool, kSeriesCount> TForm1::ShownSeries() const {
    std::array<bool, kSeriesCount> shown{};
    for (int k = 0; k < kSeriesCount; ++k) {
        shown[k] = (this->*kDisplayRows[k].box)->isChecked();
    }
    return shown;
}

}  // namespace vx
