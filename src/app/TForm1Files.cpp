// Saving the data sets to a file and loading a file back.
#include <filesystem>

#include "app/TForm1.h"
#include "app/TForm1States.h"
#include "datasets/DataSetFileFormat.h"
#include "datasets/DataSetFileReader.h"
#include "datasets/DataSetFileSave.h"

namespace vx {

void TForm1::saveToFileClick() {
    SaveDataSets();
}

std::vector<std::string> TForm1::DataLines() {
    std::vector<std::string> lines;
    BuildDataLines(lines, tableRows_.Captions(), WindowSamples(store_.values.SampleRate),
                   link_.MeasData());
    return lines;
}

std::string TForm1::DialogStart(const std::string& lastName) const {
    return lastName.empty() ? FirstDialogFolder(store_.folders).string() : lastName;
}

// The name is used as typed; a file that is there already is replaced only when the
// user says so, else the dialog comes back with that name.
std::optional<std::string> TForm1::AskSaveName() {
    return AskNewName(lastSaveName_, [this](const std::string& start) {
        return services_.dialogs.AskSaveName(start);
    });
}

std::optional<std::string> TForm1::AskExportName(std::string& lastName,
                                                 const std::string& filters) {
    return AskNewName(lastName, [&](const std::string& start) {
        return services_.dialogs.AskExportName(start, filters);
    });
}

std::optional<std::string> TForm1::AskNewName(
    std::string& lastName,
    const std::function<std::optional<std::string>(const std::string&)>& dialog) {
    std::string start = DialogStart(lastName);
    for (;;) {
        std::optional<std::string> path = dialog(start);
        if (!path) {
            return std::nullopt;
        }
        lastName = *path;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(*path, error)) ||
            services_.dialogs.AskReplace(
                WithValue("%1 already exists. Do you want to replace it?", *path))) {
            return path;
        }
        start = *path;
    }
}

bool TForm1::SaveDataSets() {
    const std::optional<std::string> path = AskSaveName();
    if (!path) {
        return false;
    }
    if (const std::optional<FileMessage> failure =
            SaveDataLines(*path, DataLines(), SaveCopyFolder())) {
        services_.messages.Show(failure->text, failure->caption);
        return false;
    }
    bookkeeping_.Saved();
    return true;
}

int64_t TForm1::UnsavedDataSets() const {
    const TMeasData* meas = link_.MeasData();
    if (meas == nullptr) {
        return 0;
    }
    return bookkeeping_.Unsaved(meas->dataList.DataSetCount());
}

bool TForm1::ConfirmDiscardUnsaved() {
    const int64_t unsaved = UnsavedDataSets();
    if (unsaved <= 0 || !store_.values.ConfirmDiscard) {
        return true;
    }
    const std::string question = unsaved == 1
                                     ? Translated("1 data set has not been saved. Save it now?")
                                     : WithValue("%1 data sets have not been saved. Save them now?",
                                                 std::to_string(unsaved));
    switch (services_.askBeforeDiscard(question)) {
        case DiscardAnswer::Save:
            return SaveDataSets();  // a cancelled or failed save cancels the action
        case DiscardAnswer::Discard:
            return true;
        case DiscardAnswer::Cancel:
            break;
    }
    return false;
}

void TForm1::loadFromFileClick() {
    ShowStatus("Busy, please wait");
    ErrorString->repaint();
    // Every load ends with an empty status line, also one that an error ends.
    struct ClearStatus {
        QLabel* status;
        ~ClearStatus() { status->clear(); }
    } clearStatus{ErrorString};

    if (!ConfirmDiscardUnsaved()) {
        return;
    }
    const std::optional<std::string> path =
        services_.dialogs.AskOpenName(DialogStart(lastOpenName_));
    if (!path) {
        return;
    }
    lastOpenName_ = *path;
    const DataSetLoadOptions options{store_.values.graficMode, store_.values.localeFormat,
                                     std::string(ProcessDecimalSeparator())};
    // Cleared only once the file has opened and starts as a data-set file.
    if (const std::optional<FileMessage> failure = LoadDataSetFile(
            *path,
            {table_, link_.MeasData(), bookkeeping_.loadedDataShown, [this] { ClearDataSets(); }},
            options)) {
        services_.messages.Show(failure->text, failure->caption);
        return;
    }
    ListView1->scrollToBottom();
    ButtonZoomClick();
    ApplyControlState(ControlState::FileLoaded, *this);
}

}  // namespace vx
