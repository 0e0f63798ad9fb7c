#include "datasets/DataSetFileSave.h"

#include <ctime>

#include "base/FileReplace.h"
#include "datasets/DataSetFileFormat.h"
#include "datasets/SaveCopy.h"

namespace vx {

std::string NotWrittenText(const std::string& path, const ReplaceFailure& failure) {
    std::string text = "The file " + path + " could not be written: " + failure.reason;
    if (failure.oldFile == OldFile::Unchanged) {
        text += ". The old file is unchanged.";
    } else if (failure.oldFile == OldFile::Damaged) {
        text += ". The old file is incomplete now.";
    }
    return text;
}

std::optional<FileMessage> SaveDataLines(const std::string& path,
                                         const std::vector<std::string>& lines,
                                         const std::filesystem::path& copyFolder) {
    if (lines.size() < 2) {
        return FileMessage{"No valid data sets available", "Error"};
    }
    SaveCopy copy(copyFolder, std::time(nullptr));
    if (const auto failure =
            ReplaceFileContents(path, EncodeDataLines(lines), OpenNewFile, SyncFolder, &copy)) {
        std::string text = NotWrittenText(path, *failure);
        if (!copy.Left().empty()) {
            text += " The data sets are complete in " + copy.Left().string() + ".";
        }
        return FileMessage{text, "Error"};
    }
    return std::nullopt;
}

}  // namespace vx
