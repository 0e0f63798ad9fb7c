#pragma once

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
// it was.
// A write beyond the file-size limit fails with EFBIG where SIGXFSZ is ignored (the
// program ignores it from its start).
// After a rename the folder is synced too, so that a power cut just after the save
// cannot bring back the old entry of the name.
// nullopt on success.
std::optional<ReplaceFailure> ReplaceFileContents(const std::string& path, std::string_view bytes,
                                                  NewFileOpener openTemp = OpenNewFile,
                                                  FolderSyncer syncFolder = SyncFolder);

}  // namespace vx
