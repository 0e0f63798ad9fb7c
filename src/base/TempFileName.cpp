#include "base/TempFileName.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace vx {

namespace {

constexpr int kTempNameAttempts = 100;
constexpr std::string_view kSavePrefix = ".vx212-";
constexpr std::string_view kRecordingPrefix = ".vx212-rec-";
constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kHexDigits = 16;

}  // namespace

std::string RandomSuffix() {
    std::random_device random;
    std::uniform_int_distribution<uint64_t> bits;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits(random)));
    return text;
}

int CreateTempFile(const std::filesystem::path& folder, NewFileOpener openTemp,
                   std::filesystem::path& temp, TempKind kind) {
    const std::string_view prefix = kind == TempKind::Save ? kSavePrefix : kRecordingPrefix;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        temp = folder / (std::string(prefix) + RandomSuffix() + std::string(kSuffix));
        const int fd = openTemp(temp.c_str());
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool IsSaveTempName(std::string_view name) {
    return name.size() == kSavePrefix.size() + kHexDigits + kSuffix.size() &&
           name.starts_with(kSavePrefix) && name.ends_with(kSuffix) &&
           name.find_first_not_of("0123456789abcdef", kSavePrefix.size()) ==
               kSavePrefix.size() + kHexDigits;
}

}  // namespace vx
