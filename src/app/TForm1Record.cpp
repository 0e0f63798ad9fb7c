// Automatic runs recorded to disk: the command that switches it on, the file chosen
// at "ST&ART AUTO", the data sets handed on at every poll, what the status line says
// meanwhile, and the end of the recording with the run or with a failed write.
#include <QAction>

#include <ctime>
#include <filesystem>

#include "app/TForm1.h"
#include "datasets/DataSetTable.h"

namespace vx {

namespace {

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

QAction* TForm1::CreateRecordRunsAction() {
    auto* action = new QAction(this);
    action->setCheckable(true);
    // Only the user's click is written; the start-up sets the stored state.
    connect(action, &QAction::triggered, this, [this](bool on) {
        store_.values.RecordRuns = on;
        store_.Write({&Settings::RecordRuns});
    });
    return action;
}

bool TForm1::StartRecording() {
    EndRecording();  // one that has not quite ended yet
    if (!store_.values.RecordRuns) {
        return true;
    }
    const auto captions = HeaderCaptions(link_.Protocol().Parameters().unitText);
    const int windowMs = WindowSamples(store_.values.SampleRate);
    std::string failure;
    std::string path;
    if (!store_.values.RecordFolder.empty()) {
        path = store_.values.RecordFolder;
        recording_ =
            RunRecording::OpenInFolder(path, std::time(nullptr), captions, windowMs, failure);
    } else {
        const std::optional<std::string> chosen = AskSaveName();
        if (!chosen) {
            return false;  // no file, no run: the user asked for a recorded one
        }
        path = *chosen;
        recording_ = RunRecording::Open(path, captions, windowMs, failure);
    }
    if (recording_ == nullptr) {
        services_.messages.Show(
            WithValue("The run cannot be recorded in %1", path) + ": " + failure, "Error");
        return false;
    }
    ErrorString->clear();  // what it said belongs to the runs before
    ShowRecordingStatus(false);
    return true;
}

void TForm1::ShowRecordingStatus(bool overwriting) {
    // Other notices (samples lost, no samples) keep the line until they are over.
    if (!ErrorString->text().isEmpty() && ErrorString->text() != recordingStatus_) {
        return;
    }
    // While the store overwrites its oldest data sets the file still holds them all.
    const std::string name = FileName(recording_->Path());
    recordingStatus_ = QString::fromStdString(
        WithValue(overwriting ? "All data sets in %1" : "Recording to %1", name) + ": " +
        std::to_string(recording_->Written()));
    ErrorString->setText(recordingStatus_);
}

void TForm1::FollowRecording(const TMeasData& meas) {
    if (recording_ == nullptr) {
        return;
    }
    // A failed recording ends at once, the run goes on without it.
    const bool failed = recording_->Failure().has_value();
    if (failed) {
        recording_->Finish();
    }
    if (recording_->Ended()) {
        EndRecording();
    } else if (!failed && meas.autoMode) {
        ShowRecordingStatus(meas.dataList.IsDataWrapped());
    }
}

void TForm1::EndRecording() {
    if (recording_ == nullptr) {
        return;
    }
    recording_->Close();
    if (ErrorString->text() == recordingStatus_) {
        ErrorString->clear();
    }
    const std::string dataSets = std::to_string(recording_->Written());
    if (const std::optional<std::string> failure = recording_->Failure(); failure && !closed_) {
        services_.messages.Show(
            WithValue("The recording of the run in %1 has stopped", recording_->Path()) + ": " +
                *failure + ". " + WithValue("The file holds the first %1 data sets.", dataSets),
            "Error");
    } else if (!closed_) {
        services_.messages.Show(WithValue("The run is recorded in %1.", recording_->Path()) + " " +
                                    WithValue("The file holds %1 data sets.", dataSets),
                                "INFORMATION");
    }
    recording_.reset();
}

}  // namespace vx
