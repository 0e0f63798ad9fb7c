#include "datasets/RunRecordingWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace vx {

RunRecordingWriter::RunRecordingWriter(int fd, std::chrono::milliseconds syncInterval)
    : fd_(fd), syncInterval_(syncInterval) {
    const off_t end = lseek(fd_, 0, SEEK_END);
    complete_ = end < 0 ? 0 : end;
    thread_ = std::thread([this] { Run(); });
}

RunRecordingWriter::~RunRecordingWriter() {
    Close();
}

void RunRecordingWriter::Hand(Piece piece) {
    if (finishing_.load(std::memory_order_relaxed) || failed_.load(std::memory_order_acquire) ||
        backlogFailure_) {
        return;  // the recording has ended; its end says why
    }
    if (!backlog_.bytes.empty()) {
        backlog_.bytes += piece.bytes;
        backlog_.dataLines += piece.dataLines;
        piece = std::exchange(backlog_, Piece{});
    }
    if (piece.bytes.empty()) {
        return;
    }
    // Only this thread pushes, so a free place stays free until the push.
    if (queue_.WriteAvailable() > 0) {
        queue_.Push(std::move(piece));
        wake_.release();
        return;
    }
    backlog_ = std::move(piece);
    if (backlog_.bytes.size() > kBacklogLimit) {
        backlogFailure_ = "the disk does not keep up with the run";
        backlog_ = {};
    }
}

void RunRecordingWriter::Finish() {
    if (finishing_.load(std::memory_order_relaxed)) {
        return;
    }
    // The writer takes what waits here once the queue is empty.
    lastPiece_ = std::exchange(backlog_, Piece{});
    finishing_.store(true, std::memory_order_release);
    wake_.release();
}

void RunRecordingWriter::Close() {
    if (!thread_.joinable()) {
        return;
    }
    Finish();
    thread_.join();
    // Some file systems (NFS, quotas) report a failed write only here.
    if (close(fd_) != 0 && !failed_.load(std::memory_order_acquire)) {
        Fail(std::strerror(errno));
    }
    fd_ = -1;
}

std::optional<std::string> RunRecordingWriter::Failure() const {
    if (failed_.load(std::memory_order_acquire)) {
        return failure_;
    }
    return backlogFailure_;
}

void RunRecordingWriter::Run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastSync = Clock::now();
    bool unsynced = false;
    for (;;) {
        Piece piece;
        bool ok = true;
        while (ok && queue_.Pop(piece)) {
            ok = Write(piece);
            unsynced = true;
        }
        const bool finishing = finishing_.load(std::memory_order_acquire);
        if (ok && finishing && queue_.ReadAvailable() == 0 && !lastPiece_.bytes.empty()) {
            ok = Write(lastPiece_);
            lastPiece_ = {};
            unsynced = true;
        }
        if (ok && unsynced && (finishing || Clock::now() - lastSync >= syncInterval_)) {
            ok = Sync();
            lastSync = Clock::now();
            unsynced = false;
        }
        if (!ok || (finishing && queue_.ReadAvailable() == 0)) {
            break;
        }
        if (unsynced) {
            (void)wake_.try_acquire_until(lastSync + syncInterval_);
        } else {
            wake_.acquire();
        }
    }
    ended_.store(true, std::memory_order_release);
}

bool RunRecordingWriter::Write(const Piece& piece) {
    std::string_view rest = piece.bytes;
    while (!rest.empty()) {
        const ssize_t n = write(fd_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        const int error = n < 0 ? errno : ENOSPC;
        // Keep the lines that went out whole; the rest of the last one goes.
        const std::string_view done(piece.bytes.data(), piece.bytes.size() - rest.size());
        const size_t lineEnd = done.rfind('\n');
        const size_t keep = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
        const int64_t lines =
            std::count(done.begin(), done.begin() + static_cast<ptrdiff_t>(keep), '\n');
        if (ftruncate(fd_, complete_ + static_cast<off_t>(keep)) == 0) {
            written_.fetch_add(std::min(lines, piece.dataLines), std::memory_order_release);
        }
        Fail(std::strerror(error));
        return false;
    }
    complete_ += static_cast<int64_t>(piece.bytes.size());
    written_.fetch_add(piece.dataLines, std::memory_order_release);
    return true;
}

bool RunRecordingWriter::Sync() {
    if (fdatasync(fd_) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    // Lines written into a file without a name would be lost with it.
    struct stat file {};
    if (fstat(fd_, &file) == 0 && file.st_nlink == 0) {
        Fail("the file was removed, or its folder");
        return false;
    }
    return true;
}

void RunRecordingWriter::Fail(std::string why) {
    failure_ = std::move(why);
    failed_.store(true, std::memory_order_release);
}

}  // namespace vx
