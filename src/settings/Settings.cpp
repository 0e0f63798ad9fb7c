#include "settings/Settings.h"

#include <system_error>

#include "base/ProgramError.h"
#include "settings/SettingsKeys.h"

namespace vx {

namespace {

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return;
    }
    // The application-data folder itself may not exist yet on a fresh account
    // (~/.config is made by the first program that needs it), so it is made too.
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        throw ProgramError("Cannot create " + folder.string());
    }
}

}  // namespace

bool PrepareSettingsFolder(const Folders& folders, MessageSink& messages) {
    const auto perUser = PerUserFolder(folders, messages);
    if (!perUser) {
        return false;
    }
    EnsureFolder(perUser->parent_path());
    std::error_code error;
    if (std::filesystem::is_directory(*perUser, error)) {
        return true;
    }
    EnsureFolder(*perUser);
    // Only a newly made folder gets the delivered files, so that files the user has
    // deleted since do not come back.
    if (const auto install = InstallFolder(folders)) {
        for (const char* name : {kSettingsFileName, kLanguageFileName}) {
            std::filesystem::copy_file(*install / name, *perUser / name,
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
    }
    return true;
}

void LoadSettings(Settings& settings, const Folders& folders, MessageSink& messages,
                  LocaleFormat localeFormat) {
    settings.localeFormat = std::move(localeFormat);
    // Exact, case-sensitive texts: any other spelling of the install folder counts
    // as another working directory.
    const auto install = InstallFolder(folders);
    if (!install || folders.WorkingDirectory() != install->string()) {
        settings.configInWorkingDir = true;
    }
    std::optional<IniFile> file;
    if (const auto path = SettingsFilePath(settings, folders, messages)) {
        file = IniFile::Load(*path);
    }
    // A file that cannot be found or read gives every default.
    ReadSettings(settings, file.value_or(IniFile()));
}

std::optional<std::filesystem::path> SettingsFilePath(const Settings& settings,
                                                      const Folders& folders,
                                                      MessageSink& messages) {
    if (settings.configInWorkingDir) {
        return std::filesystem::path(folders.WorkingDirectory()) / kSettingsFileName;
    }
    const auto perUser = PerUserFolder(folders, messages);
    if (!perUser) {
        return std::nullopt;
    }
    return *perUser / kSettingsFileName;
}

bool WriteSettings(const Settings& settings, const Folders& folders, MessageSink& messages,
                   std::initializer_list<SettingsMember> members) {
    const auto path = SettingsFilePath(settings, folders, messages);
    if (!path) {
        return false;
    }
    // Writing back a file that could not be read would lose every other setting.
    std::string whyNot;
    std::optional<IniFile> file = IniFile::Load(*path, &whyNot);
    if (!file) {
        throw ProgramError("Cannot open file " + path->string() + ": " + whyNot);
    }
    WriteSettingsKeys(*file, settings, members);
    file->UpdateFile();
    return true;
}

}  // namespace vx
