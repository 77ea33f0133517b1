/*
 * Runs the file list, deletion, save-name and folder rules against real files in a scratch folder.
 * Files made with Touch are read back through ListFiles, and the listed entries or plain paths
 * then go to DeleteListedFile or DeleteAll together with a fresh TAppFlags, whose fields show what
 * the deletion did to the loaded game. The last two suites need no folder and only compare
 * strings. The scratch folder must be on a case-sensitive file system, because Foo.qrl and foo.qrl
 * have to exist side by side.
 */
#include "browser/file_list.h"
#include "browser_fixture.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace quorl {
namespace {

using test::ScratchFolder;
using ListTest = ScratchFolder;

std::vector<std::string> Captions(const std::vector<TListedFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files)
        out.push_back(f.caption);
    return out;
}

// "Foo" and "foo" are equivalent here, so their expected order in the list must come from
// ListFiles and not from this comparison. The casts matter because std::tolower is undefined for
// negative char values.
bool CaseLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

TEST_F(ListTest, KeepsOnlyRegularFilesWithTheExactExtension) {
    // Near misses: c.QRL differs in case, qrl has no dot, .qrl has nothing before the extension,
    // and y.qrl.bak ends in something else.
    for (const char* n : {"a.qrl", "B.qrl", "c.QRL", "x.q", "qrl", ".qrl", "y.qrl.bak",
                          "two.dots.qrl", "game.sv1", "Foo.qrl", "foo.qrl"})
        Touch(n);
    std::filesystem::create_directory(dir_ / "d.qrl");
    // A link counts as what it points to: link.qrl is listed, while the links to a folder and to
    // nothing are left out.
    ASSERT_EQ(::symlink(Path("a.qrl").c_str(), Path("link.qrl").c_str()), 0);
    ASSERT_EQ(::symlink(Path("d.qrl").c_str(), Path("dirlink.qrl").c_str()), 0);
    ASSERT_EQ(::symlink(Path("gone").c_str(), Path("dangling.qrl").c_str()), 0);

    const auto list = ListFiles(Folder(), ".qrl", CaseLess);
    ASSERT_TRUE(list);
    EXPECT_EQ(Captions(*list),
              (std::vector<std::string>{"a", "B", "Foo", "foo", "link", "two.dots"}));
    // The path is the folder and the name simply joined, so Folder() has to end in a slash.
    for (const auto& f : *list)
        EXPECT_EQ(f.path, Folder() + f.name);

    const auto games = ListFiles(Folder(), ".sv1");
    ASSERT_TRUE(games);
    EXPECT_EQ(Captions(*games), std::vector<std::string>{"game"});
}

TEST_F(ListTest, MissingFolderIsNoneAndEmptyFolderIsEmpty) {
    // A folder that can't be listed gives no result at all, which callers can tell apart from an
    // empty list.
    EXPECT_FALSE(ListFiles(Path("nowhere"), ".qrl"));
    const auto empty = ListFiles(dir_.string(), ".qrl"); // no trailing slash
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(ListTest, NamesThatAreNotUtf8KeepTheirBytes) {
    // The byte 0xFF never occurs in UTF-8, so any conversion of the name on the way would lose it
    // and the deletion below would miss the file.
    const std::string odd = "caf\xe9\xff.qrl";
    Touch(odd);
    const auto list = ListFiles(Folder(), ".qrl");
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0].path, Path(odd));
    TAppFlags g;
    EXPECT_EQ(DeleteListedFile(g, (*list)[0].path), TDeleteResult::Deleted);
    EXPECT_FALSE(std::filesystem::exists(Path(odd)));
}

using DeleteTest = ScratchFolder;

TEST_F(DeleteTest, RemovesExactlyThePathAndNeverAFolder) {
    Touch("Foo.qrl");
    Touch("foo.qrl");
    std::filesystem::create_directory(dir_ / "d.qrl");
    Touch("d.qrl/inside.qrl");
    TAppFlags g;
    EXPECT_EQ(DeleteListedFile(g, Path("foo.qrl")), TDeleteResult::Deleted);
    EXPECT_TRUE(std::filesystem::exists(Path("Foo.qrl")));
    EXPECT_EQ(DeleteListedFile(g, Path("foo.qrl")), TDeleteResult::Missing);
    // The extension doesn't make a folder deletable, and its contents must survive the attempt.
    EXPECT_EQ(DeleteListedFile(g, Path("d.qrl")), TDeleteResult::Refused);
    EXPECT_TRUE(std::filesystem::exists(Path("d.qrl/inside.qrl")));
}

TEST_F(DeleteTest, DeletingTheLoadedGamesFileMarksTheGameChanged) {
    struct Case {
        const char* loaded;
        bool marked;
    };
    for (const Case c : {Case{"save.sv1", true}, Case{"Save.sv1", false}, Case{"", false}}) {
        // The round before deleted the file, so each round creates it again.
        Touch("save.sv1");
        TAppFlags g;
        g.sSolve = *c.loaded ? Path(c.loaded) : "";
        ASSERT_EQ(DeleteListedFile(g, Path("save.sv1")), TDeleteResult::Deleted);
        EXPECT_EQ(g.bModified, c.marked) << c.loaded;
        EXPECT_EQ(g.bAutoDirty, c.marked) << c.loaded;
        // The loaded path is cleared only on an exact match. Save.sv1 differs in case and stays,
        // and the empty one was empty from the start.
        EXPECT_EQ(g.sSolve.empty(), c.marked || !*c.loaded) << c.loaded;
    }
}

TEST_F(DeleteTest, DeleteAllGoesThroughTheOneFileRoutineAndKeepsShippedOnes) {
    for (const char* n : {"a.sv1", "b.sv1", "shipped.sv1"})
        Touch(n);
    TAppFlags g;
    g.sSolve = Path("b.sv1");
    const auto list = ListFiles(Folder(), ".sv1");
    ASSERT_TRUE(list);
    // The callback returns true for a file to keep. A kept file counts neither as deleted nor as
    // refused, hence 2 and an empty list.
    const auto r =
        DeleteAll(g, *list, [](const TListedFile& f) { return f.name == "shipped.sv1"; });
    EXPECT_EQ(r.deleted, 2);
    EXPECT_TRUE(r.refused.empty());
    EXPECT_TRUE(g.bModified);
    EXPECT_TRUE(g.sSolve.empty());
    const auto left = ListFiles(Folder(), ".sv1");
    EXPECT_EQ(Captions(*left), std::vector<std::string>{"shipped"});
}

TEST(SaveNameTest, RefusesBeforeStripping) {
    struct Case {
        const char* typed;
        const char* name;
        const char* error;
    };
    // One extension is removed, in either case: x.sv1.sv1 keeps x.sv1, .sv1 leaves nothing to
    // name, and ..sv1 leaves a lone dot, which is invalid. A refused name comes back empty with
    // its error key.
    const Case cases[] = {
        {"  My game  ", "My game", ""},
        {"My game.sv1", "My game", ""},
        {"My game.SV1", "My game", ""},
        {"Level 1.5", "Level 1.5", ""},
        {"", "", "MS_EnterFileName"},
        {"   ", "", "MS_EnterFileName"},
        {".sv1", "", "MS_EnterFileName"},
        {"a/b", "", "MS_InvalidFileName"},
        {"../up", "", "MS_InvalidFileName"},
        {"a\\b", "", "MS_InvalidFileName"},
        {"what?", "", "MS_InvalidFileName"},
        {"tab\there", "", "MS_InvalidFileName"},
        {"bell\x07", "", "MS_InvalidFileName"},
        {".", "", "MS_InvalidFileName"},
        {"..", "", "MS_InvalidFileName"},
        {"..sv1", "", "MS_InvalidFileName"},
        {"x.sv1.sv1", "x.sv1", ""},
    };
    for (const Case& c : cases) {
        const TSaveName r = CheckSaveName(c.typed);
        EXPECT_EQ(r.name, c.name) << '"' << c.typed << '"';
        EXPECT_EQ(r.errorKey, c.error) << '"' << c.typed << '"';
    }
}

TEST(FolderForFileTest, FollowsTheExtension) {
    EXPECT_EQ(FolderForFile("a.sv1", "/j/", "/s/"), "/s/");
    EXPECT_EQ(FolderForFile("a.qrl", "/j/", "/s/"), "/j/");
    // Only the last extension decides, so a.sv1.qrl goes with the jigsaws.
    EXPECT_EQ(FolderForFile("a.sv1.qrl", "/j/", "/s/"), "/j/");
}

} // namespace
} // namespace quorl
