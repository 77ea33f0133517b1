#include "dialogs/credits_list.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/help_pages.h"
#include "dialogs/info_labels.h"
#include "game/file_test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace quorl;
using quorl::test::TTempDir;
using quorl::test::WriteText;

namespace {

TEST(HelpPages, PageFiles) {
    EXPECT_EQ(HelpFileOfPage("cont-zub.htm"), "index.html");
    EXPECT_EQ(HelpFileOfPage("open.htm"), "open.html");
    EXPECT_EQ(HelpFileOfPage("play-mode.htm"), "play-mode.html");
    EXPECT_EQ(HelpFileOfPage("language.htm"), "language.html");
    EXPECT_EQ(HelpFileOfPage("../../etc/passwd"), "index.html");
    EXPECT_EQ(HelpFileOfPage(""), "index.html");
}

TEST(HelpPages, LookupFallsBackToEnglish) {
    TTempDir dir;
    const std::string lang = dir.Path() + "/";
    WriteText(lang + "help/english/index.html", "en");
    WriteText(lang + "help/german/index.html", "de");
    WriteText(lang + "help/russian/open.html", "a page without contents: no help");

    EXPECT_TRUE(HelpExists(lang, "german"));
    EXPECT_TRUE(HelpExists(lang, "German")); // names are lower-cased like the language files
    EXPECT_FALSE(HelpExists(lang, "russian"));
    EXPECT_FALSE(HelpExists(lang, "../help/english"));
    EXPECT_FALSE(HelpExists(lang, ""));

    EXPECT_EQ(HelpPagePath(lang, "german", "save.htm"), lang + "help/german/save.html");
    EXPECT_EQ(HelpPagePath(lang, "russian", "open.htm"), lang + "help/english/open.html");
    EXPECT_EQ(HelpPagePath(lang, "klingon", "cont-zub.htm"), lang + "help/english/index.html");

    TTempDir empty;
    EXPECT_EQ(HelpPagePath(empty.Path() + "/", "english", "open.htm"), "");
}

TEST(HelpPages, EveryShippedLanguageHasAllPages) {
    const std::string lang = std::string(QUORL_BUILD_DATA_DIR) + "/language/";
    for (const char* language : {"english", "german", "russian"}) {
        ASSERT_TRUE(HelpExists(lang, language)) << language;
        for (const char* page : HELP_PAGE_NAMES) {
            const std::string path = HelpPagePath(lang, language, page);
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
            EXPECT_EQ(path.rfind(HelpFolderOf(lang, language), 0), 0u) << path;
            // Every link and picture of the page leads to a file we ship.
            std::ifstream in(path);
            const std::string html{std::istreambuf_iterator<char>(in), {}};
            for (const std::string attr : {"href=\"", "src=\""}) {
                for (size_t at = html.find(attr); at != std::string::npos;
                     at = html.find(attr, at + 1)) {
                    const size_t start = at + attr.size();
                    std::string target = html.substr(start, html.find('"', start) - start);
                    target = target.substr(0, target.find('#'));
                    if (target.empty() || target.starts_with("http")) continue;
                    EXPECT_TRUE(
                        std::filesystem::is_regular_file(HelpFolderOf(lang, language) + target))
                        << path << " -> " << target;
                }
            }
        }
    }
}

TEST(DialogTexts, FormatOneInt) {
    struct Case {
        const char* format;
        const char* text;
    };
    for (const Case& c : {Case{"Pieces: %d", "Pieces: 42"},
                          {"%d%% solved", "42% solved"},
                          {"%i and %d", "42 and %d"}, // one number only
                          {"%s %n %x", "%s %n %x"},   // wrong placeholders stay visible
                          {"no number", "no number"},
                          {"trailing %", "trailing %"}})
        EXPECT_EQ(FormatOneInt(c.format, 42), c.text) << c.format;
}

TEST(InfoLabels, JigsawAndSavedGame) {
    const std::map<std::string, std::string> lang = {{"Info/L_PieceNum", "Pieces: %d"},
                                                     {"Info/L_SolvedPercent", "Solved: %d%%"},
                                                     {"Info/l_UnsolvedNum", "Left: %d"},
                                                     {"Load/Save Form/Shapes3", "Figures"},
                                                     {"Load/Save Form/Borders1", "With frame"}};
    TDialogTexts texts;
    texts.lookup = [&lang](std::string_view g, std::string_view k) {
        const auto it = lang.find(std::string(g) + "/" + std::string(k));
        return it == lang.end() ? std::string(k) : it->second;
    };

    TInfoSource src;
    src.Cur.TotalTileNum = 120;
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
