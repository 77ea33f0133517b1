/*
 * Turns language files into a searchable table of texts and finds out which languages, flag
 * pictures and help pages the language folder holds. File bytes are decoded, split into trimmed
 * lines and stored as items, with an index from group and key to the first matching item; lookups
 * go through that index and give back the key when nothing matches. Listing the languages reads
 * their info groups without touching the texts in force. At start English is loaded first, so a
 * later load that fails still leaves texts to show.
 */
#include "lang/lang.h"

#include "base/text_and_files.h"
#include "game/player_ui.h"
#include "lang/text_decode.h"
#include "lang/text_format.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace quorl {

namespace {

// The one-character prefix keeps equal keys of different groups apart: "Ok" is stored as "Bok" for
// group 1 and as "Fok" for group 5. Storing and finding both build the key here, which is what
// makes lookups ignore ASCII case.
std::string IndexKey(int32_t group, std::string_view key) {
    std::string k(1, static_cast<char>('A' + group));
    k += LowerAscii(key);
    return k;
}

// The group whose mark "[" name "]" begins the trimmed line, or -1.
int32_t GroupOfLine(std::string_view line) {
    for (int32_t g = 0; g < LG_COUNT; ++g) {
        // The size test must come first, as it keeps the index of the closing bracket within the
        // line: "[All]" has 5 characters, the name 3, and the bracket stands at 4. Text after the
        // bracket is ignored.
        const std::string_view name = LANG_GROUP_NAMES[g];
        if (line.size() >= name.size() + 2 && line[0] == '[' && line[name.size() + 1] == ']' &&
            line.substr(1, name.size()) == name)
            return g;
    }
    return -1;
}

// "<key> value": false when the line is no item.
bool SplitItem(std::string_view line, std::string_view& key, std::string_view& value) {
    if (line.empty() || line[0] != '<') return false;
    const size_t close = line.find('>');
    if (close == std::string_view::npos) return false;
    key = TrimControls(line.substr(1, close - 1));
    value = TrimControls(line.substr(close + 1));
    return true;
}

// The entry of `dir` named `wanted`, or else one whose name matches it ignoring ASCII case.
std::string FindEntry(const std::string& dir, const std::string& wanted) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(dir) / wanted, ec)) return dir + wanted;
    // When several names differ only in case, the first one the directory yields is taken, and
    // that order is unspecified.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (EqualsNoCase(name, wanted) && it->is_regular_file(ec)) return dir + name;
    }
    return {};
}

} // namespace

int32_t LangGroupOf(std::string_view name) {
    for (int32_t g = 0; g < LG_COUNT; ++g)
        if (LANG_GROUP_NAMES[g] == name) return g;
    return -1;
}

void TLangTexts::Clear() {
    items_.clear();
    index_.clear();
}

void TLangTexts::Parse(std::string_view fileBytes) {
    Clear();
    const std::string text = DecodeText(fileBytes);
    int32_t group = -1;
    for (std::string_view raw : SplitLines(text)) {
        const std::string_view line = TrimControls(raw);
        if (line.empty()) continue;
        if (line[0] == '[') {
            if (const int32_t g = GroupOfLine(line); g >= 0) group = g;
            continue;
        }
        std::string_view key, value;
        if (group < 0 || !SplitItem(line, key, value)) continue;
        // items_.size() is the position the push below fills, so these two lines must keep their
        // order.
        index_.emplace(IndexKey(group, key), items_.size()); // the first of equal keys wins
        // Key and value are views into the local decoded text and have to be copied. A repeated
        // key is still listed here, though lookups do not reach it.
        items_.push_back({group, std::string(key), std::string(value)});
    }
}

TResult TLangTexts::LoadFile(const std::string& path) {
    // A failed read returns before Parse is entered, so the Clear at its start does not run and
    // the old items survive.
    Parse(QUORL_TRY(ReadFileText(path)));
    return TResult::Success();
}

const LANG_ITEM* TLangTexts::Find(int32_t group, std::string_view key) const {
    // The range test also catches the -1 of an unknown group name. The pointer returned below goes
    // into items_, so it is valid only until the next Parse or Clear.
    if (group < 0 || group >= LG_COUNT) return nullptr;
    const auto it = index_.find(IndexKey(group, key));
    return it == index_.end() ? nullptr : &items_[it->second];
}

bool TLangTexts::Has(int32_t group, std::string_view key) const {
    return Find(group, key) != nullptr;
}

std::string TLangTexts::Lookup(int32_t group, std::string_view key) const {
    const LANG_ITEM* item = Find(group, key);
    return item ? item->value : std::string(key);
}

std::string TLangTexts::Lookup(std::string_view group, std::string_view key) const {
    return Lookup(LangGroupOf(group), key);
}

std::string TLangTexts::LookupLines(int32_t group, std::string_view key) const {
    return ExpandLineBreaks(Lookup(group, key));
}

// Line breaks are expanded before the arguments go in, so a path holding "$D" is shown unchanged.
// When the item is missing, its key serves as the format.
std::string TLangTexts::TextOf(const TUiText& text, bool lineBreaks) const {
    std::string format = Lookup(std::string_view(text.group), text.key);
    if (lineBreaks) format = ExpandLineBreaks(format);
    return FormatText(format, text.args);
}

bool ReadLanguageInfo(std::string_view fileBytes, std::string_view name, LANG_INFO& info) {
    info = {};
    info.name = std::string(name);
    const std::string text = DecodeText(fileBytes);
    bool inGroup = false, found = false;
    for (std::string_view raw : SplitLines(text)) {
        const std::string_view line = TrimControls(raw);
        if (!line.empty() && line[0] == '[') {
            // Even a "[" line that names no group ends the reading here, whereas Parse would stay
            // in the current group.
            if (inGroup) break;
            if (GroupOfLine(line) == LG_LANGUAGE_INFO) inGroup = found = true;
            continue;
        }
        std::string_view key, value;
        if (!inGroup || !SplitItem(line, key, value)) continue;
        const std::string k = LowerAscii(key);
        if (k == "engname")
            info.engname = value;
        else if (k == "localname")
            info.localname = value;
        else if (k == "author")
            info.author = value;
        else if (k == "l_onlyinterface")
            info.l_onlyinterface = value;
    }
    // An item present with an empty value falls back as well, so BuildLanguageList has a name to
    // sort by.
    if (info.engname.empty()) info.engname = info.name;
    return found;
}

std::vector<LANG_INFO> BuildLanguageList(const std::string& langDir) {
    std::vector<LANG_INFO> list;
    std::error_code ec;
    if (!fs::is_directory(langDir, ec) && !fs::create_directories(langDir, ec)) return list;
    for (fs::directory_iterator it(langDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // The size test rejects a file called just ".lng", whose language name would be empty.
        // "german.lng" has 10 characters, and the first 6 give "german".
        if (file.size() <= 4 || !EndsWithNoCase(file, ".lng")) continue;
        if (file.front() == '.') continue; // hidden: no language the player put there
        // The loop stops when ec is set, so each entry gets an error code of its own: one that
        // cannot be examined is skipped and the rest are still listed.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const std::string name = file.substr(0, file.size() - 4);
        const TResultOf<std::string> bytes = ReadFileText(langDir + file);
        LANG_INFO info;
        if (!bytes || !ReadLanguageInfo(*bytes, name, info)) continue;
        info.sFlagFile = FindFlagFile(langDir, name);
        info.bHelp = !FindHelpFolder(langDir, name).empty();
        list.push_back(std::move(info));
    }
    std::stable_sort(list.begin(), list.end(), [](const LANG_INFO& a, const LANG_INFO& b) {
        return LowerAscii(a.engname) < LowerAscii(b.engname);
    });
    return list;
}

// A mark is removed wherever it stands, not just at the end: "Open..." with the shortcut "Ctrl+O"
// becomes "Open (Ctrl+O)".
std::string ToolbarHint(std::string_view caption, std::string_view shortcut) {
    std::string hint(caption);
    for (std::string_view dots : {std::string_view("..."), std::string_view("\u2026")})
        if (const size_t at = hint.find(dots); at != std::string::npos) hint.erase(at, dots.size());
    if (!shortcut.empty()) hint += " (" + std::string(shortcut) + ")";
    return hint;
}

bool IsSafeLanguageName(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    // Without the cast, bytes of non-ASCII UTF-8 letters would be negative where char is signed
    // and would count as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

std::string FindLanguageFile(const std::string& langDir, std::string_view name) {
    if (!IsSafeLanguageName(name)) return {};
    // For "German" the exact try is "german.lng"; a file stored as "German.lng" is then found by
    // scanning the folder.
    return FindEntry(langDir, LowerAscii(name) + ".lng");
}

std::string FindFlagFile(const std::string& langDir, std::string_view name) {
    if (!IsSafeLanguageName(name)) return {};
    return FindEntry(langDir, LowerAscii(name) + ".bmp");
}

std::string FindHelpFolder(const std::string& langDir, std::string_view name) {
    if (!IsSafeLanguageName(name)) return {};
    const std::string helpDir = langDir + "help/";
    std::error_code ec;
    std::string folder;
    // Unlike the file searches, this tries the name as it is spelt, not in lower case, before it
    // compares entries ignoring case.
    if (fs::is_directory(helpDir + std::string(name), ec)) {
        folder = helpDir + std::string(name) + "/";
    } else {
        for (fs::directory_iterator it(helpDir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            if (EqualsNoCase(entry, name) && it->is_directory(ec)) {
                folder = helpDir + entry + "/";
                break;
            }
        }
    }
    // Only the folder chosen above is tested; if it lacks index.html, no other spelling is tried.
    if (folder.empty() || !fs::is_regular_file(folder + "index.html", ec)) return {};
    return folder;
}

bool LoadLanguageTexts(LANG_P& lang, const std::string& langDir, std::string_view name,
                       IPlayerUi& ui) {
    const std::string path = FindLanguageFile(langDir, name);
    if (path.empty() || !lang.Texts.LoadFile(path)) {
        // If no file was found, the warning shows the lower-case path that was tried first; a file
        // that exists but could not be read is shown under its real path.
        const std::string shown = path.empty() ? langDir + LowerAscii(name) + ".lng" : path;
        ui.MessageBox({std::string(LANG_GROUP_NAMES[LG_OPTIONS]), "MS_CantFindLangFile", {shown}},
                      TMsgIcon::Warning, TMsgButtons::Ok);
        return false;
    }
    return true;
}

std::string ApplyStartLanguage(LANG_P& lang, const std::string& langDir, std::string_view stored,
                               IPlayerUi& ui) {
    LoadLanguageTexts(lang, langDir, DEFAULT_LANGUAGE, ui);
    std::string help = FindHelpFolder(langDir, DEFAULT_LANGUAGE);
    lang.sCurLang =
        IsSafeLanguageName(stored) ? std::string(stored) : std::string(DEFAULT_LANGUAGE);
    if (lang.sCurLang != DEFAULT_LANGUAGE) {
        // A successful load replaces all the English items, so a key this file lacks shows as the
        // key itself, not as the English text.
        if (const std::string path = FindLanguageFile(langDir, lang.sCurLang); !path.empty())
            (void)lang.Texts.LoadFile(path); // unreadable: English stays in force
        // Help is chosen separately from the texts: a language without pages of its own keeps the
        // English ones.
        if (std::string own = FindHelpFolder(langDir, lang.sCurLang); !own.empty())
            help = std::move(own);
    }
    return help;
}

} // namespace quorl
