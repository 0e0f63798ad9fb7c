#include "datasets/SaveCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "datasets/RescueFile.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "save-copy-";
constexpr std::string_view kNoteSuffix = ".target";
constexpr std::string_view kNoteEnd = ".txt.target";

fs::path NoteOf(const fs::path& copy) {
    return copy.string() + std::string(kNoteSuffix);
}

// The bytes of a regular file, read without following a link or waiting on a FIFO;
// nullopt when it is anything else or cannot be read.
std::optional<std::string> RegularFileBytes(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> bytes;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.emplace();
        char block[65536];
        for (;;) {
            const ssize_t got = read(fd, block, sizeof block);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                bytes.reset();
                break;
            }
            bytes->append(block, static_cast<size_t>(got));
        }
    }
    close(fd);
    return bytes;
}

}  // namespace

SaveCopy::SaveCopy(fs::path folder, std::time_t when) : folder_(std::move(folder)), when_(when) {}

std::optional<std::string> SaveCopy::Keep(const fs::path& target, std::string_view bytes) {
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    const std::string stem = StampedName(kPrefix, when_);
    int error = EEXIST;
    for (int n = 1; n <= kNumberedNameAttempts && error == EEXIST; ++n) {
        const fs::path copy = folder_ / (NumberedName(stem, n) + ".txt");
        // The note first: a copy is never there without the name of its file.
        error = WriteNewFile(NoteOf(copy), target.string(), true);
        if (error != 0) {
            continue;
        }
        error = WriteNewFile(copy, bytes, true);
        if (error == 0) {
            copy_ = copy;
            return std::nullopt;
        }
        fs::remove(NoteOf(copy), ignored);
    }
    return "no copy of the data sets could be kept in " + folder_.string() + " meanwhile (" +
           std::strerror(error) + ")";
}

// The copy goes before its note: a crash between leaves a note alone, which is dropped.
void SaveCopy::Drop() {
    std::error_code ignored;
    fs::remove(copy_, ignored);
    fs::remove(NoteOf(copy_), ignored);
    copy_.clear();
}

std::vector<FileMessage> LeftSaveCopies(const fs::path& folder) {
    std::vector<fs::path> notes;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kPrefix) && name.ends_with(kNoteEnd) && entry.is_regular_file(error)) {
            notes.push_back(entry.path());
        }
    }
    std::sort(notes.begin(), notes.end());
    std::vector<FileMessage> messages;
    for (const fs::path& note : notes) {
        const fs::path copy = note.parent_path() / note.stem();
        const std::optional<std::string> kept = RegularFileBytes(copy);
        const std::string target = RegularFileBytes(note).value_or("");
        // Read only when the size matches: the file may be large and no data-set file.
        if (kept && fs::file_size(target, error) == kept->size() &&
            RegularFileBytes(target) == kept) {
            fs::remove(copy, error);
        } else if (kept) {
            messages.push_back({"A save to " + target +
                                    " was interrupted. The complete data sets it was writing "
                                    "are in " +
                                    copy.string(),
                                "WARNING"});
        }
        fs::remove(note, error);
    }
    return messages;
}

}  // namespace vx
