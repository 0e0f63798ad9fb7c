#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>

#include "base/SpscFifo.h"

namespace vx {

// Appends whole lines to an open file on a thread of its own, so that the thread that
// hands them on never waits for the disk. Each piece is written the moment it arrives,
// and the file is synced at least once every syncInterval while it holds lines not yet
// synced: a crash or a power cut loses at most that much.
//
// A write that fails (disk full, file-size limit) stops the writing and cuts the file
// back to its last complete line; a file whose name is gone (removed, or its folder
// removed) stops it too, at the next sync. Either way the file stays one that reads
// line by line.
class RunRecordingWriter {
  public:
    // Some of a file's lines, and how many of them are data lines.
    struct Piece {
        std::string bytes;
        int64_t dataLines = 0;
    };
    // Pieces on their way to the disk; a poll hands on one, so 25 s of them.
    static constexpr size_t kQueueSlots = 256;
    // Bytes held back while the queue is full, before the recording gives up: about
    // ten minutes of a 1 ms run.
    static constexpr size_t kBacklogLimit = size_t{64} << 20;

    // Takes over fd, open for writing at the end of what it holds.
    explicit RunRecordingWriter(int fd,
                                std::chrono::milliseconds syncInterval = std::chrono::seconds(1));
    ~RunRecordingWriter();
    RunRecordingWriter(const RunRecordingWriter&) = delete;
    RunRecordingWriter& operator=(const RunRecordingWriter&) = delete;

    // Hand-on side: one thread, never waits. While the queue is full pieces wait here
    // for the next hand-on (or Finish); beyond kBacklogLimit the recording stops with a
    // reason.
    void Hand(Piece piece);
    // No more pieces: the writer writes the rest, syncs, and ends.
    void Finish();
    bool Ended() const { return ended_.load(std::memory_order_acquire); }
    // Waits for the writer's end (at once once Ended) and closes the file.
    void Close();

    // Why the recording stopped early, once it has.
    std::optional<std::string> Failure() const;
    // Data lines that are completely in the file.
    int64_t DataLinesWritten() const { return written_.load(std::memory_order_acquire); }

  private:
    void Run();
    // False once the writing has failed.
    bool Write(const Piece& piece);
    bool Sync();
    void Fail(std::string why);

    int fd_;
    const std::chrono::milliseconds syncInterval_;
    SpscFifo<Piece, kQueueSlots + 1> queue_;
    std::counting_semaphore<> wake_{0};
    std::atomic<bool> finishing_{false};
    std::atomic<bool> ended_{false};
    std::atomic<int64_t> written_{0};
    // Set by the writer before failed_ is stored.
    std::string failure_;
    std::atomic<bool> failed_{false};
    // Hand-on side.
    Piece backlog_;
    // What waited in backlog_ at Finish; handed over with finishing_.
    Piece lastPiece_;
    std::optional<std::string> backlogFailure_;
    // Writer side: where the last complete line ends.
    int64_t complete_ = 0;
    std::thread thread_;
};

}  // namespace vx
