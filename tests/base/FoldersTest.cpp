#include "base/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/FixedFolders.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemFoldersTest, ApplicationDataFollowsTheXdgRule) {
    struct Case {
        const char* configHome;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    const Case cases[] = {
        {"/data/conf", "/home/op", "/data/conf"}, {nullptr, "/home/op", "/home/op/.config"},
        {"", "/home/op", "/home/op/.config"},     {"relative/conf", "/home/op", "/home/op/.config"},
        {nullptr, nullptr, std::nullopt},         {"", "", std::nullopt},
        {nullptr, "relative/home", std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(SystemFolders().ApplicationDataFolder(), c.expected)
            << (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(SystemFoldersTest, FoldersBuiltFromTheLookups) {
    ScopedVariable configHome("XDG_CONFIG_HOME", "/data/conf/");
    const SystemFolders folders;
    EXPECT_EQ(PerUserFolder(folders), "/data/conf/Kelvorn/SoftwareVX212");
    EXPECT_EQ(InstallFolder(folders)->string(),
              std::string(VX_PROGRAMS_FOLDER) + "/Kelvorn/SoftwareVX212");
    EXPECT_EQ(folders.WorkingDirectory(), std::filesystem::current_path().string());
}

TEST(SystemFoldersTest, DocumentsFolderIsTheUsersXdgDocumentsDirectory) {
    test::TempFolder temp;
    ScopedVariable configHome("XDG_CONFIG_HOME", temp.Path().c_str());
    ScopedVariable home("HOME", "/home/op");
    const auto documentsWith = [&](const std::string& dirs) {
        test::WriteBytes(temp.Path() / "user-dirs.dirs", dirs);
        return SystemFolders().DocumentsFolder();
    };
    EXPECT_EQ(documentsWith("# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"),
              "/home/op/Dokumente");
    EXPECT_EQ(documentsWith("XDG_DOCUMENTS_DIR=\"/srv/bench\"\n"), "/srv/bench");
    EXPECT_EQ(documentsWith("XDG_DOCUMENTS_DIR=\"$HOME/\"\n"), std::nullopt);  // none of its own
    EXPECT_EQ(documentsWith("XDG_DOCUMENTS_DIR=\"relative\"\n"), std::nullopt);
    std::filesystem::remove(temp.Path() / "user-dirs.dirs");
    EXPECT_EQ(SystemFolders().DocumentsFolder(), std::nullopt);
    EXPECT_EQ(SystemFolders().HomeFolder(), "/home/op");
}

// A menu entry starts the program in its install folder, where the user may not write.
TEST(FirstDialogFolderTest, WorkingDirectoryOnlyWhereTheUserCanSave) {
    test::TempFolder temp;
    const std::filesystem::path work = temp.Path() / "work";
    const std::filesystem::path documents = temp.Path() / "Documents";
    const std::filesystem::path home = temp.Path() / "home";
    const std::filesystem::path install = temp.Path() / "opt/Kelvorn/SoftwareVX212";
    for (const auto& folder : {work, documents, home, install}) {
        std::filesystem::create_directories(folder);
    }
    test::WriteBytes(temp.Path() / "a-file", "");
    struct Case {
        std::string working;
        std::optional<std::filesystem::path> documents;
        std::optional<std::filesystem::path> home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {work, documents, home, work},
        {install, documents, home, documents},
        {install.string() + "/", documents, home, documents},
        {temp.Path() / "a-file", documents, home, documents},  // no folder to write into
        {temp.Path() / "missing", documents, home, documents},
        {install, temp.Path() / "missing", home, home},
        {install, std::nullopt, home, home},
        {"", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        test::FixedFolders folders = test::FoldersUnder(temp.Path(), c.working);
        folders.documents = c.documents;
        folders.home = c.home;
        EXPECT_EQ(FirstDialogFolder(folders), c.expected) << c.working;
    }
}

}  // namespace
}  // namespace vx
