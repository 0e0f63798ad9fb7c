#include "app/TForm1.h"

#include <QCloseEvent>
#include <QEvent>
#include <QResizeEvent>

#include "app/HeaderPicture.h"
#include "app/WindowFonts.h"

namespace vx {

TForm1::TForm1(TForm1Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      store_(services_.settings, services_.folders, services_.messages),
      link_(
          services_.backend, services_.messages, *this,
          [this](std::function<void()> work) { PostToWindow(std::move(work)); }, services_.timers),
      arrivalWatch_(services_.backend, services_.timers,
                    [this](std::function<void()> work) { PostToWindow(std::move(work)); }),
      formatter_(link_.Protocol().Parameters().nominalValue),
      processor_(link_.Protocol(), formatter_, services_.settings, *this, services_.messages),
      table_(tableRows_, chart_, services_.messages, [this] { return ShownSeries(); }) {
    setObjectName("Form1");
    setWindowTitle("ZEMLOVIEW 418 USB");
    setWindowIcon(DrawWindowIcon());
    setFont(SansFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Every control but the chart and the table has a fixed place: a smaller window
    // would cut the buttons on the right and the live values at the bottom.
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    move(0, 0);
    CreateControls(*this, chart_, captions_);
    ConnectDisplayHandlers();
    ConnectHandlers();
    CreateJudging();
    CreatePlugInHint();
    link_.SetStartupCompleteHandler([this] { StartupCompleteActions(); });
    FormCreate();
    captions_.Fit(*this);
}

// The link stops before anything it reports to goes. The chart goes first of the
// controls: it draws the chart model, a member that is gone before the child widgets
// are deleted.
TForm1::~TForm1() {
    if (!closed_) {
        FormClose();
    }
    delete Chart1;
}

// The question about unsaved data sets comes before the link's stop order.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        if (!ConfirmDiscardUnsaved()) {
            event->ignore();
            return;
        }
        FormClose();
    }
    QWidget::closeEvent(event);
    if (services_.windowClosed) {
        services_.windowClosed();
    }
}

// The chart follows all four edges, the table the left and right ones, by the change
// of size: code may have moved either of them in between. The radio group stands in
// the chart.
void TForm1::resizeEvent(QResizeEvent* event) {
    const QSize now = event->size();
    const int dx = now.width() - placedFor_.width();
    const int dy = now.height() - placedFor_.height();
    placedFor_ = now;
    if (dx != 0 || dy != 0) {
        Chart1->resize(Chart1->width() + dx, Chart1->height() + dy);
        ListView1->resize(ListView1->width() + dx, ListView1->height());
    }
    QWidget::resizeEvent(event);
}

// A label or button whose text changed asks its parent for a new layout; without a
// layout the window answers by fitting the control to its text.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        captions_.Fit(*this);
    }
    return QWidget::event(event);
}

}  // namespace vx
