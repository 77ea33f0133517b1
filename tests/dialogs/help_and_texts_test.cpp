/*
 * Exercises the text-producing helpers behind the dialogs: help page lookup, numbers set into
 * translated captions, settings turned into report lines, info labels and the credits list. Most
 * tests build a small input in memory or in a temporary folder and compare the returned strings
 * exactly, spaces included. Two help tests instead read the language data under
 * QUORL_BUILD_DATA_DIR, so they fail when that folder has not been filled. The info dialog is
 * covered in two halves: InfoSourceOf turns a game into numbers, and InfoLabelsOf turns such
 * numbers into captions through a lookup function.
 */
#include "dialogs/credits_list.h"
#include "dialogs/dialog_sources.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/help_pages.h"
#include "dialogs/info_labels.h"
#include "dialogs/report.h"
#include "game/file_test_support.h"
#include "lang/lang.h"
#include "settings/settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace quorl;
using quorl::test::TTempDir;
using quorl::test::WriteText;

namespace {

// The page name is matched against known names and not merely given a new extension: an unknown
// name, an empty one or one holding a path ends at index.html, so no part of such input reaches
// the file system.
TEST(HelpPages, PageFiles) {
    EXPECT_EQ(HelpFileOfPage("cont-zub.htm"), "index.html");
    EXPECT_EQ(HelpFileOfPage("open.htm"), "open.html");
    EXPECT_EQ(HelpFileOfPage("play-mode.htm"), "play-mode.html");
    EXPECT_EQ(HelpFileOfPage("language.htm"), "language.html");
    EXPECT_EQ(HelpFileOfPage("../../etc/passwd"), "index.html");
    EXPECT_EQ(HelpFileOfPage(""), "index.html");
}

// The lookup judges a language folder by its index.html alone. The tree built here therefore has a
// usable English and German folder and an unusable Russian one.
TEST(HelpPages, LookupFallsBackToEnglish) {
    TTempDir dir;
    const std::string lang = dir.Path() + "/";
    WriteText(lang + "help/english/index.html", "en");
    WriteText(lang + "help/german/index.html", "de");
    WriteText(lang + "help/russian/open.html", "a page without contents: no help");

    // save.html was never written, yet its path comes back: the page file itself is not checked.
    // The next line shows that the case of the language name does not matter.
    EXPECT_EQ(HelpPagePath(lang, "german", "save.htm"), lang + "help/german/save.html");
    EXPECT_EQ(HelpPagePath(lang, "German", "save.htm"), lang + "help/german/save.html");
    // A folder without its contents page is no help; names that are not languages fall back.
    EXPECT_EQ(HelpPagePath(lang, "russian", "open.htm"), lang + "help/english/open.html");
    EXPECT_EQ(HelpPagePath(lang, "klingon", "cont-zub.htm"), lang + "help/english/index.html");
    // Joined to the help folder, this name would reach the German folder, which does exist. The
    // English result shows that the name is not used as a path.
    EXPECT_EQ(HelpPagePath(lang, "../help/german", "open.htm"), lang + "help/english/open.html");
    EXPECT_EQ(HelpPagePath(lang, "", "open.htm"), lang + "help/english/open.html");

    TTempDir empty;
    // With no English folder either, there is nothing to fall back on and the result is an empty
    // string.
    EXPECT_EQ(HelpPagePath(empty.Path() + "/", "english", "open.htm"), "");
}

TEST(HelpPages, EveryShippedLanguageHasAllPages) {
    const std::string lang = std::string(QUORL_BUILD_DATA_DIR) + "/language/";
    for (const char* language : {"english", "german", "russian"}) {
        // The lookup falls back to English silently, so the folder is asserted first. Without
        // that, a missing translation would pass the checks below using the English pages.
        const std::string folder = FindHelpFolder(lang, language);
        ASSERT_EQ(folder, lang + "help/" + language + "/");
        for (const char* page : HELP_PAGE_NAMES) {
            const std::string path = HelpPagePath(lang, language, page);
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
            // rfind with position 0 can match only at the start, which makes this a prefix test:
            // the page must come from the language's own folder.
            EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
            // Every link and picture of the page leads to a file we ship.
            std::ifstream in(path);
            const std::string html{std::istreambuf_iterator<char>(in), {}};
            for (const std::string attr : {"href=\"", "src=\""}) {
                // Searching again from at + 1 moves past the match just handled; starting at the
                // same position would find it forever.
                for (size_t at = html.find(attr); at != std::string::npos;
                     at = html.find(attr, at + 1)) {
                    const size_t start = at + attr.size();
                    // Takes the text up to the closing quote, and the next line cuts the anchor:
                    // "open.html#top" becomes "open.html". A bare "#top" becomes empty and is
                    // skipped, as it points into the same page.
                    std::string target = html.substr(start, html.find('"', start) - start);
                    target = target.substr(0, target.find('#'));
                    if (target.empty() || target.starts_with("http")) continue;
                    EXPECT_TRUE(std::filesystem::is_regular_file(folder + target))
                        << path << " -> " << target;
                }
            }
        }
    }
}

// The pages about the open dialog name its buttons as they read in that language, and its
// piece-size control by what it is.
TEST(HelpPages, OpenPagesNameTheButtonsAsShown) {
    const std::string lang = std::string(QUORL_BUILD_DATA_DIR) + "/language/";
    struct Case {
        const char* language;
        const char* notTheControl; // the word for a slider, which the level page does not have
    };
    // At least one element must name its type, since a list made only of braces gives the loop no
    // element type to deduce.
    for (const Case& c : {Case{"english", "slider"}, Case{"german", "Schieberegler"},
                          Case{"russian", "\xD0\xBF\xD0\xBE\xD0\xBB\xD0\xB7\xD1\x83\xD0\xBD"}}) {
        SCOPED_TRACE(c.language);
        TLangTexts texts;
        std::string why;
        // The captions searched for below come from this file, so the test stops here when it
        // cannot be loaded.
        ASSERT_TRUE(Succeeded(texts.LoadFile(lang + c.language + ".lng"), why)) << why;
        // Turns a button caption into the form the help pages print. A caption such as
        // "Extra\noptions..." becomes "<b>Extra options</b>": line breaks turn into spaces, the
        // text from the dots on is dropped, then trailing spaces and full stops go.
        auto bold = [&](const char* key) {
            std::string caption = texts.LookupLines(LG_LOAD_SAVE_FORM, key);
            std::replace(caption.begin(), caption.end(), '\n', ' ');
            if (const size_t dots = caption.find("..."); dots != std::string::npos)
                caption.erase(dots);
            while (!caption.empty() && (caption.back() == ' ' || caption.back() == '.'))
                caption.pop_back();
            return "<b>" + caption + "</b>";
        };
        // A file that cannot be opened gives an empty string, which then fails the searches for
        // the button names.
        auto page = [&](const char* name) {
            std::ifstream in(lang + "help/" + c.language + "/" + name);
            return std::string{std::istreambuf_iterator<char>(in), {}};
        };
        const std::string open = page("open.html"), index = page("index.html");
        for (const char* key : {"B_Next", "B_Open", "B_Extra"})
            EXPECT_NE(open.find(bold(key)), std::string::npos) << key;
        // The contents page is held to the open button only, while the open page must name three
        // buttons.
        EXPECT_NE(index.find(bold("B_Open")), std::string::npos);
        for (const std::string& html : {open, index}) {
            EXPECT_EQ(html.find("<b>OK</b>"), std::string::npos);
            EXPECT_EQ(html.find(c.notTheControl), std::string::npos);
        }
    }
}

TEST(DialogTexts, NumbersGoThroughTheSafeFormatter) {
    struct Case {
        const char* format;
        const char* text;
    };
    // The first %d or %s takes the number and %% shrinks to one percent sign. A lone % at the end
    // is kept, and a format without a placeholder loses the number without an error.
    for (const Case& c : {Case{"Pieces: %d", "Pieces: 42"},
                          {"%d%% solved", "42% solved"},
                          {"%d and %d", "42 and %d"}, // one number only
                          {"%s %n %x", "42 %n %x"},   // other placeholders stay visible
                          {"no number", "no number"},
                          {"trailing %", "trailing %"}}) {
        TDialogTexts texts;
        // Capturing c by reference is fine because texts is destroyed at the end of the same pass
        // of the loop.
        texts.lookup = [&c](std::string_view, std::string_view) { return std::string(c.format); };
        EXPECT_EQ(texts.FormatInt("Info", "L_PieceNum", 42), c.text) << c.format;
    }
    // With no lookup function set, the key itself serves as the text.
    EXPECT_EQ(TDialogTexts{}.FormatInt("Info", "L_PieceNum", 42), "L_PieceNum");
}

// Keys match whatever their case, but a section is searched alone: B_Ok stands under All, so
// asking Info for it returns the key.
TEST(DialogTexts, FromTheLanguageInForce) {
    TLangTexts lang;
    lang.Parse("[Info]\n<L_PieceNum> Teile: %d\n[All]\n<B_Ok> Gut\n");
    const TDialogTexts texts = DialogTextsOf(lang);
    EXPECT_EQ(texts.FormatInt("Info", "l_piecenum", 5), "Teile: 5");
    EXPECT_EQ(texts.Text("All", "B_OK"), "Gut");
    EXPECT_EQ(texts.Text("Info", "B_Ok"), "B_Ok");
}

TEST(ReportSettings, FromTheSettingsRecords) {
    TSettings s;
    TReportInput in;
    in.settings = ReportSettingsOf(s);
    // Compares whole lines, so spacing counts. It holds in by reference and rebuilds the report on
    // each call, which lets it see the settings assigned later.
    auto has = [&in](const char* line) {
        const auto lines = BuildReportLines(in);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Modifier names bring their own leading space, hence two spaces before ssCtrl, while an empty
    // set leaves the line ending in "= ".
    for (const char* line :
         {"lBkg = 989898", "AutoSave_iIntervalMin = 10", "WoodColor = 49687A",
          "RotCW_Button = mbRight", "RotCW_Shift =  ssCtrl", "MoveOW_Shift = ", "iStuckKoef = 12",
          "sCurLang = english", "ShowQuickHelp = 1", "iSecureMethodInd = 5"})
        EXPECT_TRUE(has(line)) << line;

    // Changing the play mode alone is enough to change the button, modifier, bSingleWin and
    // bClickToDrag lines expected below.
    s.Play = PLAY_SIMPLE;
    s.Opt.iStuckKoef = 30;
    s.bSoundPlay = false;
    s.sCurLang = "german";
    s.Opt.sDnSrc = "host.invalid";
    // The report settings must be taken again after the edits, because the earlier assignment
    // holds the values from before them.
    in.settings = ReportSettingsOf(s);
    for (const char* line : {"RotCW_Shift = ", "MoveOW_Button = mbLeft", "MoveOW_Shift =  ssCtrl",
                             "bSingleWin = 1", "bClickToDrag = 1", "iStuckKoef = 30",
                             "CB_SoundPlay = 0", "sCurLang = german", "sDnSrc = host.invalid"})
        EXPECT_TRUE(has(line)) << line;
}

TEST(InfoLabels, JigsawAndSavedGame) {
    const std::map<std::string, std::string> lang = {{"Info/L_PieceNum", "Pieces: %d"},
                                                     {"Info/L_SolvedPercent", "Solved: %d%%"},
                                                     {"Info/l_UnsolvedNum", "Left: %d"},
                                                     {"Load/Save Form/Shapes3", "Figures"},
                                                     {"Load/Save Form/Borders1", "With frame"}};
    TDialogTexts texts;
    // Joins group and key with a slash to search the map, and hands back the key when nothing is
    // found, the fallback that "Shapes6" and "Borders0" rely on below.
    texts.lookup = [&lang](std::string_view g, std::string_view k) {
        const auto it = lang.find(std::string(g) + "/" + std::string(k));
        return it == lang.end() ? std::string(k) : it->second;
    };

    TInfoSource src;
    src.Cur.TotalTileNum = 120;
    // The style number is appended to the key, so 3 asks for Shapes3 and border style 1 for
    // Borders1.
    src.Cur.ShapeStyle = 3;
    src.Cur.BorderStyle = 1;
    src.Cur.Rotate = 0;
    src.sJig = "/j/bee.qrl";
    src.sJigName = "Honey bee";
    src.iUnsolvedNum = 30;
    src.iSolvedPercent = 75;
    TInfoLabels l = InfoLabelsOf(src, texts);
    EXPECT_EQ(l.L_PieceNum, "Pieces: 120");
    EXPECT_EQ(l.L_SolvedPercent, "Solved: 75%");
    EXPECT_EQ(l.l_UnsolvedNum, "Left: 30");
    EXPECT_EQ(l.L_Shapes, "Figures");
    EXPECT_EQ(l.L_Borders, "With frame");
    EXPECT_TRUE(l.L_BordersEnabled);
    EXPECT_FALSE(l.L_RotationEnabled);
    EXPECT_EQ(l.L_Jig, "Honey bee");
    EXPECT_FALSE(l.L_Jig1Visible);

    // Once a saved game is named, its file name without the folder takes the main label and the
    // picture's name moves to the second one in brackets. Setting border and rotation to the
    // opposite values flips both enabled flags.
    src.sSolve = "/s/Saved/my bee.sv1";
    src.Cur.Rotate = 1;
    src.Cur.BorderStyle = 0;
    src.Cur.ShapeStyle = 6;
    l = InfoLabelsOf(src, texts);
    EXPECT_EQ(l.L_Jig, "my bee.sv1");
    EXPECT_EQ(l.L_Jig1, "(Honey bee)");
    EXPECT_TRUE(l.L_Jig1Visible);
    EXPECT_TRUE(l.L_RotationEnabled);
    EXPECT_FALSE(l.L_BordersEnabled);
    EXPECT_EQ(l.L_Shapes, "Shapes6"); // a missing key shows as itself
    EXPECT_EQ(l.L_Borders, "Borders0");
}

// The info dialog's counts come from the pieces' groups of the game on the table.
TEST(InfoLabels, SourceCountsTheGroups) {
    struct Case {
        const char* what;
        std::vector<int32_t> groups;
        bool solved;
        int32_t unsolved, percent;
    };
    // The expected count is the number of groups less one, except that it is the piece count when
    // nothing is joined. The percentage is the rest: eight pieces with one pair make seven groups,
    // so 6 are left and 100 - 600/8 = 25. Three left of eight gives 62.5, which becomes 62.
    const Case cases[] = {
        {"no two pieces joined", {0, 1, 2, 3}, false, 4, 0},
        {"two groups of four", {5, 5, 9, 9}, false, 1, 75},
        {"one pair joined of eight", {0, 0, 1, 2, 3, 4, 5, 6}, false, 6, 25},
        {"all in one group", {2, 2, 2}, false, 0, 100},
        {"solved flag wins", {0, 0, 1}, true, 1, 100},
        {"halves round to even", {0, 0, 0, 0, 0, 1, 2, 3}, false, 3, 62},
    };
    for (const Case& c : cases) {
        TGameState g;
        g.params.Cur.TotalTileNum = static_cast<int32_t>(c.groups.size());
        // One entry more than TotalTileNum is allocated. It gets no group here, and the expected
        // counts are worked out from c.groups alone.
        g.AllocJigs(g.params.Cur.TotalTileNum + 1);
        for (size_t i = 0; i < c.groups.size(); ++i)
            g.table.aJigs[i].Group = c.groups[i];
        TAppFlags flags;
        flags.bGameLoaded = true;
        flags.bSolved = c.solved;
        flags.sJig = "/j/bee.qrl";
        flags.sSolve = "/s/bee.sv1";
        g.table.sJigName = "Honey bee";
        const TInfoSource src = InfoSourceOf(g, flags);
        EXPECT_EQ(src.iUnsolvedNum, c.unsolved) << c.what;
        EXPECT_EQ(src.iSolvedPercent, c.percent) << c.what;
        EXPECT_EQ(src.Cur.TotalTileNum, g.params.Cur.TotalTileNum) << c.what;
        EXPECT_EQ(src.sSolve, "/s/bee.sv1");
        EXPECT_EQ(src.sJigName, "Honey bee");
    }
    TGameState none;
    const TInfoSource src = InfoSourceOf(none, TAppFlags{});
    // -1 marks the absence of a game, which keeps it apart from a real result of 0 pieces left or
    // 0 percent.
    EXPECT_EQ(src.iUnsolvedNum, -1);
    EXPECT_EQ(src.iSolvedPercent, -1);
}

// The author column is found by its heading, as it is third in one table and second in another. A
// repeated author is listed once, in order of first appearance, and a section without such a
// column vanishes together with its title. The bracketed folder is cut from the title, and an
// empty string separates sections but does not end the list.
TEST(CreditsList, AuthorsPerSection) {
    const auto list =
        CreditsListOf("# Credits\n\n## Jigsaw pictures (data/photos)\n\nSome words.\n\n"
                      "| File | Title | Author | Licence |\n|---|---|---|---|\n"
                      "| a.jpg | A | Ann Smith | CC0 |\n"
                      "| b.jpg | B | Аня | CC BY |\n"
                      "| c.jpg | C | Ann Smith | CC0 |\n\n"
                      "## Nobody named\n\n| File | Licence |\n|---|---|\n| x | y |\n\n"
                      "## Sounds\n| Sound | Author |\n| :-- | --: |\n| set | Bob |\n");
    EXPECT_EQ(list, (std::vector<std::string>{"Jigsaw pictures", "Ann Smith", "Аня", "", "Sounds",
                                              "Bob"}));
    EXPECT_TRUE(CreditsListOf("").empty());
}

} // namespace
