#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Folders.h"
#include "datasets/FileMessage.h"

namespace vx {

// A folder a rescue file may go to. In a shared one (a temporary folder) the file
// gets a name nobody can foresee and is the user's alone (mode 0600).
struct RescuePlace {
    std::filesystem::path folder;
    bool shared = false;
    bool operator==(const RescuePlace&) const = default;
};

// Where a rescue file goes, best first: the per-user folder, the working directory,
// the home folder, then the temporary folders; each folder once.
std::vector<RescuePlace> RescuePlaces(const Folders& folders);

// Where the data sets went when a data error or a lost connection forced a save: the
// rescue file, written before the user is asked for a file.
struct RescueOutcome {
    std::filesystem::path file;         // the rescue file, when one was written
    std::vector<std::string> lines;     // the lines it was written for
    std::vector<std::string> failures;  // each place that refused it: the file and why
    bool written = false;
};

// A file name for a moment of the computer's clock: prefix + "YYYY-MM-DD-HHMMSS".
std::string StampedName(std::string_view prefix, std::time_t when);
// The n-th name tried for a stamped file whose name may be taken (n from 1 to
// kNumberedNameAttempts): the stem, then stem + "-2", "-3"...
std::string NumberedName(const std::string& stem, int n);
inline constexpr int kNumberedNameAttempts = 100;

// Writes the lines that BuildDataLines made, in the data-set file format, to a new
// rescue file "rescue-YYYY-MM-DD-HHMMSS.txt" in the first place that takes it (made
// when missing); a name already taken gets "-2", "-3"... before its extension.
// Lines without a data line write nothing: written stays false.
RescueOutcome WriteRescueFile(const std::vector<RescuePlace>& places,
                              const std::vector<std::string>& lines, std::time_t when);

// The rescue of `lines`: `earlier` when it holds them already, else a new rescue file,
// which replaces the earlier one.
RescueOutcome UpdateRescueFile(RescueOutcome earlier, const std::vector<RescuePlace>& places,
                               const std::vector<std::string>& lines, std::time_t when);

// The message after a forced save: the rescue file, or the places that refused one and,
// when the user's file did not take the data sets either, that they are only in the
// window now. Empty when there was nothing to rescue.
FileMessage RescueMessage(const RescueOutcome& rescue, bool savedByUser);

}  // namespace vx
