#include "base/TempFileName.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace vx {

namespace {

constexpr int kTempNameAttempts = 100;

}  // namespace

std::string RandomSuffix() {
    std::random_device random;
    std::uniform_int_distribution<uint64_t> bits;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits(random)));
    return text;
}

int CreateTempFile(const std::filesystem::path& folder, NewFileOpener openTemp,
                   std::filesystem::path& temp) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        temp = folder / (".vx212-" + RandomSuffix() + ".tmp");
        const int fd = openTemp(temp.c_str());
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace vx
