/*
 * Checks the text side of a download: reading the archive extension, recognising HTML error pages,
 * parsing the jigsaw list, choosing what a run fetches, and building addresses. A list passes from
 * ParseJigList through BuildDownloadList to PlanRun, whose indices point back into the built
 * entries. Options come from a typed address or from the stored settings, and ServerAddress turns
 * them into the address of one file. No server is contacted; only the shipped-jigsaw test touches
 * the disk, in a temporary folder.
 */
#include "download/catalogue.h"
#include "download/download_list.h"
#include "download/download_options.h"
#include "download/download_settings.h"
#include "game/file_test_support.h"

#include <gtest/gtest.h>

namespace quorl::test {
namespace {

TEST(Catalogue, ArchiveExtension) {
    struct Case {
        const char* text;
        // An accepted extension has its dot whether or not the text gave one; nullopt means no
        // usable extension was found.
        std::optional<std::string> ext;
    };
    // Blanks around key and value and letter case do not matter, and the ext line may follow
    // others. Refused are an empty value, a lone dot, one holding a slash or question mark, and
    // the eleven letters of "verylongext".
    const Case cases[] = {
        {" Ext :  RAR \r\n", ".rar"},
        {"ext:.zip", ".zip"},
        {"name: x\nversion 2\next:7z\n", ".7z"},
        {"other: rar\n", std::nullopt},
        {"ext:\n", std::nullopt},
        {"ext: .\n", std::nullopt},
        {"ext: ../x\n", std::nullopt},
        {"ext: rar?x=1\n", std::nullopt},
        {"ext: zip/evil\n", std::nullopt},
        {"ext: verylongext\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCatalogue(c.text), c.ext) << c.text;
}

TEST(Catalogue, ErrorPages) {
    EXPECT_TRUE(IsErrorPage(std::string_view("<!DOCTYPE x>\n<HtMl><body>")));
    EXPECT_FALSE(IsErrorPage(std::string_view("ext: rar")));
    // The tag fills offsets 250 to 255, so a window of 255 bytes loses just its closing bracket,
    // and that is enough for no match.
    const std::string late = std::string(250, ' ') + "<html>";
    EXPECT_FALSE(IsErrorPage(late)) << "only the first 255 bytes count";

    EXPECT_EQ(ErrorPageTitle("<HTML><TITLE>404 Not Found</TITLE>"), "404 Not Found");
    EXPECT_EQ(ErrorPageTitle("<html><head><title> Server busy </title>"), "Server busy");
    // Without a title, or with one that is never closed, there is no text to show, so the result
    // is nullopt and not an empty string.
    EXPECT_EQ(ErrorPageTitle("<html><body>oops</body></html>"), std::nullopt);
    EXPECT_EQ(ErrorPageTitle("<html><title>never closed"), std::nullopt);
    // The number must open the title and stand alone: "4040 odd" fails although it starts with the
    // same digits.
    EXPECT_TRUE(IsNotFoundTitle("404 Not Found"));
    EXPECT_TRUE(IsNotFoundTitle("404"));
    EXPECT_FALSE(IsNotFoundTitle("4040 odd"));
    EXPECT_FALSE(IsNotFoundTitle("Error 404"));
}

TEST(Catalogue, JigsawList) {
    const TJigList list = ParseJigList("  Mixed-Case  \r\n\nsecond\n../evil\nsub/x\n \nlast");
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].name, "mixed-case");
    EXPECT_EQ(list.entries[0].position, 1);
    EXPECT_EQ(list.entries[1].name, "second");
    EXPECT_EQ(list.entries[1].position, 3);
    EXPECT_EQ(list.entries[2].name, "last");
    EXPECT_EQ(list.entries[2].position, 7);
    ASSERT_EQ(list.refused.size(), 2u); // kept as written, to be named in the batch's summary
    EXPECT_EQ(list.refused[0].name, "../evil");
    EXPECT_EQ(list.refused[0].position, 4);
    EXPECT_EQ(list.refused[1].name, "sub/x");
    EXPECT_EQ(list.refused[1].position, 5);
    EXPECT_EQ(list.lines, 7);
    // A final line end does not start another line, so this is 2 and not 3.
    EXPECT_EQ(ParseJigList("a\nb\n").lines, 2);
    EXPECT_TRUE(ParseJigList("").entries.empty());
}

// A jigsaw the game ships (named in its distjiglist.txt, letter case aside) comes back from the
// program folder at every start and cannot be deleted: no download fetches it or writes over
// it, in any mode, whether the player's copy is there or not.
TEST(DownloadList, ShippedJigsawsAreNeverFetched) {
    TTempDir dir;
    const std::string folder = dir / "jigsaws";
    std::filesystem::create_directories(folder);
    WriteText(folder + "/ladybird.qrl", "the shipped ladybird");
    WriteText(folder + "/meadow.qrl", "a downloaded meadow");
    const TJigList list = ParseJigList("ladybird\nmeadow\ndune\nbees\n");
    const std::vector<std::string> shipped = {"Ladybird.QRL", "bees.qrl", "", "other.qrl"};
    const std::vector<TDownloadEntry> entries = BuildDownloadList(list, "", folder, shipped);
    ASSERT_EQ(entries.size(), 4u);
    // bees has no file in the folder and is still marked, so the mark comes from the shipped names
    // and not from the disk.
    EXPECT_TRUE(entries[0].shipped && entries[3].shipped);
    EXPECT_FALSE(entries[1].shipped || entries[2].shipped);
    // Of the two entries left, meadow (1) is on disk and dune (2) is not: All takes both, New only
    // dune.
    EXPECT_EQ(PlanRun(TDownloadMode::All, entries, -1).indices, (std::vector<int>{1, 2}));
    EXPECT_EQ(PlanRun(TDownloadMode::New, entries, -1).indices, (std::vector<int>{2}));
    // Entry 0 has a file in the folder and entry 3 has none; both give an empty plan and the same
    // warning.
    for (const int selected : {0, 3}) {
        const TRunPlan one = PlanRun(TDownloadMode::Selected, entries, selected);
        EXPECT_TRUE(one.indices.empty()) << selected;
        EXPECT_EQ(one.warningKey, "MS_ShippedJigsaw") << selected;
    }
    EXPECT_EQ(PlanRun(TDownloadMode::Selected, entries, 2).indices, std::vector<int>{2});
    // Without a shipped list every entry may be fetched, as before.
    EXPECT_EQ(PlanRun(TDownloadMode::All, BuildDownloadList(list, "", folder), -1).indices.size(),
              4u);
}

// Refused names reach message boxes and terminals: no control character passes, and a long
// line is cut without splitting a character.
TEST(Catalogue, ShownListName) {
    // The cut falls at 64 bytes. After 63 letters this character would end at byte 65, so it is
    // dropped whole; after 62 it ends at 64 and stays.
    const std::string cyrillic = "\xD0\xB6"; // two bytes
    const struct {
        std::string line, shown;
    } cases[] = {
        {"<b>mk</b>", "<b>mk</b>"},
        {"a\x1b[31mred\x7f", "a?[31mred?"},
        {std::string(64, 'x'), std::string(64, 'x')},
        {std::string(65, 'x'), std::string(64, 'x') + "..."},
        {std::string(63, 'x') + cyrillic, std::string(63, 'x') + "..."},
        {std::string(62, 'x') + cyrillic + "y", std::string(62, 'x') + cyrillic + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownListName(c.line), c.shown) << c.line;
    EXPECT_EQ(ParseJigList("Bad Name\n").refused.at(0).name, "Bad Name");
}

TEST(Catalogue, AddressesAndSources) {
    TDownloadOptions o;
    EXPECT_TRUE(o.secure);
    EXPECT_EQ(ServerAddress(o, "info.dat"),
              "https://" + std::string(DOWNLOAD_SOURCES[1]) + "/quorl/jigsaws_zub/info.dat");
    EXPECT_EQ(OtherSource(DOWNLOAD_SOURCES[0]), DOWNLOAD_SOURCES[1]);
    // Sources are compared without regard to letter case, and a host that is neither of the two
    // leads to the second.
    EXPECT_EQ(OtherSource("DOWNLOADS-B.invalid"), DOWNLOAD_SOURCES[0]);
    EXPECT_EQ(OtherSource("club.example"), DOWNLOAD_SOURCES[1]);

    ASSERT_TRUE(OptionsFromAddress("http://127.0.0.1:8080/club/jigsaws", o));
    EXPECT_FALSE(o.secure);
    EXPECT_EQ(ServerAddress(o, "a.zip"), "http://127.0.0.1:8080/club/jigsaws/a.zip");
    // The same options are reused on purpose: an address without a path must clear the folder set
    // by the one before, or "club/jigsaws" would show up in the result.
    ASSERT_TRUE(OptionsFromAddress("HTTPS://host", o));
    EXPECT_EQ(ServerAddress(o, "info.dat"), "https://host/info.dat");
    EXPECT_FALSE(OptionsFromAddress("ftp://host/", o));
    EXPECT_FALSE(OptionsFromAddress("https:///x", o));

    EXPECT_EQ(ValidSecureMethod(9), 5);
    EXPECT_FALSE(NeedsTls13(0));
    EXPECT_TRUE(NeedsTls13(6));
}

} // namespace
} // namespace quorl::test

namespace quorl::test {
namespace {

TEST(Catalogue, OptionsFromTheSettings) {
    OPT_P o;
    TDownloadOptions d = DownloadOptionsOf(o);
    EXPECT_TRUE(d.secure);
    EXPECT_EQ(d.secureMethod, DEFAULT_SECURE_METHOD);
    EXPECT_EQ(ServerAddress(d, "info.dat"),
              "https://downloads-b.invalid/quorl/jigsaws_zub/info.dat");
    o.bUseSecure = 0;
    // A stored index out of range falls back to the default when the options are read.
    o.iSecureMethodInd = 42;
    o.sDnSrc = "club.example:8080";
    d = DownloadOptionsOf(o);
    EXPECT_EQ(d.secureMethod, DEFAULT_SECURE_METHOD);
    EXPECT_EQ(ServerAddress(d, "a.zip"), "http://club.example:8080/quorl/jigsaws_zub/a.zip");
    // The stored host is neither known source, so switching gives the second one, which is then
    // written back to the settings.
    d.source = OtherSource(d.source);
    StoreDownloadOptions(d, o);
    EXPECT_EQ(o.sDnSrc, DOWNLOAD_SOURCES[1]);
}

} // namespace
} // namespace quorl::test
