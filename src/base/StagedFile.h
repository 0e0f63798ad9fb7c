#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// A file written piece by piece under a temporary name beside the name it is meant
// for (CreateTempFile, a recording's kind: saves into the folder leave it alone
// however long it is silent), which it takes only when it is committed: until then, and
// when it is abandoned, whatever has that name stays as it was. For contents that
// grow while they are made, such as a recording; whole contents go through
// ReplaceFileContents.
//
// Only a regular file the user may write, or a new name, is replaced; a link, a FIFO
// or a device at the name is refused. A replaced file's permission bits carry over.
class StagedFile {
  public:
    explicit StagedFile(const std::string& path);
    ~StagedFile();  // abandons what was not committed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Why the file cannot be (or could not be) written, once anything failed.
    const std::optional<std::string>& Failure() const { return failure_; }

    // Appends; after a failure nothing more is written.
    void Write(std::string_view bytes);
    // Flushes the contents to the disk, gives them the name and syncs the folder.
    // The failure, if any; then the temporary file is gone and the name keeps what
    // it had.
    std::optional<std::string> Commit();
    // Removes the temporary file; the name keeps what it had.
    void Abandon();

  private:
    void Fail(std::string why);

    std::filesystem::path path_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::optional<std::string> failure_;
};

}  // namespace vx
