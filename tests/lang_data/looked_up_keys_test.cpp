// Every text the sources look up exists in the English file. A lookup names its group and key
// side by side, as string literals ("Main Form", "Q_SaveChanges") or with the group's enumerator
// (LG_MAIN_FORM, "Q_SaveChanges"), or as a key added to a window's caption table, which names
// the group once; the scan finds them in src/ and tools/. A key followed
// by "+" is a prefix completed at run time ("Shapes" + number), and "%d" in a key stands for a
// number filled in before the lookup ("MI_GameBkgPocket%d").
#include "game/shape_styles.h"
#include "lang_data/shipped_language_files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>

namespace quorl {
namespace {

namespace fs = std::filesystem;

struct TLookup {
    std::string file;
    int line = 0;
    int32_t group = -1;
    std::string key;
    bool prefix = false;
};

int32_t GroupOfEnumerator(const std::string& name) {
    static const std::map<std::string, int32_t> groups = {{"LG_LANGUAGE_INFO", LG_LANGUAGE_INFO},
                                                          {"LG_ALL", LG_ALL},
                                                          {"LG_MAIN_FORM", LG_MAIN_FORM},
                                                          {"LG_LOAD_SAVE_FORM", LG_LOAD_SAVE_FORM},
                                                          {"LG_POCKET", LG_POCKET},
                                                          {"LG_OPTIONS", LG_OPTIONS},
                                                          {"LG_INFO", LG_INFO},
                                                          {"LG_CREDITS", LG_CREDITS},
                                                          {"LG_ABOUT", LG_ABOUT},
                                                          {"LG_THUMBNAIL", LG_THUMBNAIL},
                                                          {"LG_DOWNLOAD", LG_DOWNLOAD},
                                                          {"LG_FINISH", LG_FINISH},
                                                          {"LG_QUICK_HELP", LG_QUICK_HELP},
                                                          {"LG_COLOR_PICKER", LG_COLOR_PICKER},
                                                          {"LG_EXTRA", LG_EXTRA}};
    const auto it = groups.find(name);
    return it == groups.end() ? -1 : it->second;
}

std::vector<TLookup> ScanLookups(const std::string& file, const std::string& text) {
    static const std::regex pair(
        R"re((?:"([^"\\\n]*)"|\b(LG_[A-Z_]+))\s*,\s*"([A-Za-z_][A-Za-z0-9_%]*)"(\s*\+)?(\s*,\s*")?)re");
    std::vector<TLookup> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it) {
        const std::smatch& m = *it;
        TLookup l;
        l.group = m[1].matched ? LangGroupOf(m[1].str()) : GroupOfEnumerator(m[2].str());
        l.key = m[3].str();
        // Not a lookup: an unknown group, a list of the group names themselves, or a value of
        // the settings file, whose sections share some names ("Download", "DnSrc", "").
        if (l.group < 0 || LangGroupOf(l.key) >= 0 || m[5].matched) continue;
        l.prefix = m[4].matched;
        l.file = file;
        l.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(0), '\n'));
        found.push_back(std::move(l));
    }
    // Caption tables name their window's group once and then only keys:
    // TCaptionTable(LG_OPTIONS).Add("CB_AutoSave", box).AddToolTip("Mix_Random", picture). Each
    // key belongs to the table begun last before it.
    static const std::regex table(R"re(TCaptionTable\s*(?:[A-Za-z_]\w*\s*)?[({]\s*(\w+))re");
    static const std::regex add(
        R"re(\.\s*(?:Add|AddWithLineBreaks|AddToolTip)\s*\(\s*"([A-Za-z_][A-Za-z0-9_%]*)"(\s*\+)?)re");
    std::vector<std::pair<ptrdiff_t, int32_t>> tables; // position, group
    for (std::sregex_iterator it(text.begin(), text.end(), table), end; it != end; ++it)
        tables.emplace_back(it->position(0), GroupOfEnumerator((*it)[1].str()));
    for (std::sregex_iterator it(text.begin(), text.end(), add), end; it != end; ++it) {
        const std::smatch& m = *it;
        int32_t group = -1;
        for (const auto& [pos, g] : tables)
            if (pos < m.position(0)) group = g;
        if (group < 0) continue;
        TLookup l;
        l.group = group;
        l.key = m[1].str();
        l.prefix = m[2].matched;
        l.file = file;
        l.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(0), '\n'));
        found.push_back(std::move(l));
    }
    return found;
}

// Most sources name no group at all; the regular expression is only run on those that do.
bool MayLookUp(const std::string& text) {
    if (text.find("LG_") != std::string::npos) return true;
    for (std::string_view g : LANG_GROUP_NAMES)
        if (text.find("\"" + std::string(g) + "\"") != std::string::npos) return true;
    return false;
}

std::vector<TLookup> ScanSources() {
    std::vector<TLookup> all;
    for (const char* folder : {"src", "tools"}) {
        const fs::path root = fs::path(QUORL_SOURCE_DIR) / folder;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            if (!MayLookUp(text.str())) continue;
            auto found =
                ScanLookups(fs::relative(entry.path(), QUORL_SOURCE_DIR).string(), text.str());
            all.insert(all.end(), found.begin(), found.end());
        }
    }
    return all;
}

bool EnglishHas(const TLangTexts& english, const TLookup& l) {
    std::string pattern = l.prefix ? l.key + "[0-9]+" : l.key;
    if (!l.prefix && l.key.find("%d") == std::string::npos) return english.Has(l.group, l.key);
    pattern = std::regex_replace(pattern, std::regex("%d"), "[0-9]+");
    const std::regex whole(pattern, std::regex::icase);
    for (const LANG_ITEM& item : english.Items())
        if (item.group == l.group && std::regex_match(item.key, whole)) return true;
    return false;
}

TEST(LookedUpKeys, TheScanFindsEachFormOfLookup) {
    const auto found = ScanLookups("x.cpp", "ui.Ask({\"Main Form\", \"Q_SaveChanges\", {}});\n"
                                            "t.Lookup(LG_LOAD_SAVE_FORM, \"Shapes\" + n);\n"
                                            "Fmt(\"Main Form\", \"MI_GameBkgPocket%d\", i);\n"
                                            "names = {\"All\", \"Main Form\", \"Pocket\"};\n"
                                            "Parts(jpeg, \"Info\", \"q\", parts);\n"
                                            "Foo(\"Other\", \"B_Ok\");\n"
                                            "ReadInt(\"Download\", \"DnSrc\", \"\", 1);\n");
    ASSERT_EQ(found.size(), 4u); // the group list, the unknown group and the setting are no lookups
    EXPECT_EQ(found[0].group, LG_MAIN_FORM);
    EXPECT_EQ(found[0].key, "Q_SaveChanges");
    EXPECT_EQ(found[1].group, LG_LOAD_SAVE_FORM);
    EXPECT_TRUE(found[1].prefix);
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[2].key, "MI_GameBkgPocket%d");
    EXPECT_EQ(found[3].group, LG_INFO);

    const TLangTexts english = test::LanguageTexts("english");
    EXPECT_TRUE(EnglishHas(english, found[0]));
    EXPECT_TRUE(EnglishHas(english, found[1]));
    EXPECT_TRUE(EnglishHas(english, found[2]));
    EXPECT_FALSE(EnglishHas(english, found[3]));
}

TEST(LookedUpKeys, CaptionTablesLookUpInTheirWindowsGroup) {
    const auto found = ScanLookups("x.cpp", "list.Add(\"x\");\n"
                                            "captions.Register(this, TCaptionTable(LG_OPTIONS)\n"
                                            "    .Add(\"CB_AutoSave\", CB_AutoSave)\n"
                                            "    .Add(LG_ALL, \"B_Ok\", B_Ok)\n"
                                            "    .AddToolTip(\"Key\" + n, box));\n"
                                            "TCaptionTable t(LG_FINISH);\n"
                                            "t.AddWithLineBreaks(\"L_Solved\", label);\n"
                                            "TCaptionTable u(group);\n"
                                            "u.Add(\"Anything\", label);\n");
    // The Add before any table, and the one of a table whose group is not named, are skipped.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].group, LG_ALL); // the pair form, found first
    EXPECT_EQ(found[0].key, "B_Ok");
    EXPECT_EQ(found[1].group, LG_OPTIONS);
    EXPECT_EQ(found[1].key, "CB_AutoSave");
    EXPECT_EQ(found[1].line, 3);
    EXPECT_EQ(found[2].group, LG_OPTIONS);
    EXPECT_TRUE(found[2].prefix);
    EXPECT_EQ(found[3].group, LG_FINISH);
    EXPECT_EQ(found[3].key, "L_Solved");
}

TEST(LookedUpKeys, EveryKeyTheSourcesLookUpIsInEnglish) {
    const TLangTexts english = test::LanguageTexts("english");
    ASSERT_FALSE(english.Empty());
    const std::vector<TLookup> lookups = ScanSources();
    // The cutters' paint error has been looked up this way from the start; finding it shows the
    // scan still sees the sources.
    EXPECT_TRUE(std::any_of(lookups.begin(), lookups.end(), [](const TLookup& l) {
        return l.group == LG_MAIN_FORM && l.key == "MS_PaintError";
    }));
    for (const TLookup& l : lookups)
        EXPECT_TRUE(EnglishHas(english, l))
            << l.file << ":" << l.line << ": " << LANG_GROUP_NAMES[l.group] << " / " << l.key
            << (l.prefix ? " (prefix)" : "") << " is not in english.lng";
}

// The shape styles' names are looked up from their table, which the scan does not read.
TEST(LookedUpKeys, EveryShapeStyleNameIsInEnglish) {
    const TLangTexts english = test::LanguageTexts("english");
    ASSERT_FALSE(english.Empty());
    for (const TShapeStyle& style : SHAPE_STYLES)
        EXPECT_TRUE(english.Has(LG_LOAD_SAVE_FORM, style.textKey)) << style.textKey;
}

} // namespace
} // namespace quorl
