#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Opens a new file for writing that must not exist yet; open(2)'s result and errno.
using NewFileOpener = int (*)(const char* path);

// Creates it with O_CREAT | O_EXCL | O_NOFOLLOW, mode 0666 before the umask: never
// through a link planted at the name.
int OpenNewFile(const char* path);

// Flushes a folder's entries to the disk; fsync(2)'s result and errno.
using FolderSyncer = int (*)(const char* folder);

// Opens the folder read-only and fsyncs it.
int SyncFolder(const char* folder);

// What became of the file that was there when a replacement failed.
enum class OldFile {
    None,       // there was no regular file (a new name, a FIFO, a device)
    Unchanged,  // the file is exactly as it was
    Damaged,    // a write in place failed after the file had been cut
};

// A write in place goes over the old contents: a crash halfway would leave neither
// the old file nor the new one. The caller, who knows a folder of the user's, keeps a
// complete copy of the new contents meanwhile.
class InPlaceCopy {
  public:
    virtual ~InPlaceCopy() = default;
    // Before the file is touched: writes and syncs a copy of `bytes`, meant for
    // `target`. nullopt when the copy is kept, else why not (the write is refused).
    virtual std::optional<std::string> Keep(const std::filesystem::path& target,
                                            std::string_view bytes) = 0;
    // The new bytes are over the old ones and the file is not yet cut to their length:
    // where a test stops a save.
    virtual void Written() {}
    // The file is as it was, or holds the new contents and is synced: the copy goes.
    // A write that failed after touching the file keeps the copy.
    virtual void Drop() = 0;
};

struct ReplaceFailure {
    std::string reason;  // the system's reason, or ours
    OldFile oldFile = OldFile::None;
    bool operator==(const ReplaceFailure&) const = default;
};

// Makes `path` (UTF-8, as the user chose it) hold exactly `bytes`. Only a regular
// file or a new name is written: a FIFO, a device or a folder is refused without
// waiting. A symbolic link is followed to the file it names, but only where the
// kernel would follow it (fs.protected_symlinks). An existing regular file is only
// replaced once the new contents are completely written and flushed to a temporary
// file beside it, which takes over its owner, group and permission bits; so a failed
// write leaves it as it was. The temporary file has a random name and is removed when
// the write fails; those that saves killed halfway left in the folder are removed
// once they are a minute old. A file the user may not write is refused, as writing it
// in place would be.
// The bytes are written in place where no temporary file can be made (a folder
// without write access), for a file that belongs to another user, and where the new
// file cannot take over the group or the rename is refused (a folder with the sticky
// bit). The file is then opened once, without following links, and written only if
// it is the file that was checked. Before it is cut, the file-size limit is checked
// and the whole new size reserved on the disk; when either refuses, the file stays as
// it was. With an InPlaceCopy, a complete copy of the new contents is kept before the
// file is touched, until the file is written and synced; a write that fails halfway
// leaves the copy. A write in place is synced before it counts as done. Without one (settings), a
// crash in the write leaves it incomplete. A write beyond the file-size limit fails with EFBIG
// where SIGXFSZ is ignored (the program ignores it from its start). After a rename the folder is
// synced too, so that a power cut just after the save cannot bring back the old entry of the name.
// nullopt on success.
std::optional<ReplaceFailure> ReplaceFileContents(const std::string& path, std::string_view bytes,
                                                  NewFileOpener openTemp = OpenNewFile,
                                                  FolderSyncer syncFolder = SyncFolder,
                                                  InPlaceCopy* inPlaceCopy = nullptr);

// Writes `bytes` to `path`, a name that nothing holds yet. The whole contents are
// written and synced under a temporary name beside it first and take the name only
// then, never over a file or a link put there meanwhile: the name never shows a part.
// A private file gets mode 0600 from its creation on, any other 0666 before the umask.
// The folder is synced, and stale temporary files of killed writes are removed from it
// as ReplaceFileContents does. 0 on success, else the errno: EEXIST when the name is
// taken.
int WriteNewFile(const std::filesystem::path& path, std::string_view bytes, bool privateFile);

}  // namespace vx
