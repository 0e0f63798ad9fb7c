#pragma once

#include <QAction>
#include <QMenu>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CaptionFit.h"
#include "app/TForm1Controls.h"
#include "app/TForm1Services.h"
#include "base/IniFile.h"
#include "chart/ChartModel.h"
#include "datasets/DataSetBookkeeping.h"
#include "datasets/DataSetRows.h"
#include "datasets/DataSetTable.h"
#include "datasets/DataSetTableModel.h"
#include "datasets/RescueFile.h"
#include "datasets/RunRecording.h"
#include "device/InstrumentWatch.h"
#include "judging/StatisticsRows.h"
#include "judging/ToleranceLimits.h"
#include "measurement/DeviceLink.h"
#include "measurement/SampleProcessing.h"
#include "measurement/StreamWatch.h"
#include "measurement/ValueFormat.h"
#include "publish/BenchMessages.h"
#include "publish/Publisher.h"
#include "report/ReportContent.h"
#include "settings/SettingsStore.h"

namespace vx {

class JudgingPanel;
struct DisplayRow;

// The main window. The controls keep their designer names as member and object
// names; the constructor leaves every control in its design state. FormShow, run
// once the window is on screen, is the start-up sequence.
class TForm1 : public QWidget, public TForm1Controls, private LinkEvents, private ProcessingHost {
  public:
    explicit TForm1(TForm1Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up and shutdown.
    void FormCreate();
    void FormShow();
    void FormClose();
    static std::string GetVersionText();

    // The device link and the poll.
    void Init_USB_DeviceClick();
    void StartupCompleteActions();
    void TimerInit2Timer();
    void TimerGetMeasTimer();
    void interface_offClick();
    // Without a link the window watches for the instrument; when it appears, this starts
    // a new link as start-up does, over the data sets the window holds.
    void InstrumentArrived();
    const InstrumentWatch& ArrivalWatch() const { return arrivalWatch_; }
    // Says what to do while the window watches: plug the instrument in.
    QLabel* PlugInHint = nullptr;

    // Device buttons.
    void ButtonGetFirmwareClick();
    void ButtonGetErrorClick();
    void clrDevErrorClick();
    void ZeroClick();
    void unZeroClick();
    void clrPeakClick();

    // Measurement modes and the data-set table.
    void ButtonSingleShotClick();
    void StartClick();
    void StopClick();
    void TimerZeroSingleTimer();
    void TimerSaveOffTimer();
    void CheckBoxAutoClrPeakClick();
    void CheckBoxToKeyBufClick();
    void CheckBoxHiResClick();
    void ComboBoxSampleRateChange(int index);
    void ClrLastClick();
    // Asks before unsaved data sets go (ConfirmDiscardUnsaved), then ClearDataSets.
    void ClrAllClick();
    // Empties store, table and chart.
    void ClearDataSets();
    void saveToFileClick();
    // Asks the user about data sets recorded since the last save or load before an
    // action discards them; true when the action may go on.
    bool ConfirmDiscardUnsaved();
    void loadFromFileClick();
    void ButtonExcelClick();
    // The test report of the listed data sets, to a PDF file or to a printer.
    void SaveReportClick();
    void PrintReportClick();
    // Asks for a name and writes the listed data sets there as an Excel workbook.
    void ExportWorkbookClick();

    // Language.
    void TranslateComponents();
    void LanguageChange(int index);
    // The chosen language: 0 English, n the file's section "LANGUAGE" + n.
    int32_t languageIndex = 0;

    // Averaging window, in samples, of a sample-rate item.
    static int32_t WindowSamples(int32_t sampleRateIndex);

    DeviceLink& Link() { return link_; }
    DataSetRows& TableRows() { return tableRows_; }
    const DataSetBookkeeping& Bookkeeping() const { return bookkeeping_; }

    // The reaction to a reported loss of connection has run.
    bool lostHandled = false;

    // The measurement group on or off (TForm1States.h lists it).
    void SetZemlometerKeys(bool on);

    // Ticks of TimerInit2 (10 ms) the instrument's start-up may take before the status
    // line says that it does not answer.
    static constexpr int kStartupPatienceTicks = 300;

    // The chart and its display group.
    ChartModel& Chart() { return chart_; }
    void InitSeriesType();
    void setXAxis();
    void SetGraficMode(bool on);
    void RadioGroupGraficModeClick();
    // The click on one of the five display check boxes.
    void DisplayBoxClick(const DisplayRow& row);
    void ButtonZoomClick();
    // The chart's menu (right click, Menu key, Shift+F10): zoom all, save as picture,
    // copy; features added later append their entries at its end.
    std::unique_ptr<QMenu> ChartMenu();
    // "Save chart as picture...": PNG, SVG or PDF, by the name's suffix.
    void SaveChartPicture();
    // "Copy chart": the chart as the screen shows it, as a picture on the clipboard.
    void CopyChart();

    // Judging the listed data sets against the tolerance limits of the mean value.
    // The limits in force, as the settings hold them.
    ToleranceLimits Limits() const;
    // Writes new limits to the settings and applies them.
    void SetLimits(const ToleranceLimits& limits);
    // Shows the limits in force wherever they count: the live mean's verdict, the
    // marks of the table's rows, the statistics.
    void ApplyLimits();
    // Opens the limits dialog; OK applies what it holds.
    void LimitsClick();
    void CopyStatisticsClick();
    // The statistics of the listed data sets as the panel shows and copying puts them.
    TextTable StatisticsTable() const;
    // The window's judging commands, as the table's menu lists them and the panel
    // offers them; their shortcuts work anywhere in the window and the panel.
    const std::vector<QAction*>& JudgingActions() const { return judgingActions_; }
    QAction* limitsAction = nullptr;
    // Checked while the judging panel is shown.
    QAction* statisticsAction = nullptr;
    QAction* copyStatisticsAction = nullptr;
    QAction* saveReportAction = nullptr;
    QAction* printReportAction = nullptr;
    QAction* workbookAction = nullptr;
    // "Record runs to disk": automatic runs are written to a file while they run.
    QAction* recordRunsAction = nullptr;
    // The recording of the automatic run, while it runs and until its file is closed.
    const RunRecording* Recording() const { return recording_.get(); }
    const Publisher* Publishing() const { return publisher_.get(); }
    JudgingPanel* judgingPanel = nullptr;
    // The table's context menu.
    QMenu* tableMenu = nullptr;
    // The mark beside the mean value's check box: how the live mean stands to the limits.
    QLabel* MeanVerdict = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ConnectDisplayHandlers();
    void ConnectChartMenu();
    void ShowChartMenu(const QPoint& globalPos);
    void ConnectHandlers();
    void CreateJudging();
    // The judging texts in the language of `translate`.
    void NameJudging(const std::function<std::string(const std::string&)>& translate);
    std::optional<RowMark> RowMarkOf(int row) const;
    void ShowMeanVerdict();
    // Brings the panel's statistics up to date once the event loop comes round.
    void ScheduleStatistics();
    // The panel's limits and statistics, while it is shown or evenHidden.
    void ShowStatistics(bool evenHidden);
    // A limit as the window shows it: the user's decimal mark, the instrument's unit.
    std::string LimitShown(double limit);
    // The limits in force, caption and value each.
    std::vector<std::pair<std::string, std::string>> LimitFacts();
    std::string DecimalSeparator() const;
    void RebuildTable(TMeasData& meas);
    void DisableSaveAndCopyWhenEmpty();
    // The stored data sets as the lines of a data-set file, header first.
    std::vector<std::string> DataLines();
    // The save behind "&SAVE"; true when the file was written.
    bool SaveDataSets();
    // The save dialog, and the question before an existing file is replaced.
    std::optional<std::string> AskSaveName();
    // The same for a file that is not a data-set file; lastName is the name last
    // chosen for that kind of file, and takes the new one.
    std::optional<std::string> AskExportName(std::string& lastName, const std::string& filters);
    std::optional<std::string> AskNewName(
        std::string& lastName,
        const std::function<std::optional<std::string>(const std::string&)>& dialog);
    // What a file dialog opens with: the name last chosen in it, else a folder the user
    // can save in.
    std::string DialogStart(const std::string& lastName) const;
    // What the test report shows, in the window's language.
    ReportContent MakeReport();
    // What the report and the workbook say of the measurement, caption and value: the
    // instrument's identity as the window shows it, the unit, the sample rate, when
    // they were made, the tolerance limits.
    std::vector<std::pair<std::string, std::string>> MeasurementFacts();
    // The table's rows of the listed data sets, without the blank rows between.
    std::vector<TableRow> ListedTableRows() const;
    QAction* CreateRecordRunsAction();
    // At "ST&ART AUTO", when runs are recorded: the file of the run, from the folder
    // setting or the save dialog; false when the run must not start (no file).
    bool StartRecording();
    // At every poll: the status line, and the end once the rest of the file is on the
    // disk or a write has failed.
    void FollowRecording(const TMeasData& meas);
    void ShowRecordingStatus(bool overwriting);
    // Closes the file, waiting for the rest to be written, and says where the run is
    // or why the recording stopped early.
    void EndRecording();
    // The rescue file of the data sets, written the moment a data error or a lost
    // connection forces a save, before anything waits for the user.
    RescueOutcome WriteRescue();
    // The rest of that save: the rescue brought up to date, the user's save, and the
    // message that names the rescue file or says that no place took the data sets.
    // whenSafe runs once that message is closed (at once when there was nothing to
    // rescue), and only when the data sets are in a file: else the window keeps them
    // for a save elsewhere.
    void ForcedSave(RescueOutcome rescue, std::function<void()> whenSafe = {});
    // Where a save written in place keeps its copy: the per-user folder.
    std::filesystem::path SaveCopyFolder() const;
    // The live values as large as their widest texts allow, for the instrument's
    // nominal value and unit, beside the mean of means when it is shown.
    void FitLiveValues();
    // The poll's watch on the measuring stream: lost samples, a silent stream.
    void WatchStream(const TMeasData& meas, int32_t newSamples);
    // The status text of the loss of samples shown last, with its count.
    QString LossStatus() const;
    // Data sets recorded since the last save, load or clear that are still stored.
    int64_t UnsavedDataSets() const;
    // Sets the table's column widths for its captions and the widest cell texts.
    void FitTableColumns();
    std::array<QStringList, kTableColumns> WidestTableTexts();
    void SendWithHandshake(std::string_view code);
    std::string Translated(const std::string& text) const;
    // The translated text with its placeholder %1 replaced by value.
    std::string WithValue(const std::string& englishText, const std::string& value) const;
    // Puts a status text, translated, into the status line.
    void ShowStatus(const std::string& englishText);
    void FillLanguageList(const IniFile& languageFile);
    std::array<bool, kSeriesCount> ShownSeries() const;

    // Runs work from another thread on this one, through the event loop.
    void PostToWindow(std::function<void()> work);
    // LinkEvents.
    void FirmwareTextReceived(const std::string& text) override;
    void DeviceErrorTextReceived(const std::string& text) override;
    void DataErrorOccurred(const DataErrorNotice& notice) override;
    void InstrumentUnplugged() override;
    void CreatePlugInHint();
    // Watches for a device not among `known` (by default those there now).
    void WatchForInstrument(std::optional<std::vector<std::string>> known = std::nullopt);
    // The devices that looked like the instrument when the connection was lost.
    std::vector<std::string> devicesAtLoss_;
    // ProcessingHost.
    void ConnectionLost() override;
    void TypeText(const std::string& text) override;
    void StartExternalProgram(const std::string& program, const ExternalValues& values) override;
    std::array<ChartSeries*, kSeriesCount> AutoRunSeries() override;
    void RescaleChartAxes() override;
    void DataSetRecorded(const tDataListArray& record, DataSetTrigger trigger) override;

    // Publishing to the lab's broker, when the settings name one.
    void StartPublishing();
    // The poll's data sets, live values and the bench's state to the publisher.
    void HandToPublisher(const TMeasData& meas);
    void PublishBenchState();
    void FollowPublishing();
    void ShowPublishingStatus();
    void FinishPublishing();

    TForm1Services services_;
    SettingsStore store_;
    ChartModel chart_;
    DeviceLink link_;
    InstrumentWatch arrivalWatch_;
    ValueFormatter formatter_;
    SampleProcessor processor_;
    DataSetBookkeeping bookkeeping_{processor_.recordedCount};
    DataSetRows tableRows_;
    DataSetTable table_;
    DataSetTableModel* tableModel_ = nullptr;
    CaptionFit captions_;
    bool closed_ = false;
    // Ticks of TimerInit2 since the link started.
    int startupTicks_ = 0;
    StreamWatch streamWatch_;
    // The store was seen overwriting its oldest data sets at the last poll.
    bool wrapNoticed_ = false;
    static constexpr const char* kOldestOverwritten = "The oldest data sets are being overwritten";
    std::unique_ptr<RunRecording> recording_;
    // The status text the recording put into the status line last.
    QString recordingStatus_;
    std::unique_ptr<Publisher> publisher_;
    std::unique_ptr<Timer> publishTimer_;
    BenchTopics publishTopics_;
    // The data sets recorded since the poll last handed them over.
    BenchJson publishBatch_ = BenchJson::array();
    // The bench's state last handed over, and the status line's text about the broker.
    std::string publishedStatus_;
    QString publishingStatus_;
    // A refusal (bad settings, broker refused) has been said: it is said once.
    bool publishingRefused_ = false;
    // The names last chosen in the save, the open and the workbook dialog.
    std::string lastSaveName_;
    std::string lastOpenName_;
    std::string lastReportName_;
    std::string lastWorkbookName_;
    std::string lastPictureName_;
    // The chart menu's actions with shortcuts; they work while the chart has focus.
    QAction* zoomAllAction_ = nullptr;
    QAction* savePictureAction_ = nullptr;
    QAction* copyChartAction_ = nullptr;
    std::vector<QAction*> judgingActions_;
    // The marks of rows below and above the limits, the live mean's verdict texts in
    // the order of Verdict: translated once.
    std::array<RowMark, 2> outsideMarks_;
    std::array<QString, 3> verdictTexts_;
    bool statisticsDue_ = false;
    // The size the anchored controls were last placed for.
    QSize placedFor_{kClientWidth, kClientHeight};
};

}  // namespace vx
