// A file written piece by piece takes its name only when committed: an earlier file
// of that name survives an abandoned or failed write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "base/StagedFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class StagedFileTest : public ::testing::Test {
  protected:
    std::set<std::string> Names() const { return folder.Names(); }

    test::TempFolder folder;
    const fs::path path = folder.Path() / "session.txt";
};

TEST_F(StagedFileTest, TheNameChangesOnlyAtCommitAndKeepsItsPermissionBits) {
    test::WriteBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        StagedFile abandoned(path);
        abandoned.Write("never");
    }
    EXPECT_EQ(Names(), std::set<std::string>{"session.txt"});

    StagedFile file(path);
    file.Write("new ");
    file.Write("contents");
    EXPECT_EQ(test::ReadBytes(path), "old");
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(file.Commit(), std::nullopt);
    EXPECT_EQ(test::ReadBytes(path), "new contents");
    EXPECT_EQ(Names(), std::set<std::string>{"session.txt"});
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(StagedFileTest, FailedWriteKeepsTheEarlierFile) {
    test::WriteBytes(path, "old");
    test::FileSizeLimit limit(16);
    StagedFile file(path);
    file.Write(std::string(100, 'x'));
    EXPECT_EQ(file.Failure(), "File too large");
    EXPECT_EQ(file.Commit(), "File too large");
    EXPECT_EQ(test::ReadBytes(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"session.txt"});
}

// A rename would replace the link or the FIFO itself; opening a FIFO would block.
TEST_F(StagedFileTest, OnlyARegularFileOrANewNameIsReplaced) {
    test::WriteBytes(folder.Path() / "target.txt", "target");
    fs::create_symlink("target.txt", folder.Path() / "link.txt");
    ASSERT_EQ(mkfifo((folder.Path() / "fifo.txt").c_str(), 0600), 0);
    fs::create_directory(folder.Path() / "folder");
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {folder.Path() / "link.txt", "it is not a regular file"},
        {folder.Path() / "fifo.txt", "it is not a regular file"},
        {folder.Path() / "folder", "it is not a regular file"},
        {folder.Path() / "missing" / "session.txt", "No such file or directory"},
    };
    const std::set<std::string> before = Names();
    for (const auto& [name, reason] : cases) {
        StagedFile file(name);
        file.Write("new");
        EXPECT_EQ(file.Failure(), reason) << name;
        EXPECT_EQ(file.Commit(), reason) << name;
    }
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(test::ReadBytes(folder.Path() / "target.txt"), "target");
}

}  // namespace
}  // namespace vx
