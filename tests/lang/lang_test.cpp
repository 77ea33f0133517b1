/*
 * Checks the path from the raw bytes of a language file to the text a user sees, and the folder
 * search around it. The first tests parse bytes held in memory into TLangTexts and look items up
 * by group and key. The folder tests write small files into a temporary directory, then list, find
 * and load them. RecordingUi collects the messages, so a test can count the warnings a load
 * raised. The folder strings passed in end with a slash, and the expected paths are built by
 * appending to them.
 */
#include "game/file_test_support.h"
#include "game/player_ui.h"
#include "lang/lang.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

using test::TTempDir;
using test::WriteText;

TLangTexts Parsed(std::string_view bytes) {
    TLangTexts t;
    t.Parse(bytes);
    return t;
}

// Puts the FF FE mark first, then each unit low byte first. Characters above U+FFFF are already
// surrogate pairs in s: U+1F600 is D83D DE00 and comes out as 3D D8 00 DE.
std::string Utf16Le(std::u16string_view s) {
    std::string out = "\xFF\xFE";
    for (char16_t u : s) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

TEST(LangFile, GroupsItemsAndLookup) {
    // CR LF, LF and lone CR are mixed on purpose, since each must end a line. An unknown group
    // line does not close the group before it, so B_Close still lands in All.
    const TLangTexts t = Parsed("<B_Ok> before any group\r\n"
                                "[All] shared buttons\r\n"
                                "  <b_ok>   OK  \r\n"
                                "<B_OK> second OK\r\n"
                                "<B_Empty>\n"
                                "<NoClose without bracket\n"
                                "[all]\n" // lower case: no group, All goes on
                                "<B_Cancel> Cancel\n"
                                "[Unknown Group]\n"
                                "<B_Close> Close\n"
                                "a comment line\n"
                                "[Main Form]\r"
                                "<B_Ok> main OK\r"
                                "< MI_File > File $D menu\r"
                                "<Key<1> nested>x\n");
    EXPECT_EQ(t.Lookup(LG_ALL, "B_Ok"), "OK"); // first of equal keys, case ignored
    EXPECT_EQ(t.Lookup(LG_ALL, "B_EMPTY"), "");
    EXPECT_EQ(t.Lookup(LG_ALL, "B_Cancel"), "Cancel");
    EXPECT_EQ(t.Lookup(LG_ALL, "B_Close"), "Close");
    EXPECT_EQ(t.Lookup(LG_MAIN_FORM, "B_Ok"), "main OK");
    EXPECT_EQ(t.Lookup("Main Form", "mi_file"), "File $D menu");
    // LookupLines turns "$D" into a line break but keeps the blanks on both sides of it; Lookup
    // above leaves "$D" as it stands.
    EXPECT_EQ(t.LookupLines(LG_MAIN_FORM, "MI_File"), "File \n menu");
    // The key ends at the first ">", so "<Key<1> nested>x" splits into "Key<1" and "nested>x".
    EXPECT_EQ(t.Lookup(LG_MAIN_FORM, "Key<1"), "nested>x");
    // Missing keys, groups and unknown group names show the key.
    EXPECT_EQ(t.Lookup(LG_OPTIONS, "B_Ok"), "B_Ok");
    EXPECT_EQ(t.Lookup(LG_ALL, "NoClose without bracket"), "NoClose without bracket");
    EXPECT_EQ(t.Lookup("Nowhere", "B_Ok"), "B_Ok");
    EXPECT_EQ(t.Lookup(-1, "B_Ok"), "B_Ok");
    // The second B_OK is stored too, although Lookup never returns it. The item before any group
    // and the one without ">" are dropped, which leaves six under All and two under Main Form.
    EXPECT_EQ(t.Items().size(), 8u);
    EXPECT_EQ(TLangTexts{}.Lookup(LG_ALL, "B_Ok"), "B_Ok");
}

TEST(LangFile, GroupNamesMatchAsPrefixes) {
    // "[Pocket]" must not open for "[Pocket windows]", but a comment after "]" is fine.
    const TLangTexts t = Parsed("[Pocket windows]\n<A> no\n[Pocket] the pockets\n<A> yes\n"
                                "[Load/Save Form]\n<B> ls\n[Quick Help]\n<C> qh\n");
    // Had "[Pocket windows]" opened Pocket, its "no" would come first and win, because the first
    // of equal keys is returned.
    EXPECT_EQ(t.Lookup(LG_POCKET, "A"), "yes");
    EXPECT_EQ(t.Lookup(LG_LOAD_SAVE_FORM, "B"), "ls");
    EXPECT_EQ(t.Lookup(LG_QUICK_HELP, "C"), "qh");
    // Each name must lead back to its own index; a name caught by an earlier entry that is its
    // prefix would fail here.
    for (int32_t g = 0; g < LG_COUNT; ++g)
        EXPECT_EQ(LangGroupOf(LANG_GROUP_NAMES[g]), g);
}

TEST(LangFile, EveryEncodingGivesTheSameItems) {
    // Must spell the same text as utf8 below: both UTF-16 forms are made from this string, while
    // the results are compared as UTF-8.
    const std::u16string wide = u"[Language Info]\r\n<engname> Russian\r\n<localname> "
                                u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439\r\n[All]\r\n"
                                u"<B_Ok> \u041E\u041A \U0001F600\r\n";
    const std::string utf8 = "[Language Info]\r\n<engname> Russian\r\n<localname> "
                             "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\r\n[All]\r\n"
                             "<B_Ok> \xD0\x9E\xD0\x9A \xF0\x9F\x98\x80\r\n";
    std::string be = "\xFE\xFF";
    for (char16_t u : wide) {
        be += static_cast<char>(u >> 8);
        be += static_cast<char>(u & 0xFF);
    }
    // In order: UTF-8 without a mark, UTF-8 with one, UTF-16 little-endian and UTF-16 big-endian.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, Utf16Le(wide), be}) {
        const TLangTexts t = Parsed(bytes);
        EXPECT_EQ(t.Lookup(LG_ALL, "B_Ok"), "\xD0\x9E\xD0\x9A \xF0\x9F\x98\x80");
        LANG_INFO info;
        ASSERT_TRUE(ReadLanguageInfo(bytes, "russian", info));
        EXPECT_EQ(info.localname, "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9");
    }
    // An old 8-bit file: Windows-1252 bytes read as such.
    EXPECT_EQ(Parsed("[All]\n<B_Ok> Sch\xF6n \x80").Lookup(LG_ALL, "B_Ok"),
              "Sch\xC3\xB6n \xE2\x82\xAC");
}

TEST(LangFile, HugeValueAndUiText) {
    std::string value(1 << 20, 'x');
    // Plants "%n" inside the megabyte of x; it is no placeholder and must come out unchanged.
    value[500] = '%';
    value[501] = 'n';
    const TLangTexts t = Parsed("[Download]\n<MS_SomeFailed> " + value + " %d failed$D%s\n");
    // %d takes "3" and %s takes "%s$D". The "$D" of the file's text becomes a line break but the
    // one inside the argument does not, so breaks must not be replaced after the arguments are
    // filled in.
    const std::string text = t.TextOf({"Download", "MS_SomeFailed", {"3", "%s$D"}}, true);
    EXPECT_EQ(text, value + " 3 failed\n%s$D");
    EXPECT_EQ(t.TextOf({"Download", "MS_Missing", {"3"}}, false), "MS_Missing");
}

TEST(LangFile, ToolbarHints) {
    EXPECT_EQ(ToolbarHint("Open...", "O"), "Open (O)");
    // Of the three endings in a row two go and one ellipsis stays: stripping does not repeat until
    // none is left. An empty shortcut adds no brackets.
    EXPECT_EQ(ToolbarHint("Save As\u2026...\u2026", ""), "Save As\u2026");
    EXPECT_EQ(ToolbarHint("Options", ""), "Options");
}

TEST(LangFile, LanguageInfo) {
    LANG_INFO info;
    EXPECT_FALSE(ReadLanguageInfo("[All]\n<engname> X\n", "x", info));
    ASSERT_TRUE(ReadLanguageInfo("<engname> before\n[Language Info]\n<ENGNAME> \n<Author> A\n"
                                 "<author> B\n<L_OnlyInterface> only UI\n[All]\n<localname> no\n",
                                 "deutsch", info));
    EXPECT_EQ(info.engname, "deutsch"); // empty engname falls back to the name
    // Here the last of equal keys wins, the opposite of Lookup, where the first does.
    EXPECT_EQ(info.author, "B");
    EXPECT_EQ(info.l_onlyinterface, "only UI");
    // Items outside the Language Info group do not count, so the localname under All is ignored.
    EXPECT_EQ(info.localname, "");
}

TEST(LangFolder, ListFindsFilesFlagsAndHelp) {
    const TTempDir dir;
    const std::string lang = dir.Path() + "/language/";
    WriteText(lang + "english.lng", "[Language Info]\n<engname> English\n");
    WriteText(lang + "german.lng", "\xEF\xBB\xBF[Language Info]\n<engname> german\n");
    WriteText(lang + "German.bmp", "BM");
    WriteText(lang + "Russian.LNG", "[Language Info]\n<engname> Russian\n");
    WriteText(lang + "notes.lng", "[All]\n<B_Ok> OK\n"); // no Language Info: not offered
    WriteText(lang + "readme.txt", "[Language Info]\n");
    WriteText(lang + "help/english/index.html", "<html></html>");
    WriteText(lang + "help/russian/other.html", "<html></html>");
    const auto list = BuildLanguageList(lang);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "english");
    EXPECT_TRUE(list[0].bHelp);
    EXPECT_EQ(list[0].sFlagFile, "");
    EXPECT_EQ(list[1].name, "german"); // sorted ignoring case
    // The flag is matched to german.lng ignoring case, and the path keeps the spelling found on
    // disk.
    EXPECT_EQ(list[1].sFlagFile, lang + "German.bmp");
    EXPECT_EQ(list[2].name, "Russian");
    // A help folder counts only with an index.html; help/russian holds just other.html.
    EXPECT_FALSE(list[2].bHelp);

    EXPECT_EQ(FindLanguageFile(lang, "ENGLISH"), lang + "english.lng");
    EXPECT_EQ(FindLanguageFile(lang, "russian"), lang + "Russian.LNG"); // the real name
    EXPECT_EQ(FindHelpFolder(lang, "English"), lang + "help/english/");
    EXPECT_EQ(FindLanguageFile(lang, "french"), "");
    // Stored names that could reach outside the folder are refused.
    WriteText(dir.Path() + "/evil.lng", "[Language Info]\n");
    // "../evil" would reach the file written above if the name were simply joined to the folder,
    // so an empty result shows a refusal and not just a missing file.
    for (const char* bad : {"../evil", "..", "sub/english", "a\\b", "", "eng\nlish"})
        EXPECT_EQ(FindLanguageFile(lang, bad), "") << bad;
    EXPECT_TRUE(IsSafeLanguageName("english"));

    // A missing folder is created and gives no list.
    EXPECT_TRUE(BuildLanguageList(dir.Path() + "/none/").empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/none/"));
}

TEST(LangFolder, LoadingAMissingLanguageWarnsAndKeepsTexts) {
    const TTempDir dir;
    const std::string lang = dir.Path() + "/";
    WriteText(lang + "english.lng", "[All]\n<B_Ok> OK\n");
    // One state serves all three loads, as the point is what the failed ones leave behind.
    LANG_P state;
    test::RecordingUi ui;
    ASSERT_TRUE(LoadLanguageTexts(state, lang, "english", ui));
    EXPECT_FALSE(LoadLanguageTexts(state, lang, "klingon", ui));
    EXPECT_FALSE(LoadLanguageTexts(state, lang, "../english", ui));
    EXPECT_EQ(state.Texts.Lookup(LG_ALL, "B_Ok"), "OK");
    // One warning for each failed load; the successful one adds none.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].group, "Options");
    EXPECT_EQ(ui.messages[0].key, "MS_CantFindLangFile");
    EXPECT_EQ(ui.messages[0].icon, TMsgIcon::Warning);
}

} // namespace
} // namespace quorl

namespace quorl {
namespace {

TEST(LangFolder, StartLanguage) {
    const test::TTempDir dir;
    const std::string lang = dir.Path() + "/";
    test::WriteText(lang + "english.lng", "[All]\n<B_Ok> OK\n<B_Cancel> Cancel\n");
    test::WriteText(lang + "german.lng", "[All]\n<B_Ok> Gut\n");
    test::WriteText(lang + "help/english/index.html", "x");
    test::WriteText(lang + "help/german/index.html", "x");
    // stored is the name passed in, cur the language name expected afterwards, ok the text of
    // B_Ok, and help the returned folder relative to lang. A valid name without a file is kept,
    // but a refused or empty one is replaced by "english".
    struct Case {
        const char* stored;
        const char* cur;
        const char* ok;
        const char* help;
    } cases[] = {
        {"german", "german", "Gut", "help/german/"},
        {"French", "French", "OK", "help/english/"}, // no file: English texts, name kept
        {"../german", "english", "OK", "help/english/"},
        {"", "english", "OK", "help/english/"},
    };
    for (const Case& c : cases) {
        LANG_P state;
        test::RecordingUi ui;
        EXPECT_EQ(ApplyStartLanguage(state, lang, c.stored, ui), lang + c.help) << c.stored;
        EXPECT_EQ(state.sCurLang, c.cur);
        EXPECT_EQ(state.Texts.Lookup(LG_ALL, "B_Ok"), c.ok);
        // Falling back to English is silent, even for French, which has no file.
        EXPECT_TRUE(ui.messages.empty());
    }
    // Without any language file the English warning comes, and keys show.
    LANG_P state;
    test::RecordingUi ui;
    EXPECT_EQ(ApplyStartLanguage(state, dir.Path() + "/none/", "german", ui), "");
    // Both german and English are missing here, yet only one message may appear.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(state.Texts.Lookup(LG_ALL, "B_Ok"), "B_Ok");
}

} // namespace
} // namespace quorl
