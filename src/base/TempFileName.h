#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/FileReplace.h"

namespace vx {

// 64 random bits as 16 hexadecimal digits: part of a name another user cannot foresee.
std::string RandomSuffix();

// What a temporary file is for. A save's lasts as long as a write; a recording's as
// long as a session, which may stay silent for minutes.
enum class TempKind { Save, Recording };

// Creates a new file in `folder` under a hidden name with 64 random bits
// (".vx212-" + 16 hexadecimal digits + ".tmp", a recording's ".vx212-rec-…"), which
// another user cannot guess and plant a link at. Its descriptor and, in `temp`, its
// name; -1 and errno when none can be made.
int CreateTempFile(const std::filesystem::path& folder, NewFileOpener openTemp,
                   std::filesystem::path& temp, TempKind kind = TempKind::Save);

// Whether `name` is one that CreateTempFile gives a save's temporary file.
bool IsSaveTempName(std::string_view name);

}  // namespace vx
