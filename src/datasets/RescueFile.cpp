#include "datasets/RescueFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/FileReplace.h"
#include "base/TempFileName.h"
#include "datasets/DataSetFileFormat.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

// Writes the rescue file into one place; the failure, naming the file, when it cannot.
std::optional<std::string> WriteAt(const RescuePlace& place, const std::string& stem,
                                   std::string_view bytes, fs::path& file) {
    // The per-user folder may not be there yet; a temporary folder is the system's.
    if (!place.shared) {
        std::error_code ignored;
        fs::create_directories(place.folder, ignored);
    }
    int error = EEXIST;
    for (int n = 1; n <= kNumberedNameAttempts && error == EEXIST; ++n) {
        const std::string name =
            place.shared ? "vx212-" + stem + "-" + RandomSuffix() : NumberedName(stem, n);
        file = place.folder / (name + ".txt");
        error = WriteNewFile(file, bytes, place.shared);
    }
    if (error == 0) {
        return std::nullopt;
    }
    return file.string() + ": " + std::strerror(error);
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        joined += (joined.empty() ? "" : "; ") + text;
    }
    return joined;
}

}  // namespace

std::vector<RescuePlace> RescuePlaces(const Folders& folders) {
    std::vector<RescuePlace> places;
    const auto add = [&](const std::optional<fs::path>& folder, bool shared) {
        if (!folder || folder->empty()) {
            return;
        }
        for (const RescuePlace& place : places) {
            if (SameFolder(place.folder, *folder)) {
                return;
            }
        }
        places.push_back({*folder, shared});
    };
    add(PerUserFolder(folders), false);
    add(fs::path(folders.WorkingDirectory()), false);
    add(folders.HomeFolder(), false);
    for (const fs::path& temporary : folders.TemporaryFolders()) {
        add(temporary, true);
    }
    return places;
}

std::string StampedName(std::string_view prefix, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return fmt::format("{}{:04}-{:02}-{:02}-{:02}{:02}{:02}", prefix, local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string NumberedName(const std::string& stem, int n) {
    return n == 1 ? stem : stem + "-" + std::to_string(n);
}

RescueOutcome WriteRescueFile(const std::vector<RescuePlace>& places,
                              const std::vector<std::string>& lines, std::time_t when) {
    RescueOutcome outcome;
    outcome.lines = lines;
    if (lines.size() < 2) {
        return outcome;
    }
    const std::string stem = StampedName("rescue-", when);
    const std::string bytes = EncodeDataLines(lines);
    for (const RescuePlace& place : places) {
        auto failure = WriteAt(place, stem, bytes, outcome.file);
        if (!failure) {
            outcome.written = true;
            return outcome;
        }
        outcome.failures.push_back(std::move(*failure));
    }
    outcome.file.clear();
    return outcome;
}

RescueOutcome UpdateRescueFile(RescueOutcome earlier, const std::vector<RescuePlace>& places,
                               const std::vector<std::string>& lines, std::time_t when) {
    if (earlier.written && earlier.lines == lines) {
        return earlier;
    }
    // A place that refused before may take it now (a disk freed meanwhile).
    RescueOutcome now = WriteRescueFile(places, lines, when);
    if (!now.written && earlier.written) {
        return earlier;  // fewer data sets, but on the disk
    }
    if (now.written && earlier.written) {
        std::error_code ignored;
        fs::remove(earlier.file, ignored);
    }
    return now;
}

FileMessage RescueMessage(const RescueOutcome& rescue, bool savedByUser) {
    if (rescue.lines.size() < 2) {
        return {};
    }
    if (rescue.written) {
        return {"The data sets have also been saved to the rescue file " + rescue.file.string(),
                "INFORMATION"};
    }
    const std::string refused = "(" + Joined(rescue.failures) + ")";
    if (savedByUser) {
        return {"The data sets could not be written to a rescue file " + refused + ".", "ERROR"};
    }
    return {"The data sets have not been saved: no rescue file could be written " + refused +
                ". They are still in the window: save them with \"SAVE\" to another place "
                "before the program is closed.",
            "ERROR"};
}

}  // namespace vx
