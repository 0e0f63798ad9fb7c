#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/StagedFile.h"
#include "device/SessionRecorder.h"

namespace vx {

// Writes a session into a recording file while it is recorded, so that memory stays
// the same however long it runs. The file is staged: it takes its name only once the
// session is over and holds at least one transfer, so a session that recorded
// nothing (no instrument found) leaves an earlier file of that name as it was.
class RecordingWriter {
  public:
    RecordingWriter(const std::string& path, std::string program);

    // Why the file cannot be written, once anything failed.
    const std::optional<std::string>& Failure() const { return file_.Failure(); }

    // What the backend line names; set before the first transfer is written.
    void SetBackend(std::string backend) { backend_ = std::move(backend); }
    // Writes what the recorder can hand on so far.
    void Drain(SessionRecorder& recorder);

    enum class Outcome { Written, NothingRecorded, Failed };
    // Once the link's threads have ended: writes the rest and gives the file its name.
    Outcome Finish(SessionRecorder& recorder);
    uint64_t Transfers() const { return transfers_; }

  private:
    void Write(SessionRecorder& recorder, bool all);

    StagedFile file_;
    std::string program_;
    std::string backend_;
    uint64_t transfers_ = 0;
    std::string lines_;  // one drain's worth, written at once
};

}  // namespace vx
