#include "device/RecordingWriter.h"

#include <fmt/core.h>

namespace vx {

RecordingWriter::RecordingWriter(const std::string& path, std::string program)
    : file_(path), program_(std::move(program)) {}

void RecordingWriter::Write(SessionRecorder& recorder, bool all) {
    lines_.clear();
    const auto write = [this](const RecordedTransfer& transfer) {
        if (transfers_++ == 0) {
            lines_ += RecordingHeader(program_, backend_);
        }
        lines_ += RecordingLine(transfer);
    };
    if (all) {
        recorder.DrainAll(write);
    } else {
        recorder.Drain(write);
    }
    file_.Write(lines_);
}

void RecordingWriter::Drain(SessionRecorder& recorder) {
    Write(recorder, false);
}

RecordingWriter::Outcome RecordingWriter::Finish(SessionRecorder& recorder) {
    Write(recorder, true);
    if (transfers_ == 0) {
        file_.Abandon();
        return Outcome::NothingRecorded;
    }
    if (const uint64_t lost = recorder.Lost(); lost > 0) {
        file_.Write(fmt::format("# {} transfers lost: the recording fell behind\n", lost));
    }
    return file_.Commit() ? Outcome::Failed : Outcome::Written;
}

}  // namespace vx
