// The window's controls in their design state.
#include <QHeaderView>
#include <QPalette>

#include "app/TForm1Controls.h"

#include "app/CaptionFit.h"
#include "app/HeaderPicture.h"
#include "app/LiveValueFit.h"
#include "app/WindowFonts.h"

namespace vx {
namespace {

const QStringList kSampleRateItems{"  1 ms | 1000 Hz", "  2 ms |  500 Hz", "  5 ms |  200 Hz",
                                   " 10 ms |  100 Hz", " 20 ms |   50 Hz", " 50 ms |   20 Hz",
                                   "100 ms |   10 Hz", "200 ms |    5 Hz", "500 ms |    2 Hz",
                                   "   1 s |    1 Hz", "   2 s |  0,5 Hz", "   5 s |  0,2 Hz",
                                   "  10 s |  0,1 Hz"};

QLabel* HeaderImage(QWidget* parent, const char* name, bool alternative) {
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(0, -3, kHeaderWidth, kHeaderHeight);
    image->setPixmap(DrawHeaderPicture(alternative, image->devicePixelRatioF()));
    return image;
}

}  // namespace

// Puts controls on the window, named and in their design state.
class ControlFactory {
  public:
    ControlFactory(QWidget& form, CaptionFit& captions) : form(form), captions(captions) {}

    QLabel* Label(const char* name, int left, int top, const QString& caption) {
        auto* label = new QLabel(caption, &form);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->move(left, top);
        label->adjustSize();
        captions.AutoSize(label);
        return label;
    }
    QPushButton* Button(const char* name, const QRect& bounds, const QString& caption,
                        bool enabled) {
        auto* button = new QPushButton(caption, &form);
        button->setObjectName(name);
        button->setGeometry(bounds);
        button->setEnabled(enabled);
        return button;
    }
    QCheckBox* CheckBox(const char* name, const QRect& bounds, const QString& caption) {
        auto* box = new QCheckBox(caption, &form);
        box->setObjectName(name);
        box->setGeometry(bounds);
        return box;
    }
    QTimer* Timer(const char* name, int intervalMs) {
        auto* timer = new QTimer(&form);
        timer->setObjectName(name);
        timer->setInterval(intervalMs);
        return timer;
    }

    QWidget& form;
    CaptionFit& captions;
};

void TForm1Controls::CreateControls(QWidget& form, ChartModel& chart, CaptionFit& captions) {
    ControlFactory add(form, captions);
    Image3 = HeaderImage(&form, "Image3", false);
    Image1 = HeaderImage(&form, "Image1", true);
    CreateInformationBlock(add);
    CreateLiveValues(add);
    CreateButtons(add);
    CreateSelectionControls(add);
    CreateDataDisplays(add, chart);
    CreateServiceControls(add);
    TimerInit2 = add.Timer("TimerInit2", 10);
    TimerGetMeas = add.Timer("TimerGetMeas", 100);
    TimerZeroSingle = add.Timer("TimerZeroSingle", 250);
    TimerSaveOff = add.Timer("TimerSaveOff", 200);
    SetTabOrder();
}

void TForm1Controls::CreateInformationBlock(ControlFactory& add) {
    Label10 = add.Label("Label10", 282, 58, "ZEMLOVIEW 418 USB");
    Label10->setFont(SansFont(27));
    ErrorString = add.Label("ErrorString", 536, 62, "Initialisation");
    ErrorString->setFont(SansFont(19));
    QPalette red = ErrorString->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    ErrorString->setPalette(red);
    // On the button-face background a label would draw in the button-text colour.
    ErrorString->setForegroundRole(QPalette::WindowText);

    Label2 = add.Label("Label2", 8, 97, "Firmware:");
    Label1 = add.Label("Label1", 120, 97, "-");
    Label9 = add.Label("Label9", 8, 122, "Serial No. Device:");
    SerialDev = add.Label("SerialDev", 120, 122, "-");
    Label11 = add.Label("Label11", 8, 147, "Serial No. Sensor:");
    SerialSens = add.Label("SerialSens", 120, 147, "-");
    Label4 = add.Label("Label4", 8, 172, "Nominal Value:");
    NomVal = add.Label("NomVal", 120, 172, "-");
    Label12 = add.Label("Label12", 8, 197, "Actual Dataset:");
    State = add.Label("State", 120, 197, "-");

    // Each caption up to the next control: the title to the status line, the status
    // line to the window's edge, the information captions to their values.
    add.captions.FitInto(Label10, 248);
    add.captions.FitInto(ErrorString, kClientWidth - 8 - ErrorString->x());
    for (QLabel* caption : {Label2, Label9, Label11, Label4, Label12}) {
        add.captions.FitInto(caption, Label1->x() - caption->x() - 4);
    }
}

void TForm1Controls::CreateLiveValues(ControlFactory& add) {
    const QFont value = MonoFont(kLiveValuePixels, true);
    CheckBPeak1msUp = add.CheckBox("CheckBPeak1msUp", {8, 285, 200, 17}, "Maximum");
    pkMax = add.Label("pkMax", 8, 300, "-");
    pkMax->setFont(value);
    CheckBPeakfilteredUp =
        add.CheckBox("CheckBPeakfilteredUp", {8, 340, 200, 17}, "Maximum averaged");
    pkMaxAvr = add.Label("pkMaxAvr", 8, 357, "-");
    pkMaxAvr->setFont(value);
    pkMaxAvr->hide();
    CheckBoxMean = add.CheckBox("CheckBoxMean", {8, 395, 200, 17}, "Mean value");
    meas300 = add.Label("meas300", 8, 410, "-");
    meas300->setFont(MonoFont(kMeanValuePixels, true));
    CheckBPeakfilteredDn =
        add.CheckBox("CheckBPeakfilteredDn", {8, 460, 200, 17}, "Minimum averaged");
    pkMinAvr = add.Label("pkMinAvr", 8, 475, "-");
    pkMinAvr->setFont(value);
    CheckBPeak1msLo = add.CheckBox("CheckBPeak1msLo", {8, 515, 200, 17}, "Minimum");
    pkMin = add.Label("pkMin", 8, 530, "-");
    pkMin->setFont(value);

    LabelOverflow = add.Label("LabelOverflow", 276, 379, "!");
    LabelOverflow->setFont(SansFont(96));
    LabelOverflow->hide();
    Label13 = add.Label("Label13", 190, 341, "Numbers");
    Label13->hide();
    Label14 = add.Label("Label14", 190, 357, "-");
    Label14->setFont(value);
    Label14->hide();
    Label7 = add.Label("Label7", 190, 396, "Mean of means");
    Label7->hide();
    for (QLabel* caption : {Label13, Label7}) {
        add.captions.FitInto(caption, 308 - caption->x() - 8);  // up to the chart
    }
    TolvikCompany = add.Label("TolvikCompany", 190, 410, "---");
    TolvikCompany->setFont(value);
    TolvikCompany->hide();
}

void TForm1Controls::CreateButtons(ControlFactory& add) {
    clrPeak = add.Button("clrPeak", {10, 222, 100, 22}, "Clr &Peak", false);
    Zero = add.Button("Zero", {10, 250, 100, 22}, "Z&ero", false);
    ClrLast = add.Button("ClrLast", {116, 222, 129, 22}, "&CLR LAST MEASUREMENT", false);
    ClrAll = add.Button("ClrAll", {116, 250, 129, 22}, "CL&R ALL MEASUREMENTS", false);
    ButtonSingleShot = add.Button("ButtonSingleShot", {250, 222, 120, 50}, "S&INGLE SHOT", false);
    Start = add.Button("Start", {375, 222, 140, 22}, "ST&ART AUTO", false);
    Stop = add.Button("Stop", {375, 250, 140, 22}, "ST&OP AUTO", false);
    loadFromFile = add.Button("loadFromFile", {540, 222, 100, 22}, "&LOAD", true);
    saveToFile = add.Button("saveToFile", {540, 250, 100, 22}, "&SAVE", false);
    // The right-hand column reaches the chart's right edge, for longer translations.
    ButtonExcel = add.Button("ButtonExcel", {645, 222, 147, 22}, "Clipboard + &Excel", false);
    ButtonZoom = add.Button("ButtonZoom", {645, 250, 147, 22}, "&ZOOM ALL", true);
}

void TForm1Controls::CreateSelectionControls(ControlFactory& add) {
    Language = new QComboBox(&add.form);
    Language->setObjectName("Language");
    Language->setGeometry(8, 62, 91, 19);
    Language->setFont(SansFont(9));
    Language->setPlaceholderText("Language");

    ComboBoxSampleRate = new QComboBox(&add.form);
    ComboBoxSampleRate->setObjectName("ComboBoxSampleRate");
    ComboBoxSampleRate->setGeometry(112, 62, 154, 21);
    ComboBoxSampleRate->setFont(MonoFont(9));
    ComboBoxSampleRate->addItems(kSampleRateItems);
    ComboBoxSampleRate->setPlaceholderText("---");
    ComboBoxSampleRate->setCurrentIndex(-1);

    // Below the language list, not on it, and wide enough for its caption.
    CheckBoxHiRes = add.CheckBox("CheckBoxHiRes", {8, 82, 64, 17}, "Hi. Res.");
    CheckBoxHiRes->hide();
    CheckBoxToKeyBuf = add.CheckBox("CheckBoxToKeyBuf", {8, 106, 196, 17}, "Mean to key buffer");
    CheckBoxToKeyBuf->hide();
    CheckBoxAutoClrPeak =
        add.CheckBox("CheckBoxAutoClrPeak", {251, 255, 118, 17}, "Clear peak auto");
    CheckBoxAutoClrPeak->hide();

    RadioGroupGraficMode =
        new RadioGroup("grafic mode", {"number", "time", "time with lines"}, &add.form);
    RadioGroupGraficMode->setObjectName("RadioGroupGraficMode");
    RadioGroupGraficMode->setGeometry(667, 395, 111, 63);
    // Never smaller than designed; taller where three items need it.
    RadioGroupGraficMode->setMinimumSize(111, 63);
    RadioGroupGraficMode->SetItemIndex(0);
}

void TForm1Controls::CreateDataDisplays(ControlFactory& add, ChartModel& chart) {
    ListView1 = new QTableView(&add.form);
    ListView1->setObjectName("ListView1");
    // Up to the chart's right edge, as the buttons below it.
    ListView1->setGeometry(210, 97, 582, 117);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    // The columns are as wide as their texts; a bar that came with the rows would
    // take the room of a row.
    ListView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListView1->setSortingEnabled(false);
    // Tab leaves the table for the next control.
    ListView1->setTabKeyNavigation(false);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(16);
    ListView1->horizontalHeader()->setSectionsClickable(false);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Chart1 = new ChartView(chart, &add.form);
    Chart1->setObjectName("Chart1");
    Chart1->setGeometry(308, 278, 484, 270);
    // The radio group stands in the chart, below its legend.
    Chart1->SetSidePanel(RadioGroupGraficMode);
}

void TForm1Controls::CreateServiceControls(ControlFactory& add) {
    const QRect hidden(0, 0, 75, 25);
    Init_USB_Device = add.Button("Init_USB_Device", hidden, "Init Device", true);
    interface_off = add.Button("interface_off", hidden, "remove device", true);
    ButtonGetFirmware = add.Button("ButtonGetFirmware", hidden, "Get Firmware", true);
    ButtonGetError = add.Button("ButtonGetError", hidden, "Get Error", true);
    clrDevError = add.Button("clrDevError", hidden, "Clr Error", true);
    unZero = add.Button("unZero", hidden, "Zero = 0", true);
    for (QPushButton* button :
         {Init_USB_Device, interface_off, ButtonGetFirmware, ButtonGetError, clrDevError, unZero}) {
        button->hide();
    }
}

void TForm1Controls::SetTabOrder() {
    const std::vector<QWidget*> order{ButtonGetFirmware,
                                      clrPeak,
                                      Init_USB_Device,
                                      clrDevError,
                                      ButtonGetError,
                                      Zero,
                                      unZero,
                                      CheckBoxHiRes,
                                      ComboBoxSampleRate,
                                      interface_off,
                                      ListView1,
                                      ButtonSingleShot,
                                      ClrAll,
                                      ClrLast,
                                      Start,
                                      Stop,
                                      saveToFile,
                                      Chart1,
                                      loadFromFile,
                                      ButtonZoom,
                                      Language,
                                      CheckBPeak1msUp,
                                      CheckBPeakfilteredUp,
                                      CheckBoxMean,
                                      CheckBPeakfilteredDn,
                                      CheckBPeak1msLo,
                                      RadioGroupGraficMode->Item(0),
                                      RadioGroupGraficMode->Item(1),
                                      RadioGroupGraficMode->Item(2),
                                      ButtonExcel,
                                      CheckBoxAutoClrPeak,
                                      CheckBoxToKeyBuf};
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

}  // namespace vx
