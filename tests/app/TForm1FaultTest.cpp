// Every fault the simulated instrument can show, through the window: the message, the
// status line, the window still polling, and where the fault forces a save, the
// data sets in the chosen file and always in a rescue file, read back.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/GuiTestSupport.h"

namespace vx {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDataError = "Data error, save data and repower device";

std::filesystem::path UserFolderOf(const test::WindowHarness& harness) {
    return harness.temp.Path() / "config/Kelvorn/SoftwareVX212";
}

// The rescue files written into the per-user folder.
std::vector<std::filesystem::path> RescueFiles(const test::WindowHarness& harness) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(UserFolderOf(harness))) {
        if (entry.path().filename().string().starts_with("rescue-")) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// The data lines of a data-set file, without their line ends.
std::vector<std::string> DataLinesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(test::ReadBytes(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line.substr(0, line.size() - 1));  // the CR of CR LF
    }
    if (!lines.empty()) {
        lines.erase(lines.begin());  // the header
    }
    return lines;
}

// Every data set of the store as its data line: what a file must hold.
std::vector<std::string> StoredDataSets(const TMeasData& meas) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i <= meas.dataList.GetDataIndex(); ++i) {
        const tDataListArray& r = meas.dataList[i];
        lines.push_back(std::to_string(i + 1) + "\t" + r.date + "\t" + r.time + "\t" + r.ms + "\t" +
                        r.value + "\t" + r.min + "\t" + r.max + "\t" + r.minAvr + "\t" + r.maxAvr);
    }
    return lines;
}

bool Shown(const test::WindowHarness& harness, const test::ShownMessage& message) {
    const std::vector<test::ShownMessage> shown = harness.messages.Shown();
    return std::find(shown.begin(), shown.end(), message) != shown.end();
}

std::string Status(const QLabel* label) {
    return label->text().toStdString();
}

// Start-up, then three single shots in the store.
void StartWithDataSets(test::WindowHarness& harness) {
    harness.form.show();
    harness.StartUp();
    harness.Poll(100);
    for (int k = 0; k < 3; ++k) {
        harness.form.ButtonSingleShot->click();
        harness.Poll(200);
    }
    ASSERT_EQ(harness.form.Link().MeasData()->dataList.GetDataIndex(), 2);
}

// The next poll runs: it writes the data-set counter afresh.
void ExpectPolling(TForm1& form, int dataSets) {
    EXPECT_TRUE(form.TimerGetMeas->isActive());
    form.State->clear();
    form.TimerGetMeasTimer();
    EXPECT_EQ(Status(form.State), std::to_string(dataSets) + " / 10240");
}

// Faults of a running link. The save dialog is answered with a file that is written,
// with one that cannot be written, or cancelled: the rescue file comes every time, and
// before the fault's message or the dialog waits for the user.
struct LinkFault {
    const char* name;
    std::function<void(test::WindowHarness&)> inject;
    // The messages the fault shows before the save, in any order.
    std::vector<test::ShownMessage> messages;
    // Where the save dialog points: "" cancels it.
    const char* saveAs;
    bool saveFails;
    bool endsProgram;
};

const std::vector<LinkFault> kLinkFaults = {
    {"lost connection",
     [](test::WindowHarness& h) { h.instrument.LoseConnection(); },
     {},
     "run.txt",
     false,
     false},
    {"stream stall (R2)",
     [](test::WindowHarness& h) { h.instrument.StallStream(true); },
     {{kDataError, "WARNING"}},
     "missing/run.txt",
     true,
     true},
    {"command stall (S1)",
     [](test::WindowHarness& h) {
         h.instrument.StallCommands(true);
         h.form.ZeroClick();
     },
     {{kDataError, "ERROR"}},
     "",
     false,
     false},
    // Pulled off the bus: a lost connection, which a new plug-in ends.
    {"unplug",
     [](test::WindowHarness& h) { h.instrument.Unplug(); },
     {},
     "missing/run.txt",
     true,
     false},
};

TEST(WindowFaultTest, LinkFaultsShowTheirMessageKeepPollingAndRescueEveryDataSet) {
    for (const LinkFault& fault : kLinkFaults) {
        SCOPED_TRACE(fault.name);
        test::WindowHarness harness;  // a fresh window for each fault
        TForm1& form = harness.form;
        StartWithDataSets(harness);
        const TMeasData& meas = *form.Link().MeasData();
        const std::string saveAs = (harness.temp.Path() / fault.saveAs).string();
        harness.dialogs.saveAnswers = {*fault.saveAs ? std::optional(saveAs) : std::nullopt};
        // The rescue file is there before anything waits for the user.
        std::vector<size_t> rescuedWhileAsked;
        harness.dialogs.onSaveAsked = [&] {
            rescuedWhileAsked.push_back(RescueFiles(harness).size());
        };

        fault.inject(harness);
        // The worker threads report on the simulated clock, queued to the window;
        // the lost connection comes with the next poll's samples.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        const auto reported = [&] {
            for (const test::ShownMessage& message : fault.messages) {
                if (!Shown(harness, message)) {
                    return false;
                }
            }
            return fault.messages.size() > 0 || harness.dialogs.saveOpenedWith.size() == 1;
        };
        while (!reported()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            harness.instrument.AdvanceClock(10ms);
            QApplication::processEvents();
            form.TimerGetMeasTimer();
        }
        if (!fault.messages.empty()) {
            EXPECT_EQ(harness.messages.Shown().size(), fault.messages.size());
            EXPECT_EQ(RescueFiles(harness).size(), 1u) << "the warning waits, the data sets not";
        }
        // Confirming the fault's message offers the save; whatever the dialog's outcome,
        // the message after the save names the rescue file.
        harness.messages.CloseAll();
        ASSERT_EQ(harness.dialogs.saveOpenedWith.size(), 1u);
        EXPECT_EQ(rescuedWhileAsked, std::vector<size_t>{1});
        // The single shots, or the automatic run's data sets.
        const std::vector<std::string> dataSets = StoredDataSets(meas);
        ASSERT_GE(dataSets.size(), 3u);
        const std::vector<std::filesystem::path> rescued = RescueFiles(harness);
        ASSERT_EQ(rescued.size(), 1u);
        EXPECT_EQ(DataLinesOf(rescued[0]), dataSets);
        const std::vector<test::ShownMessage> shown = harness.messages.Shown();
        ASSERT_EQ(shown.size(), fault.messages.size() + (fault.saveFails ? 2 : 1));
        EXPECT_EQ(shown.back(),
                  (test::ShownMessage{"The data sets have also been saved to the rescue file " +
                                          rescued[0].string(),
                                      "INFORMATION"}));
        if (fault.saveFails) {
            EXPECT_TRUE(shown[shown.size() - 2].text.starts_with("The file " + saveAs));
        } else if (*fault.saveAs) {
            EXPECT_EQ(DataLinesOf(saveAs), dataSets);
        }

        ExpectPolling(form, static_cast<int>(dataSets.size()));
        if (fault.messages.empty()) {
            EXPECT_EQ(Status(form.ErrorString), "No connection to Device");
        }

        // After a stream error the program ends with exit code 0, but only once the
        // message naming the rescue file has been closed.
        EXPECT_EQ(harness.exitCodes, std::vector<int>{});
        harness.messages.CloseAll();
        EXPECT_EQ(harness.exitCodes, fault.endsProgram ? std::vector<int>{0} : std::vector<int>{});
    }
}

// A small file system, full, mounted over `folder`; false where mounting is not allowed.
bool MountFullDisk(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        return false;
    }
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<long>(block.size())).flush()) {
    }
    return true;
}

constexpr const char* kPrivateMounts = "VX212_PRIVATE_MOUNTS";

// The part of the test below that runs in a mount namespace of its own, where it fills
// small file systems over the per-user folder, the working directory and the home
// folder, and over the temporary folder or not. A stream data error finds no place for
// the data sets but the temporary folder: with that one full too, the window stays
// with its data sets and a save elsewhere takes them; else the rescue goes there under
// a private name and the program ends as after any stream data error.
TEST(WindowFaultTest, DISABLED_ForcedSaveInFullFolders) {
    if (std::getenv(kPrivateMounts) == nullptr) {
        GTEST_SKIP() << "runs only in the child of the test below";
    }
    for (const bool temporaryFull : {true, false}) {
        SCOPED_TRACE(temporaryFull ? "temporary folder full" : "temporary folder free");
        test::WindowHarness harness;
        TForm1& form = harness.form;
        const std::filesystem::path root = harness.temp.Path();
        harness.folders.home = root / "home";
        harness.folders.temporary = {root / "run"};
        std::filesystem::create_directories(root / "run");
        for (const std::filesystem::path& folder :
             {UserFolderOf(harness), std::filesystem::path(harness.folders.workingDirectory),
              root / "home"}) {
            ASSERT_TRUE(MountFullDisk(folder)) << folder;
        }
        if (temporaryFull) {
            ASSERT_TRUE(MountFullDisk(root / "run"));
        }
        StartWithDataSets(harness);
        const std::vector<std::string> dataSets = StoredDataSets(*form.Link().MeasData());
        const std::string full = (root / "home/run.txt").string();
        harness.dialogs.saveAnswers = {full};

        harness.instrument.StallStream(true);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (harness.messages.Shown().empty()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            harness.instrument.AdvanceClock(10ms);
            QApplication::processEvents();
            form.TimerGetMeasTimer();
        }
        harness.messages.CloseAll();
        const std::vector<test::ShownMessage> shown = harness.messages.Shown();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_TRUE(shown[1].text.starts_with("The file " + full +
                                              " could not be written: " + std::strerror(ENOSPC)))
            << shown[1].text;
        if (temporaryFull) {
            const std::string noSpace = std::string(": ") + std::strerror(ENOSPC);
            // Every place that was tried is named, with its reason.
            EXPECT_EQ(shown[2].caption, "ERROR");
            EXPECT_TRUE(shown[2].text.starts_with(
                "The data sets have not been saved: no rescue file could be written ("))
                << shown[2].text;
            for (const std::filesystem::path& folder :
                 {UserFolderOf(harness), std::filesystem::path(harness.folders.workingDirectory),
                  root / "home", root / "run"}) {
                EXPECT_NE(shown[2].text.find((folder / "").string()), std::string::npos) << folder;
            }
            EXPECT_NE(shown[2].text.find(noSpace), std::string::npos);
            harness.messages.CloseAll();
            EXPECT_EQ(harness.exitCodes, std::vector<int>{});
            // The window keeps the data sets, and the user saves them where there is room.
            ExpectPolling(form, static_cast<int>(dataSets.size()));
            ASSERT_TRUE(form.saveToFile->isEnabled());
            const std::string elsewhere = (root / "elsewhere.txt").string();
            harness.dialogs.saveAnswers = {elsewhere};
            form.saveToFile->click();
            EXPECT_EQ(DataLinesOf(elsewhere), dataSets);
            EXPECT_EQ(harness.messages.Shown().size(), 3u);
        } else {
            std::vector<std::filesystem::path> rescued;
            for (const auto& entry : std::filesystem::directory_iterator(root / "run")) {
                rescued.push_back(entry.path());
            }
            ASSERT_EQ(rescued.size(), 1u);
            EXPECT_TRUE(rescued[0].filename().string().starts_with("vx212-rescue-"));
            struct stat st {};
            ASSERT_EQ(stat(rescued[0].c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(DataLinesOf(rescued[0]), dataSets);
            EXPECT_EQ(shown[2],
                      (test::ShownMessage{"The data sets have also been saved to the rescue file " +
                                              rescued[0].string(),
                                          "INFORMATION"}));
            harness.messages.CloseAll();
            EXPECT_EQ(harness.exitCodes, std::vector<int>{0});
        }
        harness.Close();
        for (const char* folder :
             {"run", "home", "opt/Kelvorn/SoftwareVX212", "config/Kelvorn/SoftwareVX212"}) {
            umount((root / folder).c_str());
        }
    }
}

// Runs the test above in a child with a mount namespace of its own; skipped where
// none can be made.
TEST(WindowFaultTest, ForcedSaveThatNoFileTakesKeepsTheWindowAndItsDataSets) {
    std::vector<std::string> environment = {std::string(kPrivateMounts) + "=1"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string program = "window_tests";
    std::string filter = "--gtest_filter=WindowFaultTest.DISABLED_ForcedSaveInFullFolders";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            _exit(77);
        }
        execve("/proc/self/exe", argv, envp.data());
        _exit(78);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace can be made here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's test failed: its output is above";
}

// A start-up that never completes: after a few seconds the status line says so,
// files, the sample rate and languages are usable, the measurement commands wait;
// once the instrument answers, the start-up completes and the poll starts.
TEST(WindowFaultTest, UnansweredGarbledOrTruncatedReplyStopsTheStartupVisibly) {
    for (const auto fault :
         {SimulatedInstrument::ReplyFault::Unanswered, SimulatedInstrument::ReplyFault::Garbled,
          SimulatedInstrument::ReplyFault::Truncated}) {
        SCOPED_TRACE(static_cast<int>(fault));
        test::WindowHarness harness;
        TForm1& form = harness.form;
        form.show();
        harness.instrument.SetReplyFault("#Z16", fault);
        form.FormShow();
        // The replies that do come hand their texts to the window queued; the
        // window's own timers do not tick meanwhile.
        const auto tick = [&] {
            harness.timers.Tick();
            ASSERT_TRUE(harness.instrument.WaitForIdleReader(test::WindowHarness::kPatience));
            QCoreApplication::sendPostedEvents();
            form.TimerInit2Timer();
        };
        for (int k = 1; k < TForm1::kStartupPatienceTicks; ++k) {
            tick();
        }
        EXPECT_NE(Status(form.ErrorString), "Instrument does not answer");
        EXPECT_FALSE(form.loadFromFile->isEnabled());
        tick();
        EXPECT_EQ(Status(form.ErrorString), "Instrument does not answer");
        EXPECT_TRUE(form.loadFromFile->isEnabled());
        EXPECT_TRUE(form.Language->isEnabled());
        // The sample rate needs no instrument: the user picks 1 ms with the keyboard.
        QTest::keyClick(form.ComboBoxSampleRate, Qt::Key_Home);
        EXPECT_EQ(harness.StoredValue("SampleRate"), "0");
        EXPECT_EQ(form.Link().MeasData()->samplesPerValue, 1);
        for (const QWidget* control :
             {form.ButtonSingleShot, form.Start, form.Zero, form.clrPeak}) {
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        }
        EXPECT_TRUE(form.TimerInit2->isActive());
        EXPECT_FALSE(form.TimerGetMeas->isActive());
        // Each pass of the start-up asks for the instrument's error text again, which
        // comes empty: the status line keeps saying that the start-up hangs, also in
        // the moment between that reply and the next tick (it flickered there).
        for (int k = 0; k < 100; ++k) {
            harness.timers.Tick();
            ASSERT_TRUE(harness.instrument.WaitForIdleReader(test::WindowHarness::kPatience));
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(Status(form.ErrorString), "Instrument does not answer") << "tick " << k;
            form.TimerInit2Timer();
        }

        harness.instrument.SetReplyFault("#Z16", SimulatedInstrument::ReplyFault::None);
        for (int k = 0; k < 200 && !form.TimerGetMeas->isActive(); ++k) {
            tick();
        }
        EXPECT_TRUE(form.TimerGetMeas->isActive());
        EXPECT_EQ(Status(form.ErrorString), "");
        EXPECT_TRUE(form.ButtonSingleShot->isEnabled());
        EXPECT_TRUE(form.Start->isEnabled());
    }
}

TEST(WindowFaultTest, AbsentOrBusyInstrumentLeavesFilesUsableWithoutPoll) {
    for (const bool inUse : {false, true}) {
        SCOPED_TRACE(inUse ? "in use" : "absent");
        test::WindowHarness harness;
        TForm1& form = harness.form;
        form.show();
        harness.instrument.SetAbsent(!inUse);
        harness.instrument.SetInUse(inUse);
        form.FormShow();
        EXPECT_EQ(Status(form.ErrorString), "Device not found");
        const std::vector<test::ShownMessage> expected =
            inUse ? std::vector<test::ShownMessage>{{"device in use?", "Error"}}
                  : std::vector<test::ShownMessage>{};
        EXPECT_EQ(harness.messages.Shown(), expected);
        EXPECT_TRUE(form.loadFromFile->isEnabled());
        EXPECT_TRUE(form.Language->isEnabled());
        EXPECT_FALSE(form.ButtonSingleShot->isEnabled());
        EXPECT_FALSE(form.TimerInit2->isActive());
        EXPECT_FALSE(form.TimerGetMeas->isActive());
    }
}

// Packets of 16 bytes bring five of their ten samples: the sample clock still counts
// the milliseconds of the missing ones, and the loss is said with its count.
TEST(WindowFaultTest, ShortPacketsKeepTheSampleClockAndAreCounted) {
    test::WindowHarness harness;
    TForm1& form = harness.form;
    StartWithDataSets(harness);
    const TMeasData& meas = *form.Link().MeasData();
    const double before = meas.sampleTime;
    harness.instrument.SetPacketBytes(16);
    harness.PollShortPackets(300, 5);
    EXPECT_EQ(Status(form.ErrorString), "Samples lost in the measuring stream: 150");
    form.ErrorString->clear();
    form.ButtonSingleShot->click();  // one window of 100 samples: 200 ms of this stream
    harness.PollShortPackets(300, 5);
    // The loss goes on: it is said again, with all it has lost.
    EXPECT_EQ(Status(form.ErrorString), "Samples lost in the measuring stream: 300");
    // 60 packets: 300 samples arrived; 295 went missing before the last one arrived.
    const double elapsedMs = (meas.sampleTime - before) * 86'400'000.0;
    EXPECT_NEAR(elapsedMs, 595.0, 0.01);
    ASSERT_EQ(meas.dataList.GetDataIndex(), 3);
    // The data set's time is where the stream was, not where its samples alone lead.
    const double stampMs = (meas.dataList[3].timeStamp - meas.dataList[2].timeStamp) * 86'400'000.0;
    EXPECT_GT(stampMs, 300.0);
    ExpectPolling(form, 4);
}

// Empty packets: after a second without a sample the status line says so; the poll
// goes on, and when samples come again the text goes.
TEST(WindowFaultTest, EmptyPacketsForASecondAreShownAndThePollGoesOn) {
    test::WindowHarness harness;
    TForm1& form = harness.form;
    StartWithDataSets(harness);
    harness.instrument.SetPacketBytes(0);
    for (int poll = 1; poll < StreamWatch::kSilentPolls; ++poll) {
        harness.PollShortPackets(100, 0);
    }
    EXPECT_NE(Status(form.ErrorString), "No samples from the instrument");
    harness.PollShortPackets(100, 0);
    EXPECT_EQ(Status(form.ErrorString), "No samples from the instrument");
    ExpectPolling(form, 3);
    harness.instrument.SetPacketBytes(32);
    harness.Poll(100);
    // Samples came again, after a loss of 100 empty packets: the loss is said now.
    EXPECT_EQ(Status(form.ErrorString), "Samples lost in the measuring stream: 1000");
}

// A loss stays said until the stream has brought ten seconds of samples without one;
// a later loss is said with its own count. A status text said since stays.
TEST(WindowFaultTest, LossOfSamplesGoesAfterTenSoundSecondsAndComesBackCounted) {
    test::WindowHarness harness;
    TForm1& form = harness.form;
    form.show();
    harness.StartUp();
    harness.Poll(100);
    const auto loseSamples = [&](int samplesPerPacket) {
        harness.instrument.SetPacketBytes(3 * samplesPerPacket);
        harness.PollShortPackets(100, samplesPerPacket);
        harness.instrument.SetPacketBytes(32);
    };

    loseSamples(5);  // ten packets of five samples
    EXPECT_EQ(Status(form.ErrorString), "Samples lost in the measuring stream: 50");
    harness.Stream(9'900);
    EXPECT_EQ(Status(form.ErrorString), "Samples lost in the measuring stream: 50");
    harness.Poll(100);
    EXPECT_EQ(Status(form.ErrorString), "");
    harness.Stream(1'000);
    EXPECT_EQ(Status(form.ErrorString), "");

    loseSamples(8);
    EXPECT_EQ(Status(form.ErrorString), "Samples lost in the measuring stream: 20");
    form.ErrorString->setText("Sensor overload");  // the instrument's error text
    harness.Stream(10'000);
    EXPECT_EQ(Status(form.ErrorString), "Sensor overload");
}

}  // namespace
}  // namespace vx
