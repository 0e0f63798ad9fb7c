// Saves written in place, stopped by a kill at chosen points: the file is the old one,
// the complete new one, or the start-up names a complete copy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/FileReplace.h"
#include "datasets/DataSetFileSave.h"
#include "datasets/SaveCopy.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kColleague = 65533;

enum class Stop { Never, CopyKept, Written, Synced };

// The per-user folder's copy, with a kill at one step of the write in place.
class StoppingCopy final : public InPlaceCopy {
  public:
    StoppingCopy(fs::path folder, Stop stop) : copy_(std::move(folder), 0), stop_(stop) {}
    std::optional<std::string> Keep(const fs::path& target, std::string_view bytes) override {
        auto refused = copy_.Keep(target, bytes);
        StopAt(Stop::CopyKept);
        return refused;
    }
    void Written() override { StopAt(Stop::Written); }
    void Drop() override {
        StopAt(Stop::Synced);
        copy_.Drop();
    }

  private:
    void StopAt(Stop step) const {
        if (step == stop_) {
            raise(SIGKILL);
        }
    }
    SaveCopy copy_;
    Stop stop_;
};

std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

// Another user's file, or the user's own where no temporary file can be made, is
// written in place; the new contents are shorter, so a cut that never came shows.
TEST(SaveCopyTest, KillAtAnyStepLeavesOldNewOrANamedCompleteCopy) {
    const std::string old(300000, 'o');
    const std::string bytes(200000, 'n');
    const NewFileOpener refused = [](const char*) {
        errno = EACCES;
        return -1;
    };
    for (const bool colleagues : {true, false}) {
        for (const Stop stop : {Stop::Never, Stop::CopyKept, Stop::Written, Stop::Synced}) {
            SCOPED_TRACE(std::to_string(colleagues) + " " + std::to_string(static_cast<int>(stop)));
            test::TempFolder temp;
            const fs::path file = temp.Path() / "shared/run.txt";
            const fs::path copies = temp.Path() / "per-user";
            test::WriteBytes(file, old);
            if (colleagues) {
                ASSERT_EQ(chown(file.c_str(), kColleague, kColleague), 0);
            }
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                StoppingCopy copy(copies, stop);
                const auto failure = ReplaceFileContents(
                    file.string(), bytes, colleagues ? OpenNewFile : refused, SyncFolder, &copy);
                _exit(failure ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (stop == Stop::Never) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            } else {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            }

            const std::string now = test::ReadBytes(file);
            const std::vector<FileMessage> named = LeftSaveCopies(copies);
            const std::vector<fs::path> left = Files(copies);
            switch (stop) {
                case Stop::CopyKept:
                case Stop::Written:
                    // The old file, or the new bytes over its start with its tail still
                    // there: the copy holds the new contents and the start-up says so.
                    EXPECT_EQ(now == old, stop == Stop::CopyKept);
                    EXPECT_EQ(now.substr(0, bytes.size()) == bytes, stop == Stop::Written);
                    ASSERT_EQ(left.size(), 1u);
                    EXPECT_EQ(test::ReadBytes(left[0]), bytes);
                    EXPECT_EQ(named, (std::vector<FileMessage>{
                                         {"A save to " + file.string() +
                                              " was interrupted. The complete data sets it was "
                                              "writing are in " +
                                              left[0].string(),
                                          "WARNING"}}));
                    // Said once; the copy stays where the message said.
                    EXPECT_TRUE(LeftSaveCopies(copies).empty());
                    EXPECT_EQ(Files(copies), left);
                    break;
                case Stop::Never:
                case Stop::Synced:
                    // The save got to its end: a copy left behind goes without a word.
                    EXPECT_EQ(now, bytes);
                    EXPECT_TRUE(named.empty());
                    EXPECT_TRUE(left.empty());
                    break;
            }
            EXPECT_EQ(Files(file.parent_path()), std::vector<fs::path>{file});
        }
    }
}

// Without room for the copy the file is not touched, and the message says why.
TEST(SaveCopyTest, NoPlaceForTheCopyRefusesTheWriteInPlace) {
    test::TempFolder temp;
    const fs::path file = temp.Path() / "run.txt";
    test::WriteBytes(file, "a colleague's data sets");
    ASSERT_EQ(chown(file.c_str(), kColleague, kColleague), 0);
    const fs::path blocked = temp.Path() / "not-a-folder";
    test::WriteBytes(blocked, "");
    EXPECT_EQ(SaveDataLines(file.string(), {"Number", "1"}, blocked),
              (FileMessage{"The file " + file.string() +
                               " could not be written: no copy of the data sets could be kept in " +
                               blocked.string() + " meanwhile (" + std::strerror(ENOTDIR) +
                               "). The old file is unchanged.",
                           "Error"}));
    EXPECT_EQ(test::ReadBytes(file), "a colleague's data sets");
}

TEST(SaveCopyTest, NoteWithoutItsCopyGoesWithoutAWord) {
    test::TempFolder temp;
    test::WriteBytes(temp.Path() / "save-copy-2026-12-08-140327.txt.target", "/data/run.txt");
    test::WriteBytes(temp.Path() / "rescue-2026-12-08-140327.txt", "kept");
    EXPECT_TRUE(LeftSaveCopies(temp.Path()).empty());
    EXPECT_EQ(Files(temp.Path()),
              std::vector<fs::path>{temp.Path() / "rescue-2026-12-08-140327.txt"});
}

}  // namespace
}  // namespace vx
