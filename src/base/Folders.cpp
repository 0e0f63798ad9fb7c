#include "base/Folders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace vx {

namespace {

const std::filesystem::path kCompanyFolder = "Kelvorn";
const std::filesystem::path kProductFolder = "SoftwareVX212";

std::optional<std::filesystem::path> AbsolutePathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace

// The XDG rule: a relative or empty $XDG_CONFIG_HOME is ignored. Without it and
// without an absolute $HOME there is no application-data folder: a relative one
// would put the settings wherever the program happens to be started.
std::optional<std::filesystem::path> SystemFolders::ApplicationDataFolder() const {
    if (auto configHome = AbsolutePathFromEnvironment("XDG_CONFIG_HOME")) {
        return configHome;
    }
    if (auto home = AbsolutePathFromEnvironment("HOME")) {
        return *home / ".config";
    }
    return std::nullopt;
}

// user-dirs.dirs holds shell assignments such as XDG_DOCUMENTS_DIR="$HOME/Documents":
// a path that is absolute or starts with $HOME/. A documents folder that is the home
// folder itself means the user has none.
std::optional<std::filesystem::path> SystemFolders::DocumentsFolder() const {
    const auto config = ApplicationDataFolder();
    const auto home = HomeFolder();
    if (!config || !home) {
        return std::nullopt;
    }
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    std::ifstream dirs(*config / "user-dirs.dirs");
    std::optional<std::filesystem::path> documents;
    for (std::string line; std::getline(dirs, line);) {
        if (!line.starts_with(kKey) || !line.ends_with('"')) {
            continue;
        }
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.starts_with("$HOME/")) {
            documents = *home / value.substr(6);
        } else if (value.starts_with('/')) {
            documents = value;
        }
    }
    if (!documents || SameFolder(*documents, *home)) {
        return std::nullopt;
    }
    return documents;
}

std::optional<std::filesystem::path> SystemFolders::HomeFolder() const {
    return AbsolutePathFromEnvironment("HOME");
}

std::vector<std::filesystem::path> SystemFolders::TemporaryFolders() const {
    std::vector<std::filesystem::path> folders;
    if (auto runtime = AbsolutePathFromEnvironment("XDG_RUNTIME_DIR")) {
        folders.push_back(*runtime);
    }
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    folders.push_back(error ? std::filesystem::path("/tmp") : temporary);
    return folders;
}

std::optional<std::filesystem::path> SystemFolders::ProgramsFolder() const {
    return std::filesystem::path(VX_PROGRAMS_FOLDER);
}

std::string SystemFolders::WorkingDirectory() const {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    return (a / "").lexically_normal() == (b / "").lexically_normal();
}

std::optional<std::filesystem::path> PerUserFolder(const Folders& folders) {
    const auto appData = folders.ApplicationDataFolder();
    if (!appData) {
        return std::nullopt;
    }
    return *appData / kCompanyFolder / kProductFolder;
}

std::optional<std::filesystem::path> PerUserFolder(const Folders& folders, MessageSink& messages) {
    auto perUser = PerUserFolder(folders);
    if (!perUser) {
        messages.Show("Path to AppData not found", "Error");
    }
    return perUser;
}

std::optional<std::filesystem::path> InstallFolder(const Folders& folders) {
    const auto programs = folders.ProgramsFolder();
    if (!programs) {
        return std::nullopt;
    }
    return *programs / kCompanyFolder / kProductFolder;
}

namespace {

bool IsWritableFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK) == 0;
}

bool IsFolder(const std::optional<std::filesystem::path>& folder) {
    std::error_code error;
    return folder && std::filesystem::is_directory(*folder, error);
}

}  // namespace

std::filesystem::path FirstDialogFolder(const Folders& folders) {
    std::filesystem::path working = folders.WorkingDirectory();
    const auto install = InstallFolder(folders);
    std::error_code error;
    if (!working.empty() && IsWritableFolder(working) &&
        !(install && std::filesystem::equivalent(working, *install, error))) {
        return working;
    }
    if (const auto documents = folders.DocumentsFolder(); IsFolder(documents)) {
        return *documents;
    }
    if (const auto home = folders.HomeFolder(); IsFolder(home)) {
        return *home;
    }
    return {};
}

}  // namespace vx
