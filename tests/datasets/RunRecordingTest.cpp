// Runs recorded to disk: every data set in the file however often the store wraps,
// and a file that reads line by line whatever stops the recording.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "datasets/DataSetFileFormat.h"
#include "datasets/DataSetFileParse.h"
#include "datasets/DataSetTable.h"
#include "datasets/RunRecording.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const auto kCaptions = HeaderCaptions("µm");

tDataListArray MadeRecord(int64_t n) {
    tDataListArray r;
    r.date = "13.12.2026";
    r.time = "12:00:" + std::to_string(10 + n % 50);
    r.ms = std::to_string(100 + n % 900);
    r.value = " " + std::to_string(n) + ",5";
    r.min = r.max = r.minAvr = r.maxAvr = " 1,25";
    return r;
}

// Records `count` data sets into the store as a poll does, then hands them on.
void Record(DataSetStore& store, RunRecording& recording, int64_t& made, int count) {
    for (int k = 0; k < count; ++k) {
        store.Append() = MadeRecord(made++);
    }
    recording.Take(store, count);
}

// The file a save of data sets 0 to count - 1 would give.
std::string SavedFile(int64_t count) {
    std::vector<std::string> lines;
    BuildDataLines(lines, kCaptions, 1, nullptr);
    for (int64_t n = 0; n < count; ++n) {
        lines.push_back(FormatDataLine(n, MadeRecord(n)));
    }
    return EncodeDataLines(lines);
}

// Waits, in real time and bounded, until the writer has put `lines` data lines out or
// failed; false when it did neither.
bool WaitForWriter(const RunRecording& recording, int64_t lines) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (recording.Written() < lines && !recording.Failure()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The part of a file up to its last line end: what a reader finds whole.
std::string CompleteLines(const std::string& bytes) {
    return bytes.substr(0, bytes.rfind("\r\n") + 2);
}

// A store of 16 records, filled in polls of uneven size that wrap it many times: the
// file holds every data set once, oldest first, numbered from 1, Windows-1252 and CR LF
// as a save of them all would be.
TEST(RunRecordingTest, EveryDataSetReachesTheFileInOrderHoweverOftenTheStoreWraps) {
    test::TempFolder temp;
    const fs::path file = temp.Path() / "run.txt";
    test::WriteBytes(file, std::string(5000, 'x'));  // an older file of that name goes
    std::string failure;
    auto recording = RunRecording::Open(file.string(), kCaptions, 1, failure);
    ASSERT_NE(recording, nullptr) << failure;
    DataSetStore store(16);
    int64_t made = 0;
    for (int count : {3, 16, 1, 0, 15, 9, 16, 14}) {
        Record(store, *recording, made, count);
    }
    // Lines go out at once, not only at the end.
    ASSERT_TRUE(WaitForWriter(*recording, made));
    ASSERT_EQ(recording->Failure(), std::nullopt);
    EXPECT_EQ(test::ReadBytes(file), SavedFile(made));
    recording->Finish();
    recording->Close();
    EXPECT_TRUE(recording->Ended());
    EXPECT_EQ(recording->Failure(), std::nullopt);
    EXPECT_EQ(recording->Taken(), 74);
    EXPECT_EQ(test::ReadBytes(file), SavedFile(74));
    EXPECT_NE(test::ReadBytes(file).find("[Value] = \xb5m\t"), std::string::npos);
}

// A write that fails halfway through a poll's lines (the file-size limit here, as a
// full disk would) stops the recording once, with the reason; the file keeps every
// line that went out whole and reads to its end.
TEST(RunRecordingTest, FailedWriteKeepsEveryCompleteLineAndStopsOnce) {
    test::TempFolder temp;
    const fs::path file = temp.Path() / "run.txt";
    std::string failure;
    auto recording = RunRecording::Open(file.string(), kCaptions, 1, failure);
    ASSERT_NE(recording, nullptr) << failure;
    DataSetStore store(1000);
    int64_t made = 0;
    {
        const test::FileSizeLimit limit(20000);  // runs out within the fourth poll
        for (int poll = 0; poll < 10; ++poll) {
            Record(store, *recording, made, 100);
            ASSERT_TRUE(WaitForWriter(*recording, made));
        }
        recording->Finish();
        recording->Close();
    }
    EXPECT_EQ(recording->Failure(), std::optional<std::string>("File too large"));
    const std::string bytes = test::ReadBytes(file);
    ASSERT_GT(bytes.size(), 15000u);
    EXPECT_EQ(bytes, CompleteLines(bytes));
    EXPECT_EQ(bytes, SavedFile(recording->Written()));
    EXPECT_EQ(recording->Taken(), 1000);  // the poll never knew
}

// The file removed during the run: lines would go nowhere, so the recording stops at
// the next sync and says why.
TEST(RunRecordingTest, RemovedFileStopsTheRecording) {
    test::TempFolder temp;
    const fs::path folder = temp.Path() / "runs";
    fs::create_directories(folder);
    std::string failure;
    auto recording = RunRecording::Open((folder / "run.txt").string(), kCaptions, 1, failure, 0ms);
    ASSERT_NE(recording, nullptr) << failure;
    DataSetStore store(100);
    int64_t made = 0;
    Record(store, *recording, made, 10);
    ASSERT_TRUE(WaitForWriter(*recording, 10));
    fs::remove_all(folder);
    Record(store, *recording, made, 10);
    recording->Finish();
    recording->Close();
    EXPECT_EQ(recording->Failure(),
              std::optional<std::string>("the file was removed, or its folder"));
}

// A process killed in the middle of a run leaves a file whose every complete line
// loads as a data set, numbered without a gap.
TEST(RunRecordingTest, KilledProcessLeavesAFileWhoseCompleteLinesLoad) {
    test::TempFolder temp;
    const fs::path file = temp.Path() / "run.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string failure;
        auto recording = RunRecording::Open(file.string(), kCaptions, 1, failure);
        DataSetStore store(1000);
        int64_t made = 0;
        while (recording != nullptr && made < 9000) {  // within what a load takes
            Record(store, *recording, made, 97);
        }
        pause();
        _exit(1);
    }
    // Killed as soon as the file has grown, the writer most likely in the middle.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    const auto size = [&] {
        std::error_code missing;
        const auto bytes = fs::file_size(file, missing);
        return missing ? 0 : bytes;
    };
    while (size() < 100000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string complete = CompleteLines(test::ReadBytes(file));
    const int64_t lines = std::count(complete.begin(), complete.end(), '\n') - 1;
    ASSERT_GT(lines, 1000);
    EXPECT_EQ(complete, SavedFile(lines));
    const DataSetFileContent content = ParseDataSetFile(complete);
    EXPECT_TRUE(content.known);
    EXPECT_EQ(content.stop, std::nullopt);
    ASSERT_EQ(static_cast<int64_t>(content.lines.size()), lines + 1);  // and the empty pass
    EXPECT_EQ(content.lines[lines - 1].number, std::to_string(lines));
}

// What cannot be recorded into is refused before the run, with the reason; a folder
// setting never writes over a file.
TEST(RunRecordingTest, RefusedNamesAndFolderNames) {
    test::TempFolder temp;
    const fs::path fifo = temp.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        fs::path path;
        std::string reason;
    } refused[] = {
        {fifo, "it is not a regular file"},
        {temp.Path() / "missing/run.txt", "No such file or directory"},
        {temp.Path(), "Is a directory"},
    };
    for (const auto& c : refused) {
        std::string failure;
        EXPECT_EQ(RunRecording::Open(c.path.string(), kCaptions, 1, failure), nullptr);
        EXPECT_EQ(failure, c.reason) << c.path;
    }

    const std::time_t when = 1797163200;  // 2026-12-13 12:00:00 UTC
    std::string failure;
    auto first = RunRecording::OpenInFolder(temp.Path().string(), when, kCaptions, 1, failure);
    auto second = RunRecording::OpenInFolder(temp.Path().string(), when, kCaptions, 1, failure);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fs::path(second->Path()).filename().string(),
              fs::path(first->Path()).stem().string() + "-2.txt");
    EXPECT_EQ(fs::path(first->Path()).filename().string().substr(0, 4), "run-");
    EXPECT_EQ(
        RunRecording::OpenInFolder((temp.Path() / "missing").string(), when, kCaptions, 1, failure),
        nullptr);
    EXPECT_EQ(failure, "No such file or directory");
}

// A disk that stops taking lines: the writer stalls (on a pipe nobody reads yet), the
// queue fills, and further pieces wait with the hand-on side, which never waits
// itself. Once the disk takes lines again every piece arrives, in order.
TEST(RunRecordingWriterTest, FullQueueKeepsEveryPieceInOrder) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Synced only at the end, which a pipe refuses: the bytes are out by then.
    RunRecordingWriter writer(ends[1], 1h);
    std::string expected;
    const int pieces = static_cast<int>(RunRecordingWriter::kQueueSlots) * 2;
    for (int k = 0; k < pieces; ++k) {
        std::string bytes = std::to_string(k) + std::string(1000, 'x') + "\r\n";
        expected += bytes;
        writer.Hand({std::move(bytes), 1});
    }
    writer.Finish();
    std::string received;
    std::thread reader([&] {
        char buffer[65536];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
            received.append(buffer, static_cast<size_t>(n));
        }
    });
    writer.Close();  // closes the pipe's writing end: the reader meets its end
    reader.join();
    close(ends[0]);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
    EXPECT_EQ(writer.DataLinesWritten(), pieces);
}

}  // namespace
}  // namespace vx
