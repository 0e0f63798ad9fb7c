// The delivered language file over the real window: every text the window looks up has
// an entry in every language, and captions shown together keep distinct accelerator
// letters.
#include <gtest/gtest.h>

#include <QKeySequence>

#include <map>
#include <set>
#include <sstream>

#include "app/GuiTestSupport.h"
#include "app/LimitsEntry.h"
#include "support/FileSizeLimit.h"
#include "support/StoreIndex.h"

namespace vx {
namespace {

const std::filesystem::path kDeliveredFile = VX_DELIVERED_LANGUAGE_FILE;
const std::vector<std::string> kLanguageNames = {"English", "Deutsch", "Français", "Español",
                                                 "Italiano"};

// Accelerator letter -> the controls whose visible captions carry it.
using Accelerators = std::map<QString, std::vector<std::string>>;

struct WindowRun {
    std::string languageFileAfter;
    Accelerators accelerators;
    std::string singleShotCaption;
};

// Runs the instrument's start-up sequence and the poll, then the instrument reports the
// loss of its connection to the next poll.
void LoseConnection(test::WindowHarness& harness) {
    using namespace std::chrono_literals;
    TForm1& form = harness.form;
    TMeasData* meas = form.Link().MeasData();
    ASSERT_NE(meas, nullptr);
    for (int tick = 0; tick < 200 && !meas->initDone; ++tick) {
        harness.timers.Tick();
        ASSERT_TRUE(harness.instrument.WaitForIdleReader(10s));
        QCoreApplication::sendPostedEvents();  // the decoded replies, handed over
    }
    ASSERT_TRUE(meas->initDone);
    form.TimerInit2Timer();
    harness.instrument.LoseConnection();
    harness.instrument.AdvanceClock(100ms);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!meas->connectionLost) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        form.TimerGetMeasTimer();
        std::this_thread::yield();
    }
}

// The instrument's start-up waits for a reply that does not come until the status
// line says so, then completes; the stream then brings short packets, and then none.
void ShowInstrumentFaults(test::WindowHarness& harness) {
    using namespace std::chrono_literals;
    TForm1& form = harness.form;
    const auto tick = [&] {
        harness.timers.Tick();
        ASSERT_TRUE(harness.instrument.WaitForIdleReader(10s));
        QCoreApplication::sendPostedEvents();
        form.TimerInit2Timer();
    };
    for (int k = 0; k < TForm1::kStartupPatienceTicks; ++k) {
        tick();
    }
    harness.instrument.SetReplyFault("#Z16", SimulatedInstrument::ReplyFault::None);
    for (int k = 0; k < 200 && !form.TimerGetMeas->isActive(); ++k) {
        tick();
    }
    ASSERT_TRUE(form.TimerGetMeas->isActive());
    harness.Poll(100);
    harness.instrument.SetPacketBytes(16);
    harness.PollShortPackets(100, 5);
    harness.instrument.SetPacketBytes(0);
    for (int k = 0; k < StreamWatch::kSilentPolls; ++k) {
        harness.PollShortPackets(100, 0);
    }
    harness.instrument.SetPacketBytes(32);
}

// Asks before one and then two unsaved data sets would be discarded and before a file
// is replaced, exports a workbook, and has the store overwrite its oldest data sets;
// clears the store again.
void AskTheQuestions(test::WindowHarness& harness) {
    TForm1& form = harness.form;
    for (int shots = 1; shots <= 2; ++shots) {
        form.ButtonSingleShot->click();
        harness.Poll(200);
        form.ClrAll->click();  // Cancel
    }
    ASSERT_EQ(harness.discardQuestions.size(), 2u);
    const std::string file = (harness.temp.Path() / "shots.txt").string();
    harness.dialogs.saveAnswers = {file, file};
    harness.dialogs.replaceAnswers = {true};
    form.saveToFileClick();
    form.saveToFileClick();
    ASSERT_EQ(harness.dialogs.replaceQuestions.size(), 1u);
    harness.dialogs.exportAnswers = {(harness.temp.Path() / "shots.xlsx").string()};
    form.ExportWorkbookClick();
    test::SetNewest(form.Link().MeasData()->dataList, 1, true);
    form.TimerGetMeasTimer();
    form.ClrAll->click();
}

// Polls until the recording of the run has ended, its file closed.
void PollUntilRecordingEnded(test::WindowHarness& harness) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (harness.form.Recording() != nullptr) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        harness.form.TimerGetMeasTimer();
        std::this_thread::yield();
    }
}

// Records automatic runs: into a file that cannot be made, one that the store
// overwrites under, whose write fails (a file-size limit far above the language
// file's), and one that ends well.
void RecordRuns(test::WindowHarness& harness) {
    TForm1& form = harness.form;
    form.recordRunsAction->trigger();
    form.ComboBoxSampleRateChange(0);
    const std::string run = (harness.temp.Path() / "run.txt").string();
    harness.dialogs.saveAnswers = {(harness.temp.Path() / "missing/run.txt").string(), run, run};
    harness.dialogs.replaceAnswers = {true};
    harness.discardAnswers = {DiscardAnswer::Discard, DiscardAnswer::Discard,
                              DiscardAnswer::Discard};
    form.StartClick();
    form.StartClick();
    ASSERT_NE(form.Recording(), nullptr);
    harness.Poll(100);
    test::SetNewest(form.Link().MeasData()->dataList, 1, true);
    {
        const test::FileSizeLimit limit(64 * 1024);
        harness.Stream(2000);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (form.Recording() != nullptr && form.Recording()->Failure() == std::nullopt) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::yield();
        }
    }
    harness.Poll(0);  // said
    form.StopClick();
    PollUntilRecordingEnded(harness);
    harness.Poll(0);  // listed
    form.StartClick();
    harness.Poll(100);
    form.StopClick();
    PollUntilRecordingEnded(harness);
    harness.Poll(0);
}

// Shows the judging panel without limits and with them, over a file with a text that is
// no number, after the limits dialog refused what it cannot take.
void UseTheJudging(test::WindowHarness& harness) {
    TForm1& form = harness.form;
    form.statisticsAction->trigger();
    QApplication::processEvents();
    harness.dialogs.openAnswers = {VX_APP_FIXTURES "/not-a-number.txt"};
    form.loadFromFileClick();
    for (const auto& [lower, upper] : {std::pair{"abc", ""}, {"5", "3"}}) {
        LimitsDialog* refusing = test::EnterLimits(form, lower, upper);
        ASSERT_NE(refusing, nullptr);
        refusing->reject();
    }
    ASSERT_EQ(test::EnterLimits(form, "20", "30"), nullptr);
    QApplication::processEvents();
    form.statisticsAction->trigger();
}

// Starts the window in language `index` over the delivered file, with every optional
// control shown, then puts each status text through the lookup: the load's, the end
// of an automatic run's, the chart menu's, a failed picture's and, with the
// instrument, those of its faults, the questions and of the lost connection; then
// judges data sets.
WindowRun StartInLanguage(int index, bool instrumentPresent) {
    test::WindowHarness harness;
    harness.instrument.SetAbsent(!instrumentPresent);
    harness.instrument.SetReplyFault("#Z16", SimulatedInstrument::ReplyFault::Unanswered);
    harness.WriteSettingsFile("Lang=" + std::to_string(index) +
                              "\nShowClrPeakCheckBox=1\nShowKeyBufCheckBox=1\nResolution=1\n"
                              "showMeanCompanyTolvik=1\n");
    const auto languageFile = harness.temp.Path() / "config/Kelvorn/SoftwareVX212/418config.lng";
    test::WriteBytes(languageFile, test::ReadBytes(kDeliveredFile));
    TForm1& form = harness.form;
    form.show();
    form.FormShow();

    std::vector<std::string> listed;
    for (int i = 0; i < form.Language->count(); ++i) {
        listed.push_back(form.Language->itemText(i).toStdString());
    }
    EXPECT_EQ(listed, kLanguageNames);

    form.loadFromFileClick();  // the dialog is cancelled
    form.StopClick();
    // The report written, then refused a file and a printer.
    harness.dialogs.exportAnswers = {(harness.temp.Path() / "report.pdf").string(),
                                     (harness.temp.Path() / "missing/report.pdf").string()};
    form.SaveReportClick();
    form.SaveReportClick();
    harness.printFile = (harness.temp.Path() / "missing/printed.pdf").string();
    form.PrintReportClick();
    form.ChartMenu();
    harness.dialogs.exportAnswers = {(harness.temp.Path() / "no folder" / "chart.png").string()};
    form.SaveChartPicture();  // cannot be written
    if (instrumentPresent) {
        ShowInstrumentFaults(harness);
        AskTheQuestions(harness);
        RecordRuns(harness);
        LoseConnection(harness);
    }
    UseTheJudging(harness);

    WindowRun run;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QString key = QKeySequence::mnemonic(button->text()).toString();
        if (button->isVisibleTo(&form) && !key.isEmpty()) {
            run.accelerators[key].push_back(button->objectName().toStdString());
        }
    }
    run.singleShotCaption = form.ButtonSingleShot->text().toStdString();
    harness.Close();
    run.languageFileAfter = test::ReadBytes(languageFile);
    return run;
}

// The lines of an INI text, each prefixed with its section: "[LANGUAGE1]Value=Wert".
std::set<std::string> LinesBySection(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with('[')) {
            section = line;
        } else if (!line.empty()) {
            lines.insert(section + line);
        }
    }
    return lines;
}

// The entries of `after` that `before` does not have.
std::vector<std::string> AddedLines(const std::string& before, const std::string& after) {
    const std::set<std::string> known = LinesBySection(before);
    std::vector<std::string> added;
    for (const std::string& line : LinesBySection(after)) {
        if (!known.count(line)) {
            added.push_back(line);
        }
    }
    return added;
}

// A text the file lacks would be appended to it by the lookup.
TEST(DeliveredLanguagesTest, EveryTextTheWindowLooksUpHasAnEntryInEveryLanguage) {
    const std::string delivered = test::ReadBytes(kDeliveredFile);
    for (int index = 1; index < static_cast<int>(kLanguageNames.size()); ++index) {
        for (const bool instrumentPresent : {false, true}) {
            SCOPED_TRACE(kLanguageNames[index] + (instrumentPresent ? " with" : " without") +
                         " instrument");
            const WindowRun run = StartInLanguage(index, instrumentPresent);
            EXPECT_NE(run.singleShotCaption, "S&INGLE SHOT");  // the language was applied
            EXPECT_EQ(AddedLines(delivered, run.languageFileAfter), std::vector<std::string>{});
        }
    }
}

TEST(DeliveredLanguagesTest, CaptionsShownTogetherHaveDistinctAcceleratorLetters) {
    const Accelerators english = StartInLanguage(0, false).accelerators;
    std::vector<std::string> englishControls;
    for (const auto& [key, controls] : english) {
        englishControls.insert(englishControls.end(), controls.begin(), controls.end());
    }
    ASSERT_EQ(englishControls.size(), 11u);
    // The designed English captions share one letter, E; language files are keyed by
    // those captions, so they stay as designed.
    EXPECT_EQ(english.at("Alt+E"), (std::vector<std::string>{"Zero", "ButtonExcel"}));

    for (int index = 1; index < static_cast<int>(kLanguageNames.size()); ++index) {
        SCOPED_TRACE(kLanguageNames[index]);
        std::vector<std::string> translatedControls;
        for (const auto& [key, controls] : StartInLanguage(index, false).accelerators) {
            EXPECT_EQ(controls.size(), 1u) << key.toStdString() << " is shared";
            translatedControls.insert(translatedControls.end(), controls.begin(), controls.end());
        }
        std::sort(translatedControls.begin(), translatedControls.end());
        std::sort(englishControls.begin(), englishControls.end());
        EXPECT_EQ(translatedControls, englishControls);  // no accelerator dropped
    }
}

}  // namespace
}  // namespace vx
