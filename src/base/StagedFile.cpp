#include "base/StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/FileReplace.h"
#include "base/TempFileName.h"

namespace vx {

StagedFile::StagedFile(const std::string& path) : path_(path) {
    struct stat existing {};
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A rename would replace a link or a FIFO itself, not what it leads to.
        Fail("it is not a regular file");
        return;
    }
    if (exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(std::strerror(errno));
        return;
    }
    const std::filesystem::path folder =
        path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    fd_ = CreateTempFile(folder, OpenNewFile, temp_, TempKind::Recording);
    if (fd_ < 0) {
        Fail(std::strerror(errno));
        return;
    }
    if (exists && fchmod(fd_, existing.st_mode & 07777) != 0) {
        Fail(std::strerror(errno));
    }
}

StagedFile::~StagedFile() {
    Abandon();
}

void StagedFile::Fail(std::string why) {
    if (!failure_) {
        failure_ = std::move(why);
    }
    Abandon();
}

void StagedFile::Abandon() {
    if (fd_ >= 0) {
        close(fd_);
        unlink(temp_.c_str());
        fd_ = -1;
    }
}

void StagedFile::Write(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            Fail(std::strerror(errno));
        } else if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
        }
    }
}

std::optional<std::string> StagedFile::Commit() {
    if (fd_ < 0) {
        return failure_ ? failure_ : "it was given up or committed before";
    }
    // close can report a late write error of its own.
    const bool synced = fsync(fd_) == 0;
    int error = errno;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        unlink(temp_.c_str());
        failure_ = std::strerror(synced ? errno : error);
        return failure_;
    }
    if (rename(temp_.c_str(), path_.c_str()) != 0) {
        failure_ = std::strerror(errno);
        unlink(temp_.c_str());
        return failure_;
    }
    // The contents are in place whatever the sync gives: a folder that cannot be
    // synced is left to the kernel's write-back.
    SyncFolder(temp_.parent_path().c_str());
    return std::nullopt;
}

}  // namespace vx
