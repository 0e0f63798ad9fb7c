#pragma once

#include <filesystem>
#include <string>

#include "base/FileReplace.h"

namespace vx {

// 64 random bits as 16 hexadecimal digits: part of a name another user cannot foresee.
std::string RandomSuffix();

// Creates a new file in `folder` under a hidden name with 64 random bits
// (".vx212-" + 16 hexadecimal digits + ".tmp"), which another user cannot guess and
// plant a link at. Its descriptor and, in `temp`, its name; -1 and errno when none
// can be made.
int CreateTempFile(const std::filesystem::path& folder, NewFileOpener openTemp,
                   std::filesystem::path& temp);

}  // namespace vx
