/*
 * Checks which paths InitFileNames forms, what it copies into a player's folders on the first and
 * on a later start, and where the program folder is looked for. The fixture lays out a shipped
 * program folder and an account without folders inside one temporary folder, and its tests run
 * InitFileNames on that and then look at the filled FILE_NAMES and at the disk. Calling it twice
 * with a fresh FILE_NAMES plays two starts, since only the disk carries anything from one to the
 * other. The plain tests call CopyIfMissing, EnsureBackslash and ProgramFolderBeside directly.
 */
#include "file_test_support.h"
#include "game/file_names.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quorl;
using quorl::test::ReadText;
using quorl::test::TTempDir;
using quorl::test::WriteText;
namespace fs = std::filesystem;

namespace {

// A program folder as the build stages it, and a player whose account has no folders yet.
class FileNamesTest : public ::testing::Test {
protected:
    TTempDir dir;
    TPlatformFolders folders;

    void SetUp() override {
        folders.program = dir / "share/quorl";
        folders.documents = dir / "home/Documents"; // does not exist, nor does its parent
        folders.pictures = "";
        folders.localData = dir / "home/.local/share";
        folders.temp = dir / "tmp";
        const std::string p = folders.program + "/";
        WriteText(p + "quorl.ini", "[shipped]\n");
        WriteText(p + "autosaved.sv1", "shipped autosave");
        // The list mixes both line ends, an empty line and a path that leaves the folder. c.qrl is
        // shipped but not listed here, so the tests can tell what this list brings from what the
        // first run adds.
        WriteText(p + "jigsaws/distjiglist.txt", "a.qrl\r\nb.qrl\n\n../outside.qrl\n");
        for (const char* name : {"a.qrl", "b.qrl", "c.qrl", "outside.qrl", "x.sv1", "z.txt"})
            WriteText(p + "jigsaws/" + name, std::string("shipped ") + name);
        // c stands in this list only, and without its extension; c.qrl is expected at the player's
        // after the first run but not again after the second.
        WriteText(p + "thumb/jiglist.txt", "c\n");
    }

    // Spelled out by hand instead of taken from a FILE_NAMES, so a wrongly formed folder shows up
    // as a missing file.
    std::string Player(const std::string& name) const {
        return dir / ("home/Documents/Vantor/Quorl Jigsaw Zubrina/" + name);
    }
};

} // namespace

TEST_F(FileNamesTest, NamesAreFormedFromThePlatformFolders) {
    FILE_NAMES fn;
    InitFileNames(fn, folders);
    const std::string product = folders.documents + "/Vantor/Quorl Jigsaw Zubrina/";
    const std::string data = folders.localData + "/Quorl Jigsaw Zubrina/";
    EXPECT_EQ(fn.sProgramDir, folders.program + "/");
    EXPECT_EQ(fn.sPicturesDir, folders.program + "/"); // no pictures folder
    EXPECT_EQ(fn.sTempDir, folders.temp + "/");
    EXPECT_EQ(fn.sPlayerJigDir, product + "Jigsaws/");
    EXPECT_EQ(fn.sSolveDir, product + "Saved Games/");
    EXPECT_EQ(fn.sAutoSaveFile, product + "Saved Games/autosaved.sv1");
    EXPECT_EQ(fn.sTempSaveFile, product + "Saved Games/quorl.svt");
    EXPECT_EQ(fn.sIniFile, data + "quorl.ini");
    EXPECT_EQ(fn.sTempPicFile, data + "~ajtemp.bmp");
    EXPECT_EQ(fn.sShippedJigDir, folders.program + "/jigsaws/");
    EXPECT_EQ(fn.sThumbDir, folders.program + "/thumb/");
    EXPECT_EQ(fn.sReportFile, folders.documents + "/quorl-report.txt");
    EXPECT_EQ(fn.sJigExt, ".qrl");
    EXPECT_EQ(fn.sSolveExt, ".sv1");
    // The whole missing chain was made, so the player has somewhere to keep jigsaws.
    EXPECT_TRUE(fs::is_directory(fn.sPlayerJigDir));
    EXPECT_TRUE(fs::is_directory(fn.sSolveDir));
    EXPECT_TRUE(fs::is_directory(fn.sDataDir));

    // This folder already ends in a separator and must not get a second one. The repeated call
    // must also replace the fallback to the program folder left in fn.
    folders.pictures = dir / "home/Pictures/";
    InitFileNames(fn, folders);
    EXPECT_EQ(fn.sPicturesDir, folders.pictures);
}

TEST_F(FileNamesTest, FirstRunCopiesEverythingLaterRunsOnlyTheShippedList) {
    FILE_NAMES first;
    InitFileNames(first, folders);
    EXPECT_TRUE(first.bFirstRun);
    EXPECT_EQ(ReadText(first.sIniFile), "[shipped]\n");
    EXPECT_EQ(ReadText(first.sAutoSaveFile), "shipped autosave");
    for (const char* name : {"a.qrl", "b.qrl", "c.qrl"})
        EXPECT_TRUE(fs::exists(Player("Jigsaws/") + name)) << name;
    // x.sv1 is shipped among the jigsaws but belongs with the saved games; z.txt from the same
    // folder must not follow it there.
    EXPECT_TRUE(fs::exists(Player("Saved Games/x.sv1")));
    EXPECT_FALSE(fs::exists(Player("Saved Games/z.txt")));
    // A list line that is a path never reaches outside the player's folder.
    EXPECT_FALSE(fs::exists(Player("outside.qrl")));
    // The shipped jigsaws folder does hold an outside.qrl, so this also catches a copy that merely
    // strips the path from the list line.
    EXPECT_FALSE(fs::exists(Player("Jigsaws/outside.qrl")));
    // Letter case is ignored, but the whole name has to match: a.qr is only the beginning of a
    // listed name.
    EXPECT_TRUE(IsShippedJigsaw(first, "A.QRL"));
    EXPECT_FALSE(IsShippedJigsaw(first, "c.qrl"));
    EXPECT_FALSE(IsShippedJigsaw(first, "a.qr"));

    // The player deletes and changes things; the shipped copy of b becomes newer.
    fs::remove(Player("Jigsaws/a.qrl"));
    fs::remove(Player("Jigsaws/c.qrl"));
    fs::remove(Player("Saved Games/x.sv1"));
    fs::remove(Player("Saved Games/autosaved.sv1"));
    WriteText(Player("Jigsaws/b.qrl"), "mine");
    // The hour makes the shipped b.qrl clearly newer, so a copy that went by age would replace the
    // player's file and fail the check below.
    fs::last_write_time(folders.program + "/jigsaws/b.qrl",
                        fs::last_write_time(Player("Jigsaws/b.qrl")) + std::chrono::hours(1));

    FILE_NAMES second;
    InitFileNames(second, folders);
    EXPECT_FALSE(second.bFirstRun);
    EXPECT_EQ(ReadText(Player("Jigsaws/a.qrl")), "shipped a.qrl"); // shipped list: back again
    EXPECT_EQ(ReadText(Player("Jigsaws/b.qrl")), "mine");          // never overwritten
    EXPECT_FALSE(fs::exists(Player("Jigsaws/c.qrl")));             // first run only
    EXPECT_FALSE(fs::exists(Player("Saved Games/x.sv1")));
    EXPECT_FALSE(fs::exists(Player("Saved Games/autosaved.sv1")));
}

// Without the two lists the start still goes through, and a.qrl stays uncopied although it is
// still in the shipped folder.
TEST_F(FileNamesTest, MissingListsCopyNothing) {
    fs::remove(folders.program + "/jigsaws/distjiglist.txt");
    fs::remove(folders.program + "/thumb/jiglist.txt");
    FILE_NAMES fn;
    InitFileNames(fn, folders);
    EXPECT_TRUE(fn.aShippedList.empty());
    EXPECT_TRUE(fn.aThumbList.empty());
    EXPECT_FALSE(fs::exists(Player("Jigsaws/a.qrl")));
}

TEST_F(FileNamesTest, DoneDeletesTheTemporaryPictureAndTheLists) {
    FILE_NAMES fn;
    InitFileNames(fn, folders);
    WriteText(fn.sTempPicFile, "extracted");
    // Needed first: if the list had been empty from the start, finding it empty after
    // DoneFileNames would prove nothing.
    ASSERT_FALSE(fn.aShippedList.empty());
    DoneFileNames(fn);
    EXPECT_FALSE(fs::exists(fn.sTempPicFile));
    EXPECT_TRUE(fn.aShippedList.empty());
    EXPECT_TRUE(fn.aThumbList.empty());
}

// A target that exists or a source that is missing gives false and leaves the target side as it
// was. With true as the last argument the source is gone after the copy.
TEST(FileNames, CopyIfMissing) {
    TTempDir dir;
    WriteText(dir / "src", "new");
    WriteText(dir / "old", "old");
    EXPECT_FALSE(CopyIfMissing(dir / "src", dir / "old", false));
    EXPECT_EQ(ReadText(dir / "old"), "old");
    EXPECT_FALSE(CopyIfMissing(dir / "missing", dir / "t", false));
    EXPECT_FALSE(fs::exists(dir / "t"));
    EXPECT_TRUE(CopyIfMissing(dir / "src", dir / "t", true));
    EXPECT_EQ(ReadText(dir / "t"), "new");
    EXPECT_FALSE(fs::exists(dir / "src"));
}

// The separator is '/', whatever the name says. An empty path stays empty, because a lone
// separator would turn it into the root folder.
TEST(FileNames, EnsureBackslashAddsOneSeparator) {
    EXPECT_EQ(EnsureBackslash(""), "");
    EXPECT_EQ(EnsureBackslash("/a"), "/a/");
    EXPECT_EQ(EnsureBackslash("/a/"), "/a/");
}

// The game and quorl-tool find the shipped data the same way: beside their bin folder, or in
// the games layout of a distribution package (/usr/games with /usr/share/games/quorl).
TEST(ProgramFolder, LiesBesideTheBinFolder) {
    EXPECT_EQ(ProgramFolderBeside("/opt/quorl/bin"), "/opt/quorl/share/quorl");
    EXPECT_EQ(ProgramFolderBeside("/work/build/bin/"), "/work/build/share/quorl");
    EXPECT_TRUE(RunningProgramFolder().ends_with("share/quorl"));
}

// The answer depends on which folders exist at the moment of the call, so the test creates them
// step by step and asks again after each step.
TEST(ProgramFolder, FindsTheGamesLayoutWhenOnlyThatExists) {
    const TTempDir dir;
    const std::string usr = dir / "usr";
    fs::create_directories(usr + "/games");
    fs::create_directories(usr + "/share/games/quorl");
    EXPECT_EQ(ProgramFolderBeside(usr + "/games"), usr + "/share/games/quorl");
    EXPECT_EQ(ProgramFolderBeside(usr + "/games/"), usr + "/share/games/quorl");
    // A plain share/quorl beside the programs wins: that is the build tree or a cmake prefix.
    fs::create_directories(usr + "/share/quorl");
    EXPECT_EQ(ProgramFolderBeside(usr + "/games"), usr + "/share/quorl");
    // A file of that name is no data folder.
    const std::string opt = dir / "opt";
    fs::create_directories(opt + "/share/games");
    WriteText(opt + "/share/games/quorl", "not a folder");
    // With neither layout present the answer falls back to share/quorl, even though that folder
    // does not exist.
    EXPECT_EQ(ProgramFolderBeside(opt + "/bin"), opt + "/share/quorl");
}
