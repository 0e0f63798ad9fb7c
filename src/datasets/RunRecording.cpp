#include "datasets/RunRecording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/TextEncoding.h"
#include "datasets/DataSetFileFormat.h"
#include "datasets/RescueFile.h"

namespace vx {
namespace {

std::string HeaderBytes(const std::array<std::string, kTableColumns>& captions,
                        int windowLengthMs) {
    std::vector<std::string> lines;
    BuildDataLines(lines, captions, windowLengthMs, nullptr);
    return EncodeDataLines(lines);
}

// Only a regular file or a new name: opening a FIFO would wait for a reader, and a
// device or a link is nothing to record into.
int OpenRegular(const std::string& path, int flags, std::string& failure) {
    struct stat existing {};
    if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
        !S_ISDIR(existing.st_mode)) {
        failure = "it is not a regular file";
        return -1;
    }
    const int fd = open(path.c_str(), flags | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        failure = errno == ELOOP ? "it is not a regular file" : std::strerror(errno);
        return -1;
    }
    struct stat file {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        failure = "it is not a regular file";
        close(fd);
        return -1;
    }
    if ((flags & O_TRUNC) == 0 && ftruncate(fd, 0) != 0) {
        failure = std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

RunRecording::RunRecording(std::string path, int fd, std::chrono::milliseconds syncInterval)
    : path_(std::move(path)), writer_(fd, syncInterval) {}

std::unique_ptr<RunRecording> RunRecording::Open(
    const std::string& path, const std::array<std::string, kTableColumns>& captions,
    int windowLengthMs, std::string& failure, std::chrono::milliseconds syncInterval) {
    // Not truncated at open: a FIFO or a device at the name is refused untouched.
    const int fd = OpenRegular(path, O_CREAT, failure);
    if (fd < 0) {
        return nullptr;
    }
    std::unique_ptr<RunRecording> recording(new RunRecording(path, fd, syncInterval));
    recording->writer_.Hand({HeaderBytes(captions, windowLengthMs), 0});
    return recording;
}

std::unique_ptr<RunRecording> RunRecording::OpenInFolder(
    const std::string& folder, std::time_t when,
    const std::array<std::string, kTableColumns>& captions, int windowLengthMs,
    std::string& failure) {
    const std::string stem = (std::filesystem::path(folder) / StampedName("run-", when)).string();
    for (int n = 1; n <= kNumberedNameAttempts; ++n) {
        const std::string path = NumberedName(stem, n) + ".txt";
        const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            std::unique_ptr<RunRecording> recording(
                new RunRecording(path, fd, std::chrono::seconds(1)));
            recording->writer_.Hand({HeaderBytes(captions, windowLengthMs), 0});
            return recording;
        }
        if (errno != EEXIST) {
            failure = std::strerror(errno);
            return nullptr;
        }
    }
    failure = std::strerror(EEXIST);
    return nullptr;
}

void RunRecording::Take(const DataSetStore& store, int64_t count) {
    // The ring holds less than a second of samples, so a poll never brings more data
    // sets than the store holds.
    count = std::min<int64_t>(count, store.DataSetCount());
    if (count <= 0) {
        return;
    }
    const int32_t size = store.GetDataListSize();
    int32_t index = static_cast<int32_t>((store.GetDataIndex() - count + 1 + size) % size);
    RunRecordingWriter::Piece piece;
    piece.dataLines = count;
    for (int64_t k = 0; k < count; ++k) {
        piece.bytes += Utf8ToCp1252(FormatDataLine(taken_ + k, store[index]));
        piece.bytes += "\r\n";
        index = index + 1 == size ? 0 : index + 1;
    }
    taken_ += count;
    writer_.Hand(std::move(piece));
}

}  // namespace vx
