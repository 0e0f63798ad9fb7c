#include "base/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "base/TempFileName.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows itself before ELOOP.
constexpr int kMaxLinkHops = 40;

std::string Reason(int error) {
    return std::strerror(error);
}

// The rule of the kernel's fs.protected_symlinks: a link in a sticky, world-writable
// folder (/tmp) is followed only when it belongs to the user or to the folder's owner.
// The rename of a save goes to the resolved name, where the kernel checks nothing, so
// the rule is applied here, on the link's owner, which a link planted again keeps.
bool MayFollow(const fs::path& link, const struct stat& linkStat) {
    struct stat folder {};
    const fs::path parent = link.has_parent_path() ? link.parent_path() : fs::path(".");
    if (stat(parent.c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStat.st_uid == geteuid() || linkStat.st_uid == folder.st_uid;
}

// The file that a chain of symbolic links ends at; it need not exist.
std::optional<fs::path> ResolveLinks(fs::path path, int& error) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        if (!MayFollow(path, st)) {
            error = EACCES;
            return std::nullopt;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return std::nullopt;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    error = ELOOP;
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Closes fd in any case; errno tells the first failure, as close can report a late
// write error of its own.
bool WriteAndClose(int fd, std::string_view bytes, bool flush) {
    const bool written = WriteAll(fd, bytes) && (!flush || fsync(fd) == 0);
    const int error = errno;
    const bool closed = close(fd) == 0;
    if (!written) {
        errno = error;
    }
    return written && closed;
}

ReplaceFailure Failure(int error, OldFile oldFile) {
    return {Reason(error), oldFile};
}

constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kSwapped = "the file was exchanged while it was being saved";

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// 0 when a regular file may grow to `size` bytes and the disk holds them; else the
// error, with the file as it was.
int ReserveSize(int fd, const struct stat& before, size_t size) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur) {
        return EFBIG;
    }
    if (size <= static_cast<size_t>(before.st_size)) {
        return 0;
    }
    const int error = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (error != 0) {
        // Where the file system cannot reserve, the C library writes zeros instead; a
        // failure part of the way may have made the file longer. The reservation's
        // error is the one to report, whatever the cut back gives.
        [[maybe_unused]] const int cut = ftruncate(fd, before.st_size);
    }
    return error;
}

// The contents go over the old ones from the start, and the file is cut to their
// length only at the end: a regular file is only damaged when a write fails after
// its whole size was reserved. The file is opened once, without following a link,
// and written only when it is the one that was checked (`existing`, null for a new
// name): a link or another file swapped in meanwhile is refused. The copy, when there
// is one, holds the new contents from before the first change until the file is synced.
std::optional<ReplaceFailure> WriteInPlace(const fs::path& target, std::string_view bytes,
                                           const struct stat* existing, InPlaceCopy* copy) {
    const OldFile untouched = existing ? OldFile::Unchanged : OldFile::None;
    const int fd = open(
        target.c_str(),
        O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (existing ? 0 : O_CREAT | O_EXCL), 0666);
    if (fd < 0) {
        return Failure(errno, untouched);
    }
    struct stat before {};
    if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) ||
        (existing && !SameFile(before, *existing))) {
        close(fd);
        return ReplaceFailure{kSwapped, untouched};
    }
    // A file that this open created is removed again when the write fails.
    const bool created = !existing;
    const auto refuse = [&](ReplaceFailure failure) {
        close(fd);
        if (created) {
            unlink(target.c_str());
        }
        return failure;
    };
    if (copy) {
        if (auto reason = copy->Keep(target, bytes)) {
            return refuse({std::move(*reason), untouched});
        }
    }
    if (const int error = ReserveSize(fd, before, bytes.size()); error != 0) {
        if (copy) {
            copy->Drop();
        }
        return refuse(Failure(error, untouched));
    }
    bool written = WriteAll(fd, bytes);
    if (written && copy) {
        copy->Written();
    }
    written = written && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
    const int error = errno;
    if (!written) {
        close(fd);
        return Failure(error, created ? OldFile::None : OldFile::Damaged);
    }
    if (close(fd) != 0) {
        return Failure(errno, created ? OldFile::None : OldFile::Damaged);
    }
    if (copy) {
        copy->Drop();
    }
    return std::nullopt;
}

// Temporary files of saves that were killed between their write and their rename:
// only ours (the name and a regular file of the user's), only those old enough that
// no save can still be writing them.
void RemoveStaleTemps(const fs::path& folder) {
    constexpr time_t kStaleSeconds = 60;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!IsSaveTempName(entry.path().filename().string())) {
            continue;
        }
        struct stat st {};
        if (lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == geteuid() && st.st_mtime < time(nullptr) - kStaleSeconds) {
            unlink(entry.path().c_str());
        }
    }
}

int OpenPrivateFile(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

int OpenNewFile(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int SyncFolder(const char* folder) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int synced = fsync(fd);
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

std::optional<ReplaceFailure> ReplaceFileContents(const std::string& path, std::string_view bytes,
                                                  NewFileOpener openTemp, FolderSyncer syncFolder,
                                                  InPlaceCopy* inPlaceCopy) {
    int error = 0;
    const std::optional<fs::path> target = ResolveLinks(path, error);
    if (!target) {
        return Failure(error, OldFile::None);
    }
    struct stat existing {};
    const bool exists = lstat(target->c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        return Failure(EISDIR, OldFile::None);
    }
    // Opening a FIFO would wait for a reader, and a rename would replace the node.
    if (exists && !S_ISREG(existing.st_mode)) {
        return ReplaceFailure{kNotRegular, OldFile::None};
    }
    const OldFile kept = exists ? OldFile::Unchanged : OldFile::None;
    const struct stat* checked = exists ? &existing : nullptr;
    // A rename could replace a file the user may not write; writing it in place could not.
    if (exists && faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
        return Failure(errno, kept);
    }
    // Another user's file (a colleague's, in a shared folder) keeps its owner, group
    // and mode only when it is written in place: a new file would be the saver's.
    if (exists && existing.st_uid != geteuid()) {
        return WriteInPlace(*target, bytes, checked, inPlaceCopy);
    }

    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
    RemoveStaleTemps(folder);
    fs::path temp;
    const int fd = CreateTempFile(folder, openTemp, temp);
    if (fd < 0) {
        return WriteInPlace(*target, bytes, checked, inPlaceCopy);
    }
    // The owner goes first: changing it clears set-id bits. A group the user is no
    // member of cannot be given to the new file: then the file is written in place.
    if (exists && fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        close(fd);
        unlink(temp.c_str());
        return WriteInPlace(*target, bytes, checked, inPlaceCopy);
    }
    if (exists && fchmod(fd, existing.st_mode & 07777) != 0) {
        error = errno;
        close(fd);
    } else if (!WriteAndClose(fd, bytes, true)) {
        error = errno;
    } else if (rename(temp.c_str(), target->c_str()) == 0) {
        // The new contents are in place whatever the sync gives: a folder that cannot
        // be synced (some file systems refuse) is left to the kernel's write-back.
        syncFolder(folder.c_str());
        return std::nullopt;
    } else {
        error = errno;
        // A folder with the sticky bit refuses the rename over a file it lets us write.
        if (error == EPERM || error == EACCES) {
            unlink(temp.c_str());
            return WriteInPlace(*target, bytes, checked, inPlaceCopy);
        }
    }
    unlink(temp.c_str());
    return Failure(error, kept);
}

int WriteNewFile(const fs::path& path, std::string_view bytes, bool privateFile) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    RemoveStaleTemps(folder);
    fs::path temp;
    const int fd = CreateTempFile(folder, privateFile ? OpenPrivateFile : OpenNewFile, temp);
    if (fd < 0) {
        return errno;
    }
    if (!WriteAndClose(fd, bytes, true)) {
        const int error = errno;
        unlink(temp.c_str());
        return error;
    }
    int error = 0;
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        // A file system without that rename: a hard link too takes only a free name.
        if (error == EINVAL) {
            error = link(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
        }
        unlink(temp.c_str());
    }
    if (error == 0) {
        SyncFolder(folder.c_str());
    }
    return error;
}

}  // namespace vx
