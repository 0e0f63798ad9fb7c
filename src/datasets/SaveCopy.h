#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileReplace.h"
#include "datasets/FileMessage.h"

namespace vx {

// The copy that a save written in place (another user's file, a folder without write
// access) keeps in the per-user folder until the file is synced: the data-set file
// "save-copy-YYYY-MM-DD-HHMMSS.txt", the user's alone, and beside it, written first,
// "save-copy-...txt.target" with the name of the file it is meant for.
class SaveCopy final : public InPlaceCopy {
  public:
    SaveCopy(std::filesystem::path folder, std::time_t when);
    std::optional<std::string> Keep(const std::filesystem::path& target,
                                    std::string_view bytes) override;
    void Drop() override;
    // The copy a write that failed halfway left; empty when there is none.
    const std::filesystem::path& Left() const { return copy_; }

  private:
    std::filesystem::path folder_;
    std::time_t when_;
    std::filesystem::path copy_;
};

// The copies in `folder` of saves that a crash interrupted: a message for each, naming
// the copy and the file it was meant for, which is said once. A copy whose file holds
// exactly its contents (the save got to its end) goes without a word, as does a note
// without its copy.
std::vector<FileMessage> LeftSaveCopies(const std::filesystem::path& folder);

}  // namespace vx
