#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "datasets/DataSetRows.h"
#include "datasets/RunRecordingWriter.h"
#include "measurement/DataSetStore.h"

namespace vx {

// An automatic run written to a data-set file while it runs: the header, then every
// data set the store takes, numbered from 1 without limit, however often the store
// wraps. The file reads like a saved one (Windows-1252, CR LF) at every moment, so a
// spreadsheet can open it during the run and whatever a crash leaves of it loads.
class RunRecording {
  public:
    // Creates the file, or empties the regular file at path, and hands on the header.
    // Null, with the reason in `failure`, when it cannot be written.
    static std::unique_ptr<RunRecording> Open(
        const std::string& path, const std::array<std::string, kTableColumns>& captions,
        int windowLengthMs, std::string& failure,
        std::chrono::milliseconds syncInterval = std::chrono::seconds(1));
    // Creates a new file "run-YYYY-MM-DD-HHMMSS.txt" for the moment `when` in folder,
    // never over an existing one ("-2", "-3"... when the name is taken).
    static std::unique_ptr<RunRecording> OpenInFolder(
        const std::string& folder, std::time_t when,
        const std::array<std::string, kTableColumns>& captions, int windowLengthMs,
        std::string& failure);

    const std::string& Path() const { return path_; }

    // Hands on the newest `count` data sets of the store, oldest first: those it took
    // since the last call. Called before the store can overwrite them again.
    void Take(const DataSetStore& store, int64_t count);
    // Data sets handed on, and those completely in the file.
    int64_t Taken() const { return taken_; }
    int64_t Written() const { return writer_.DataLinesWritten(); }
    // Why the recording stopped early, once it has; the run goes on without it.
    std::optional<std::string> Failure() const { return writer_.Failure(); }

    // The run is over: the rest goes to the disk. Ended() tells when it is there.
    void Finish() { writer_.Finish(); }
    bool Ended() const { return writer_.Ended(); }
    // Waits for the rest to be written and closes the file.
    void Close() { writer_.Close(); }

  private:
    RunRecording(std::string path, int fd, std::chrono::milliseconds syncInterval);

    std::string path_;
    RunRecordingWriter writer_;
    int64_t taken_ = 0;
};

}  // namespace vx
