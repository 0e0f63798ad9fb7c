#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include "app/RadioGroup.h"
#include "chart/ChartView.h"

namespace vx {

class CaptionFit;
class ControlFactory;

// The main window's controls under their designer names, held as a designer's
// generated class holds them: the window derives from it, so that handlers and tests
// reach each control by its name.
struct TForm1Controls {
    // The client area the controls are placed in.
    static constexpr int kClientWidth = 800;
    static constexpr int kClientHeight = 562;

    // Header and information block.
    QLabel* Image3;
    QLabel* Image1;
    QLabel* Label10;
    QLabel* ErrorString;
    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label9;
    QLabel* SerialDev;
    QLabel* Label11;
    QLabel* SerialSens;
    QLabel* Label4;
    QLabel* NomVal;
    QLabel* Label12;
    QLabel* State;

    // Live values.
    QCheckBox* CheckBPeak1msUp;
    QLabel* pkMax;
    QCheckBox* CheckBPeakfilteredUp;
    QLabel* pkMaxAvr;
    QCheckBox* CheckBoxMean;
    QLabel* meas300;
    QCheckBox* CheckBPeakfilteredDn;
    QLabel* pkMinAvr;
    QCheckBox* CheckBPeak1msLo;
    QLabel* pkMin;
    QLabel* LabelOverflow;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label7;
    QLabel* TolvikCompany;

    // Command buttons.
    QPushButton* clrPeak;
    QPushButton* Zero;
    QPushButton* ClrLast;
    QPushButton* ClrAll;
    QPushButton* ButtonSingleShot;
    QPushButton* Start;
    QPushButton* Stop;
    QPushButton* loadFromFile;
    QPushButton* saveToFile;
    QPushButton* ButtonExcel;
    QPushButton* ButtonZoom;

    // Selection controls.
    QComboBox* Language;
    QComboBox* ComboBoxSampleRate;
    QCheckBox* CheckBoxHiRes;
    QCheckBox* CheckBoxToKeyBuf;
    QCheckBox* CheckBoxAutoClrPeak;
    RadioGroup* RadioGroupGraficMode;

    // Data displays.
    QTableView* ListView1;
    ChartView* Chart1;

    // Timers, all stopped at design time.
    QTimer* TimerInit2;
    QTimer* TimerGetMeas;
    QTimer* TimerZeroSingle;
    QTimer* TimerSaveOff;

    // Service controls that stay hidden.
    QPushButton* Init_USB_Device;
    QPushButton* interface_off;
    QPushButton* ButtonGetFirmware;
    QPushButton* ButtonGetError;
    QPushButton* clrDevError;
    QPushButton* unZero;

  protected:
    // Builds every control on `form` in its design state, in the designed order and
    // tab order; Chart1 draws `chart`, and `captions` learns which labels to fit.
    void CreateControls(QWidget& form, ChartModel& chart, CaptionFit& captions);

  private:
    void CreateInformationBlock(ControlFactory& add);
    void CreateLiveValues(ControlFactory& add);
    void CreateButtons(ControlFactory& add);
    void CreateSelectionControls(ControlFactory& add);
    void CreateDataDisplays(ControlFactory& add, ChartModel& chart);
    void CreateServiceControls(ControlFactory& add);
    void SetTabOrder();
};

}  // namespace vx
