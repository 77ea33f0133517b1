// Localisation: the language files, the lookup of every visible text by group and key, the list
// of languages the player can choose and the language in force. Texts are UTF-8 throughout.
#pragma once

#include "raster/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorl {

struct TUiText;
class IPlayerUi;

// The groups of a language file, in their fixed order. Files name them by LANG_GROUP_NAMES.
enum TLangGroup : int32_t {
    LG_LANGUAGE_INFO = 0,
    LG_ALL,
    LG_MAIN_FORM,
    LG_LOAD_SAVE_FORM,
    LG_POCKET,
    LG_OPTIONS,
    LG_INFO,
    LG_CREDITS,
    LG_ABOUT,
    LG_THUMBNAIL,
    LG_DOWNLOAD,
    LG_FINISH,
    LG_QUICK_HELP,
    LG_COLOR_PICKER,
    LG_EXTRA,
    LG_COUNT
};

inline constexpr std::array<std::string_view, LG_COUNT> LANG_GROUP_NAMES = {
    "Language Info", "All",    "Main Form",  "Load/Save Form", "Pocket",
    "Options",       "Info",   "Credits",    "About",          "Thumbnail",
    "Download",      "Finish", "Quick Help", "Color Picker",   "Extra"};

// The group named exactly `name` ("Main Form"), or -1.
int32_t LangGroupOf(std::string_view name);

// One item of a language file.
struct LANG_ITEM {
    int32_t group = 0;
    std::string key;
    std::string value;
};

// The texts of one language file, in file order, with their lookup.
class TLangTexts {
public:
    // Replaces the items by those of a language file's bytes (any encoding DecodeText knows).
    // Lines are trimmed; "[Group]" at the start of a line opens that group (names are
    // case-sensitive; a "[" line naming no group keeps the current one); "<key> value" is an
    // item of the current group; items before the first group and every other line are ignored.
    void Parse(std::string_view fileBytes);
    // Parse of a file; a failure with the items unchanged when it cannot be read.
    TResult LoadFile(const std::string& path);
    void Clear();

    // The value of the first item of `group` whose key equals `key` ignoring ASCII case; the key
    // itself when there is none (so a missing translation shows, but never fails).
    [[nodiscard]] std::string Lookup(int32_t group, std::string_view key) const;
    // The same with the group given by its name; an unknown group yields the key.
    [[nodiscard]] std::string Lookup(std::string_view group, std::string_view key) const;
    // Lookup, then every "$D" replaced by a line break (message boxes and a few captions).
    [[nodiscard]] std::string LookupLines(int32_t group, std::string_view key) const;
    // The text a player UI shows for `text`: looked up, "$D" expanded when `lineBreaks`, then
    // formatted with text.args by FormatText (the arguments are never expanded or formatted).
    [[nodiscard]] std::string TextOf(const TUiText& text, bool lineBreaks) const;
    // True when the file in force has the item (for tools and tests).
    [[nodiscard]] bool Has(int32_t group, std::string_view key) const;

    [[nodiscard]] const std::vector<LANG_ITEM>& Items() const { return items_; }
    [[nodiscard]] bool Empty() const { return items_.empty(); }

private:
    [[nodiscard]] const LANG_ITEM* Find(int32_t group, std::string_view key) const;

    std::vector<LANG_ITEM> items_;
    // Group (one char) + lower-cased key → index of the first such item.
    std::unordered_map<std::string, size_t> index_;
};

// One language the player can choose.
struct LANG_INFO {
    std::string name; // the file's name without ".lng", as it stands in the folder
    std::string engname, localname, author, l_onlyinterface;
    std::string sFlagFile; // the flag picture; empty when there is none
    bool bHelp = false;    // help pages exist in this language
};

// The "Language Info" group of a language file's bytes: from its group line up to the next "["
// line, keys compared lower-cased, the last value seen wins; engname falls back to `name`.
// False when the file has no such group (it is then no language to offer).
bool ReadLanguageInfo(std::string_view fileBytes, std::string_view name, LANG_INFO& info);

// Every "*.lng" file of `langDir` that has a Language Info group, sorted by engname ignoring
// ASCII case. Creates the folder when it is missing; empty when there is none.
std::vector<LANG_INFO> BuildLanguageList(const std::string& langDir);

// Language names come from the settings file: one holding "/", "\", ".." or a control
// character, or an empty one, could name a file outside the language folder and is refused.
bool IsSafeLanguageName(std::string_view name);
// The language file of `name` in `langDir` (which ends in "/"): name in lower case + ".lng", or
// else the entry whose name matches that ignoring ASCII case (file names are case-sensitive
// here). Empty when there is none or the name is refused.
std::string FindLanguageFile(const std::string& langDir, std::string_view name);
// The flag picture (name + ".bmp") found the same way; empty when none.
std::string FindFlagFile(const std::string& langDir, std::string_view name);
// The folder of the help pages of `name`: langDir + "help/" + name + "/", when it holds
// "index.html"; empty otherwise.
std::string FindHelpFolder(const std::string& langDir, std::string_view name);

// A toolbar button's hint from its command's caption: the first "..." and then the first "…"
// removed, then " (" shortcut ")" when the command has a shortcut.
std::string ToolbarHint(std::string_view caption, std::string_view shortcut);

inline constexpr std::string_view DEFAULT_LANGUAGE = "english";

// The language state: the list offered by the options dialog, the texts in force, the current
// language name (stored in the settings) and the download dialog's title from the file.
struct LANG_P {
    std::vector<LANG_INFO> aList;
    TLangTexts Texts;
    std::string sCurLang = std::string(DEFAULT_LANGUAGE);
    std::string sDownloadTitle;
};

// Loads the file of language `name` into lang.Texts. When it is missing (or the name is
// refused) the player is warned with Options / "MS_CantFindLangFile" (the path as its argument),
// the texts in force stay, and the result is false. sCurLang is left to the caller.
bool LoadLanguageTexts(LANG_P& lang, const std::string& langDir, std::string_view name,
                       IPlayerUi& ui);

// The language at start: the English texts first (a missing English file warns), then those of
// the stored language when its file exists (silently kept English otherwise). Sets sCurLang to
// the stored name, or to English when the name is refused. Returns the help folder: the stored
// language's when it has help pages, else English's, else empty.
std::string ApplyStartLanguage(LANG_P& lang, const std::string& langDir, std::string_view stored,
                               IPlayerUi& ui);

} // namespace quorl
