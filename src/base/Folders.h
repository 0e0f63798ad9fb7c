#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/MessageSink.h"

namespace vx {

// The platform folders the settings depend on; tests put temporary folders in.
class Folders {
  public:
    virtual ~Folders() = default;
    // The user's application-data folder; nullopt when none can be found.
    virtual std::optional<std::filesystem::path> ApplicationDataFolder() const = 0;
    // The folder under which programs are installed; nullopt when none can be found.
    virtual std::optional<std::filesystem::path> ProgramsFolder() const = 0;
    // The current working directory, as the platform reports it.
    virtual std::string WorkingDirectory() const = 0;
    // The user's documents folder; nullopt when the user has none of its own.
    virtual std::optional<std::filesystem::path> DocumentsFolder() const = 0;
    // The user's home folder; nullopt when none can be found.
    virtual std::optional<std::filesystem::path> HomeFolder() const = 0;
    // Folders for short-lived files, which other users may share; the last resort of a
    // rescue file.
    virtual std::vector<std::filesystem::path> TemporaryFolders() const = 0;
};

// The folders of this system: $XDG_CONFIG_HOME (or ~/.config), the programs folder
// chosen at build time, the process's working directory, XDG_DOCUMENTS_DIR of the
// user's user-dirs.dirs, $HOME, and $XDG_RUNTIME_DIR followed by the system's
// temporary folder ($TMPDIR or /tmp).
class SystemFolders final : public Folders {
  public:
    std::optional<std::filesystem::path> ApplicationDataFolder() const override;
    std::optional<std::filesystem::path> ProgramsFolder() const override;
    std::string WorkingDirectory() const override;
    std::optional<std::filesystem::path> DocumentsFolder() const override;
    std::optional<std::filesystem::path> HomeFolder() const override;
    std::vector<std::filesystem::path> TemporaryFolders() const override;
};

inline constexpr const char* kSettingsFileName = "418config.ini";
inline constexpr const char* kLanguageFileName = "418config.lng";

// The same folder written two ways ("/home/op" and "/home/op/./").
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// application data + Kelvorn/SoftwareVX212: holds both files in normal operation.
std::optional<std::filesystem::path> PerUserFolder(const Folders& folders);
// The same, but when there is none it says "Path to AppData not found" first.
std::optional<std::filesystem::path> PerUserFolder(const Folders& folders, MessageSink& messages);
// programs folder + Kelvorn/SoftwareVX212: holds the delivered copies of both files.
std::optional<std::filesystem::path> InstallFolder(const Folders& folders);
// Where a file dialog opens before the user has chosen a name in it: the working
// directory when the user may write there and it is not the install folder (a menu
// entry starts the program there), else the documents folder, else the home folder;
// empty when there is none of them.
std::filesystem::path FirstDialogFolder(const Folders& folders);

}  // namespace vx
