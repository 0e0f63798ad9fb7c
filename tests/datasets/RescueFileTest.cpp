#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "datasets/DataSetFileFormat.h"
#include "datasets/RescueFile.h"
#include "support/FixedFolders.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLines = {"Number\t[Date]", "1\t08.12.2026"};

// 8 December 2026, 14:03:27 in the process's time zone.
std::time_t Moment() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 8;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 27;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(RescueFileTest, NewFileEachTimeInAFolderMadeOnTheWay) {
    test::TempFolder temp;
    const std::vector<RescuePlace> places = {{temp.Path() / "per-user"}};
    const RescueOutcome first = WriteRescueFile(places, kLines, Moment());
    const RescueOutcome second = WriteRescueFile(places, kLines, Moment());
    ASSERT_TRUE(first.written);
    ASSERT_TRUE(second.written);
    EXPECT_EQ(first.file, temp.Path() / "per-user/rescue-2026-12-08-140327.txt");
    EXPECT_EQ(second.file, temp.Path() / "per-user/rescue-2026-12-08-140327-2.txt");
    EXPECT_EQ(test::ReadBytes(second.file), EncodeDataLines(kLines));
    EXPECT_EQ(
        RescueMessage(first, false),
        (FileMessage{"The data sets have also been saved to the rescue file " + first.file.string(),
                     "INFORMATION"}));
    // A link planted at the next name is left alone.
    fs::create_symlink(temp.Path() / "victim",
                       temp.Path() / "per-user/rescue-2026-12-08-140327-3.txt");
    EXPECT_EQ(WriteRescueFile(places, kLines, Moment()).file,
              temp.Path() / "per-user/rescue-2026-12-08-140327-4.txt");
    EXPECT_FALSE(fs::exists(temp.Path() / "victim"));
}

// The per-user folder, the working directory and the home folder in that order, each
// once; then the temporary folders, where names are private.
TEST(RescueFileTest, PlacesInOrderEachOnce) {
    test::FixedFolders folders;
    folders.applicationData = "/home/u/.config";
    folders.workingDirectory = "/home/u/";
    folders.home = "/home/u";
    folders.temporary = {"/run/user/1000", "/tmp"};
    EXPECT_EQ(RescuePlaces(folders),
              (std::vector<RescuePlace>{{"/home/u/.config/Kelvorn/SoftwareVX212", false},
                                        {"/home/u/", false},
                                        {"/run/user/1000", true},
                                        {"/tmp", true}}));
    folders.applicationData.reset();
    folders.workingDirectory.clear();
    folders.temporary = {"/tmp"};
    EXPECT_EQ(RescuePlaces(folders),
              (std::vector<RescuePlace>{{"/home/u", false}, {"/tmp", true}}));
}

// A place that refuses passes the rescue on to the next; a shared folder gets a name
// nobody can foresee, readable by the user alone. Where every place refuses, the
// message lists them and says whether the data sets are anywhere but in the window.
TEST(RescueFileTest, RefusedPlacesPassTheRescueOnAndAreNamed) {
    test::TempFolder temp;
    test::WriteBytes(temp.Path() / "file", "");  // a file where a folder should be
    const fs::path shared = temp.Path() / "shared";
    fs::create_directories(shared);
    const std::vector<RescuePlace> places = {{temp.Path() / "file"}, {shared, true}};

    const RescueOutcome rescued = WriteRescueFile(places, kLines, Moment());
    ASSERT_TRUE(rescued.written);
    EXPECT_EQ(rescued.file.parent_path(), shared);
    const std::string name = rescued.file.filename().string();
    EXPECT_TRUE(name.starts_with("vx212-rescue-2026-12-08-140327-")) << name;
    EXPECT_GE(name.size(), std::string("vx212-rescue-2026-12-08-140327-.txt").size() + 16);
    struct stat st {};
    ASSERT_EQ(stat(rescued.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(test::ReadBytes(rescued.file), EncodeDataLines(kLines));
    EXPECT_EQ(Names(shared), std::vector<std::string>{name});  // no temporary file left
    EXPECT_EQ(RescueMessage(rescued, false).text,
              "The data sets have also been saved to the rescue file " + rescued.file.string());

    const RescueOutcome refused =
        WriteRescueFile({places[0], {temp.Path() / "missing" / "x", true}}, kLines, Moment());
    EXPECT_FALSE(refused.written);
    const std::string listed = "(" + (temp.Path() / "file/rescue-2026-12-08-140327.txt").string() +
                               ": " + std::strerror(ENOTDIR) + "; " +
                               (temp.Path() / "missing/x").string();
    const FileMessage saved = RescueMessage(refused, true);
    EXPECT_EQ(saved.caption, "ERROR");
    EXPECT_TRUE(
        saved.text.starts_with("The data sets could not be written to a rescue file " + listed))
        << saved.text;
    const FileMessage unsaved = RescueMessage(refused, false);
    EXPECT_EQ(unsaved.caption, "ERROR");
    EXPECT_TRUE(unsaved.text.starts_with(
        "The data sets have not been saved: no rescue file could be written " + listed))
        << unsaved.text;
    EXPECT_TRUE(
        unsaved.text.ends_with("They are still in the window: save them with \"SAVE\" "
                               "to another place before the program is closed."));
}

TEST(RescueFileTest, NothingToRescueWritesNothing) {
    test::TempFolder temp;
    const RescueOutcome empty = WriteRescueFile({{temp.Path()}}, {"Number\t[Date]"}, Moment());
    EXPECT_FALSE(empty.written);
    EXPECT_EQ(RescueMessage(empty, false), FileMessage{});
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

// Data sets that came after the first rescue replace it; the same ones keep it.
TEST(RescueFileTest, UpdateReplacesTheRescueOnlyWhenTheDataSetsChanged) {
    test::TempFolder temp;
    const std::vector<RescuePlace> places = {{temp.Path()}};
    const RescueOutcome first = WriteRescueFile(places, kLines, Moment());
    const RescueOutcome same = UpdateRescueFile(first, places, kLines, Moment());
    EXPECT_EQ(same.file, first.file);
    std::vector<std::string> more = kLines;
    more.push_back("2\t08.12.2026");
    const RescueOutcome updated = UpdateRescueFile(first, places, more, Moment());
    ASSERT_TRUE(updated.written);
    EXPECT_EQ(test::ReadBytes(updated.file), EncodeDataLines(more));
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{updated.file.filename().string()});

    // No place takes the larger one: the earlier file is still what is on the disk.
    test::WriteBytes(temp.Path() / "blocked", "a file where a folder should be");
    const std::vector<RescuePlace> blocked = {{temp.Path() / "blocked"}};
    more.push_back("3\t08.12.2026");
    const RescueOutcome refused = UpdateRescueFile(updated, blocked, more, Moment());
    EXPECT_EQ(refused.file, updated.file);
    EXPECT_TRUE(refused.written);
    // A place that refused before is tried again, with the same data sets.
    const RescueOutcome none = WriteRescueFile(blocked, kLines, Moment());
    ASSERT_FALSE(none.written);
    const RescueOutcome retried = UpdateRescueFile(none, places, kLines, Moment());
    EXPECT_TRUE(retried.written);
}

}  // namespace
}  // namespace vx
