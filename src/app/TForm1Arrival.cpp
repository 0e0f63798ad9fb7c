// The instrument found whenever it is plugged in: without a link the window watches
// for it, and an instrument that appears starts a new link as start-up does, over the
// data sets the window holds (store, table, chart and the unsaved count stay).
#include <QLabel>

#include "app/TForm1.h"
#include "app/TForm1States.h"
#include "app/WindowFonts.h"

namespace vx {

// Under the status line, in its colour and up to the window's edge, above the table;
// the language file translates it with the other labels.
void TForm1::CreatePlugInHint() {
    PlugInHint = new QLabel("Plug in the instrument: it starts by itself", this);
    PlugInHint->setObjectName("PlugInHint");
    PlugInHint->setTextFormat(Qt::PlainText);
    PlugInHint->setFont(SansFont(11));
    PlugInHint->setPalette(ErrorString->palette());
    PlugInHint->setForegroundRole(QPalette::WindowText);
    PlugInHint->move(ErrorString->x(), 84);
    captions_.AutoSize(PlugInHint);
    captions_.FitInto(PlugInHint, kClientWidth - 8 - PlugInHint->x());
    PlugInHint->hide();
}

void TForm1::WatchForInstrument(std::optional<std::vector<std::string>> known) {
    arrivalWatch_.Start([this] { InstrumentArrived(); }, std::move(known));
    PlugInHint->show();
}

void TForm1::InstrumentArrived() {
    // A device that looks like the instrument but is not, or one another program holds,
    // is not started: the window watches on.
    if (!link_.Restart(WindowSamples(store_.values.SampleRate))) {
        return;
    }
    arrivalWatch_.Stop();
    PlugInHint->hide();
    ErrorString->clear();
    lostHandled = false;
    startupTicks_ = 0;
    streamWatch_.Reset();
    // The poll starts again once the instrument is ready, as at start-up.
    TimerGetMeas->stop();
    TimerInit2->start();
    ApplyControlState(ControlState::InstrumentStarting, *this);
}

// From the thread whose transfer found the instrument gone: a lost connection, as
// when the instrument reports one, and the poll deals with it. A report that arrives
// once a new link runs is about the link before.
void TForm1::InstrumentUnplugged() {
    PostToWindow([this, link = link_.LinkNumber()] {
        TMeasData* meas = link_.MeasData();
        if (closed_ || link != link_.LinkNumber() || meas == nullptr || meas->connectionLost) {
            return;
        }
        ConnectionLost();
        meas->connectionLost = true;
        // Before the poll runs there is nothing of this link to save.
        if (!TimerGetMeas->isActive()) {
            TimerInit2->stop();
            WatchForInstrument();
        }
    });
}

}  // namespace vx
