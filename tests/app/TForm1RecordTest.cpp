// Automatic runs recorded to disk through the window: the file chosen at "ST&ART
// AUTO", every data set of a run longer than the store in it, what the status line
// says, and the end of the recording with the run or with a failed write.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/GuiTestSupport.h"
#include "support/FileSizeLimit.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ShownMessage;

class WindowRecordTest : public ::testing::Test {
  protected:
    WindowRecordTest() { form.show(); }

    // The folder setting names each run's file.
    void StartUpRecordingInto(const fs::path& folder) {
        fs::create_directories(folder);
        harness.WriteSettingsFile(
            "SampleRate=0\nConfirmDiscard=0\nRecordRuns=1\nRecordFolder=" + folder.string() + "\n");
        harness.StartUp();
    }

    // Polls without new samples until pred holds; the writer works in real time.
    template <typename Pred>
    bool PollUntil(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            form.TimerGetMeasTimer();
            std::this_thread::yield();
        }
        return true;
    }
    bool PollUntilRecordingEnded() {
        return PollUntil([&] { return form.Recording() == nullptr; });
    }

    std::vector<ShownMessage> MessagesWith(const std::string& caption) const {
        std::vector<ShownMessage> with;
        for (const ShownMessage& m : harness.messages.Shown()) {
            if (m.caption == caption) {
                with.push_back(m);
            }
        }
        return with;
    }
    std::string Status() const { return form.ErrorString->text().toStdString(); }

    test::WindowHarness harness;
    TForm1& form = harness.form;
};

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

// Milliseconds since 1 January 1970 of a data line's date (dd.mm.yyyy), time and ms.
int64_t LineTimeMs(const std::vector<std::string>& f) {
    const std::chrono::year_month_day day{std::chrono::year(std::stoi(f[1].substr(6))),
                                          std::chrono::month(std::stoi(f[1].substr(3, 2))),
                                          std::chrono::day(std::stoi(f[1].substr(0, 2)))};
    const int64_t days = std::chrono::sys_days(day).time_since_epoch().count();
    return ((days * 24 + std::stoi(f[2].substr(0, 2))) * 60 + std::stoi(f[2].substr(3, 2))) *
               60000 +
           std::stoi(f[2].substr(6, 2)) * 1000 + std::stoi(f[3]);
}

// Three times as many data sets as the store holds, at 1 ms: the file has every one,
// numbered from 1, each 1 ms after the one before; "&LOAD" takes its first 10240 with
// the message that says why no more.
TEST_F(WindowRecordTest, RunLongerThanTheStoreIsRecordedWhole) {
    const fs::path folder = harness.temp.Path() / "runs";
    StartUpRecordingInto(folder);
    EXPECT_TRUE(form.recordRunsAction->isChecked());
    form.StartClick();
    ASSERT_NE(form.Recording(), nullptr);
    const std::string path = form.Recording()->Path();
    EXPECT_EQ(fs::path(path).parent_path(), folder);
    EXPECT_EQ(Status(), "Recording to " + fs::path(path).filename().string() + ": 0");
    harness.Stream(30000);
    // The store has wrapped: the status line says that the file holds them all.
    EXPECT_EQ(Status().rfind("All data sets in " + fs::path(path).filename().string() + ": ", 0),
              0u)
        << Status();

    form.StopClick();
    ASSERT_TRUE(PollUntilRecordingEnded());
    const std::vector<std::string> lines = Lines(test::ReadBytes(path));
    ASSERT_EQ(lines.size(), 30001u);
    EXPECT_EQ(lines[0],
              "Number\t[Date]\t[Time]\t[Diff] = ms\t[Value] = N\t[Min] = N\t[Max] = N\t"
              "[MinFilt] = N\t[MaxFilt] = N\t(1ms)");
    int64_t before = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        ASSERT_EQ(f.size(), 9u) << lines[i];
        ASSERT_EQ(f[0], std::to_string(i));
        const int64_t at = LineTimeMs(f);
        if (i > 1) {
            ASSERT_EQ(at - before, 1) << lines[i];
        }
        before = at;
    }
    EXPECT_EQ(MessagesWith("INFORMATION"),
              (std::vector<ShownMessage>{
                  {"The run is recorded in " + path + ". The file holds 30000 data sets.",
                   "INFORMATION"}}));
    EXPECT_TRUE(MessagesWith("Error").empty());

    harness.dialogs.openAnswers = {path};
    form.loadFromFileClick();
    EXPECT_EQ(form.Link().MeasData()->dataList.DataSetCount(), 10240);
    ASSERT_EQ(MessagesWith("Error").size(), 1u);
    EXPECT_NE(MessagesWith("Error")[0].text.find("no more than 10240 data sets"),
              std::string::npos);
}

// Without a folder the save dialog names the file and asks before one is replaced;
// without a file there is no run. Switched off, runs are not recorded.
TEST_F(WindowRecordTest, SaveDialogChoosesTheFileAndNoFileMeansNoRun) {
    harness.WriteSettingsFile("RecordRuns=1\nConfirmDiscard=0\n");
    harness.StartUp();
    TMeasData& meas = *form.Link().MeasData();

    form.StartClick();  // the dialog is cancelled
    EXPECT_FALSE(meas.autoMode);
    const fs::path missing = harness.temp.Path() / "missing/run.txt";
    harness.dialogs.saveAnswers = {missing.string()};
    form.StartClick();
    EXPECT_FALSE(meas.autoMode);
    EXPECT_EQ(MessagesWith("Error"),
              (std::vector<ShownMessage>{{"The run cannot be recorded in " + missing.string() +
                                              ": No such file or directory",
                                          "Error"}}));

    const fs::path existing = harness.temp.Path() / "run.txt";
    test::WriteBytes(existing, "older contents");
    harness.dialogs.saveAnswers = {existing.string()};
    harness.dialogs.replaceAnswers = {true};
    form.StartClick();
    EXPECT_TRUE(meas.autoMode);
    EXPECT_EQ(harness.dialogs.replaceQuestions.size(), 1u);
    harness.Poll(500);
    form.StopClick();
    ASSERT_TRUE(PollUntilRecordingEnded());
    EXPECT_EQ(Lines(test::ReadBytes(existing)).size(), 6u);  // five data sets at 100 ms

    form.recordRunsAction->trigger();
    EXPECT_EQ(harness.StoredValue("RecordRuns"), "0");
    const size_t dialogs = harness.dialogs.saveOpenedWith.size();
    form.StartClick();
    EXPECT_TRUE(meas.autoMode);
    EXPECT_EQ(form.Recording(), nullptr);
    EXPECT_EQ(harness.dialogs.saveOpenedWith.size(), dialogs);
}

// A write that fails in the middle (the file-size limit, as a full disk would) is said
// once, naming the file, the reason and what the file holds; the run goes on.
TEST_F(WindowRecordTest, FailedWriteIsSaidOnceAndTheRunGoesOn) {
    const fs::path folder = harness.temp.Path() / "runs";
    StartUpRecordingInto(folder);
    form.StartClick();
    ASSERT_NE(form.Recording(), nullptr);
    const std::string path = form.Recording()->Path();
    {
        const test::FileSizeLimit limit(20000);
        harness.Stream(2000);
        ASSERT_TRUE(PollUntil([&] { return !MessagesWith("Error").empty(); }));
    }
    harness.Stream(1000);
    EXPECT_TRUE(form.Link().MeasData()->autoMode);
    const std::vector<std::string> lines = Lines(test::ReadBytes(path));
    EXPECT_EQ(
        MessagesWith("Error"),
        (std::vector<ShownMessage>{{"The recording of the run in " + path +
                                        " has stopped: File too large. The file holds the first " +
                                        std::to_string(lines.size() - 1) + " data sets.",
                                    "Error"}}));
    EXPECT_EQ(Status().find("Recording"), std::string::npos);
    form.StopClick();
    ASSERT_TRUE(PollUntilRecordingEnded());
    EXPECT_TRUE(MessagesWith("INFORMATION").empty());
    EXPECT_EQ(form.Link().MeasData()->dataList.DataSetCount(), 3000);
}

// A lost connection ends the run: the recording is closed with every data set and the
// message says where it is.
TEST_F(WindowRecordTest, LostConnectionClosesTheRecordingAndSaysWhereItIs) {
    StartUpRecordingInto(harness.temp.Path() / "runs");
    form.StartClick();
    ASSERT_NE(form.Recording(), nullptr);
    const std::string path = form.Recording()->Path();
    harness.Poll(300);
    harness.instrument.LoseConnection();
    harness.Poll(100);
    ASSERT_TRUE(PollUntilRecordingEnded());
    const int64_t dataSets = static_cast<int64_t>(Lines(test::ReadBytes(path)).size()) - 1;
    EXPECT_GE(dataSets, 300);
    // Beside the rescue file's message.
    const std::vector<ShownMessage> told = MessagesWith("INFORMATION");
    EXPECT_EQ(std::count(told.begin(), told.end(),
                         ShownMessage{"The run is recorded in " + path + ". The file holds " +
                                          std::to_string(dataSets) + " data sets.",
                                      "INFORMATION"}),
              1);
    EXPECT_FALSE(form.Link().MeasData()->autoMode);
}

}  // namespace
}  // namespace vx
