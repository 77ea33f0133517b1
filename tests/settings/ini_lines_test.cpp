/*
 * Covers number parsing, lookup, writing and saving of settings kept as plain text lines. A lookup
 * narrows from a [section] to a <subsection> and then to a Key= line, and an empty key means the
 * value stands on the subsection line itself. Writes edit the lines in memory and leave unrelated
 * ones in place. Saving goes through a temporary file that is renamed over the target, so a failed
 * save must leave both the old contents and the folder as they were.
 */
#include "game/file_test_support.h"
#include "settings/ini_lines.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quorl {
namespace {

using test::ReadText;
using test::TTempDir;
using test::WriteText;

TIniLines FromText(std::string_view text) {
    TIniLines ini;
    ini.SetText(text);
    return ini;
}

TEST(IniNumbers, DecimalAndHexForms) {
    // The whole text must be a number, apart from leading spaces. Decimal values must fit a signed
    // 32-bit integer, whereas hex may fill all 32 bits, so $FFFFFFFF reads as -1 and $100000000 is
    // refused. Leading zeros do not mean octal.
    struct Case {
        const char* text;
        std::optional<int32_t> want;
    } cases[] = {
        {"12", 12},
        {"  -5", -5},
        {"+7", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"0012", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniInt(c.text), c.want) << '"' << c.text << '"';
}

TEST(IniLines, FindScopesKeysToTheirSubsection) {
    const TIniLines ini = FromText("[Play] mouse\r\n"
                                   "   <RotCW>\r\n"
                                   "<RotCCW>\n"
                                   "      Button=0\n"
                                   "   <Last10> ten\n"
                                   "   <Last1>one  \n"
                                   "   <Embossing>\n"
                                   "      WoodStyle=2\n"
                                   "      Style = 3\n"
                                   "      Style=1\n"
                                   "[Other]\n"
                                   "   <Sound> 0\n");
    EXPECT_EQ(ini.ReadInt("Play", "RotCW", "Button", 7), 7); // the key follows another subsection
    EXPECT_EQ(ini.ReadInt("Play", "RotCCW", "Button", 7), 0);
    // <Last10> comes first in the text, so matching without the closing bracket would return
    // "ten". The blanks after "one" are dropped.
    EXPECT_EQ(ini.ReadString("Play", "Last1", "", "-"), "one"); // ">" ends the name
    EXPECT_EQ(ini.ReadString("Play", "Last10", "", "-"), "ten");
    EXPECT_EQ(ini.ReadString("Play", "Last2", "", "-"), "-");
    // "Style=" is not a prefix of "WoodStyle=2" nor of "Style = 3".
    EXPECT_EQ(ini.ReadInt("Play", "Embossing", "Style", 9), 1);
    // The default is true and the entry under [Other] is 0, so a search that ran past the section
    // would return false.
    EXPECT_EQ(ini.ReadBool("Play", "Sound", "", true), true); // the search stops at "[Other]"
    EXPECT_EQ(ini.ReadBool("Other", "Sound", "", true), false);
    EXPECT_EQ(ini.ReadString(" Play ", " RotCCW ", " Button ", "-"), "0"); // names are trimmed
    EXPECT_EQ(ini.ReadString("play", "RotCCW", "Button", "-"), "-");       // case-sensitive
    // These are line indexes counted from 0: [Play] is 0, <RotCW> 1, <RotCCW> 2 and Button=0 is 3.
    // A part that is not found, or a key not asked for, gives -1.
    const auto f = ini.Find("Play", "RotCCW", "Button");
    EXPECT_EQ(f.section, 0);
    EXPECT_EQ(f.subsection, 2);
    EXPECT_EQ(f.key, 3);
    EXPECT_EQ(ini.Find("Play", "RotCCW", "").key, -1);
    EXPECT_EQ(ini.Find("None", "RotCCW", "Button").subsection, -1);
}

TEST(IniLines, BooleansAreOnlyZeroAndOne) {
    // Number forms still apply, so $1 is true. Other numbers, words and empty text give the
    // default; 2 is tried with both defaults to show that it is not simply taken as true.
    for (auto [text, def, want] : {std::tuple{"0", true, false},
                                   {"1", false, true},
                                   {"2", true, true},
                                   {"2", false, false},
                                   {"$1", false, true},
                                   {"-1", true, true},
                                   {"yes", false, false},
                                   {"", true, true}}) {
        const TIniLines ini = FromText(std::string("[Main]\n<Sound> ") + text + "\n");
        EXPECT_EQ(ini.ReadBool("Main", "Sound", "", def), want) << text << ' ' << def;
    }
}

TEST(IniLines, WritesPlaceNewLinesFirstAndKeepOthers) {
    TIniLines ini;
    // Each new line goes directly below its parent's header, so later writes end up above earlier
    // ones: Level lands before Rotate, and <Sound> before <DefJigP>. A new section is added at the
    // end after two blank lines.
    ini.WriteInt("Main", "DefJigP", "Rotate", 0);
    ini.WriteInt("Main", "DefJigP", "Level", 6);
    ini.WriteString("Main", "Sound", "", "1");
    ini.WriteString("Files", "Last0", "", "");
    EXPECT_EQ(ini.Text(), "[Main]\r\n   <Sound> 1\r\n   <DefJigP>\r\n      Level=6\r\n"
                          "      Rotate=0\r\n\r\n\r\n[Files]\r\n   <Last0> \r\n");

    // A hand-edited file: comments, odd indents and unknown entries survive a rewrite.
    TIniLines edited = FromText("; my settings\n[Main] (main)\n\t<DefJigP>\n Level=3\n"
                                "  Unknown=5\n   <Sound>0\nfree text\n[Extra]\n <X> y\n");
    // Existing entries are replaced where they stand but get the standard indent, as Level and
    // <Sound> show. Untouched lines keep their own indent, like the tab before <DefJigP>; their
    // line ends still become CR LF.
    edited.WriteInt("Main", "DefJigP", "Level", 9);
    edited.WriteInt("Main", "DefJigP", "Rotate", 1);
    edited.WriteBool("Main", "Sound", "", true);
    edited.WriteString("Main", "ShowConj", "", "1");
    EXPECT_EQ(edited.Text(), "; my settings\r\n[Main] (main)\r\n   <ShowConj> 1\r\n\t<DefJigP>\r\n"
                             "      Rotate=1\r\n      Level=9\r\n  Unknown=5\r\n   <Sound> 1\r\n"
                             "free text\r\n[Extra]\r\n <X> y\r\n");
}

TEST(IniLines, LineEndsAndByteOrderMark) {
    // The five lines are [A], B, C, the blank one and D. A lone CR ends a line, the last line
    // needs no end mark, and a blank line does not close the section. A byte order mark left in
    // place would hide [A].
    const TIniLines ini = FromText("\xEF\xBB\xBF[A]\r<B> 1\n<C> 2\r\n\r\n<D> 3");
    EXPECT_EQ(ini.Lines().size(), 5u);
    EXPECT_EQ(ini.ReadInt("A", "B", "", 0), 1);
    EXPECT_EQ(ini.ReadInt("A", "C", "", 0), 2);
    EXPECT_EQ(ini.ReadInt("A", "D", "", 0), 3);
}

TEST(IniFile, SaveReplacesWholeAndKeepsMode) {
    const TTempDir dir;
    const std::string path = dir / "quorl.ini";
    TIniLines ini;
    ASSERT_TRUE(ini.Load(path)); // missing: empty, no error
    EXPECT_TRUE(ini.Lines().empty());
    // Written after the load, so [Old] is unknown to the lines in memory; the save replaces it
    // rather than merging.
    WriteText(path, "[Old]\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ini.WriteString("New", "A", "", "1");
    ASSERT_TRUE(ini.Save(path));
    // A successful save empties the lines, so another write starts from nothing unless the file is
    // loaded again.
    EXPECT_TRUE(ini.Lines().empty());
    EXPECT_EQ(ReadText(path), "[New]\r\n   <A> 1\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u); // no temporary file left behind

    // A folder that is missing: the save fails with a reason and leaves nothing.
    ini.WriteString("New", "A", "", "2");
    std::string error;
    EXPECT_FALSE(Succeeded(ini.Save(dir / "missing/quorl.ini"), error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(ini.Lines().empty()); // kept for another try
}

TEST(IniFile, FailedSaveLeavesTheOldFile) {
    // Renaming over a folder fails at the last step, after the temporary file was written.
    const TTempDir dir;
    const std::string path = dir / "quorl.ini";
    // Putting a file below the path makes quorl.ini itself a folder, which a rename cannot replace
    // with a plain file.
    WriteText(path + "/keep.txt", "kept");
    TIniLines ini;
    ini.WriteString("New", "A", "", "1");
    std::string error;
    EXPECT_FALSE(Succeeded(ini.Save(path), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadText(path + "/keep.txt"), "kept");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    // The one entry is the quorl.ini folder, so the temporary file was removed after the rename
    // failed.
    EXPECT_EQ(entries, 1u);
}

} // namespace
} // namespace quorl
