/*
 * Moves the settings between a TSettings and the lines of an ini file, and keeps the list of
 * recent files. Reading starts from defaults and checks most numbers against their range, so a
 * damaged value falls back instead of reaching the rest of the program. Writing and listing both
 * go through WalkForWriting, which hands each value as text to a TSink. A value added there needs
 * a matching read in ReadSettingsFrom, with the same section, subsection and key.
 */
#include "settings/settings.h"

#include "base/text_and_files.h"
#include "game/shape_styles.h"
#include "lang/lang.h"
#include "settings/ini_lines.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace quorl {
namespace {

// The error_code overload keeps a bad path or an unreadable folder from throwing; either counts as
// no file.
bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A path without a slash comes back whole.
std::string FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An outside value is replaced by the default, not clamped to the nearer end: an interval of 75
// with the range 1 to 60 gives the default, not 60.
int32_t InRange(int32_t v, int32_t lo, int32_t hi, int32_t def) {
    return v >= lo && v <= hi ? v : def;
}

// One place for the stored values and their order: writing, listing and the tests all walk
// this, so the file and `quorl-tool settings` cannot drift apart.
struct TSink {
    // Receives section, subsection, key and value. The first three are views that may point at a
    // temporary, as the "Last" names do, so a receiver that keeps them must copy them. It must be
    // set before any of the calls below.
    std::function<void(std::string_view, std::string_view, std::string_view, std::string)> put;
    void Str(std::string_view s, std::string_view u, std::string_view k, std::string v) {
        put(s, u, k, std::move(v));
    }
    void Int(std::string_view s, std::string_view u, std::string_view k, int32_t v) {
        put(s, u, k, std::to_string(v));
    }
    void Bool(std::string_view s, std::string_view u, std::string_view k, bool v) {
        put(s, u, k, v ? "1" : "0");
    }
};

// Gives the values to the sink in a fixed order. An empty subsection or key means that the value
// has no such level.
void WalkForWriting(const TSettings& s, TSink& w) {
    const JIG_P& d = s.DefJig;
    w.Bool("Main", "DefJigP", "Rotate", d.Rotate != 0);
    w.Int("Main", "DefJigP", "BorderStyle", d.BorderStyle);
    w.Int("Main", "DefJigP", "ShapeStyle", d.ShapeStyle);
    w.Int("Main", "DefJigP", "Level", d.Level);
    w.Int("Main", "DefJigP", "SpreadOut", d.SpreadOut);
    w.Bool("Main", "DefJigP", "FitToScreen", d.FitToScreen != 0);
    w.Bool("Main", "AutoSave", "Enabled", s.AutoSave.bEnabled);
    w.Int("Main", "AutoSave", "Interval", s.AutoSave.iIntervalMin);
    w.Bool("Main", "Sound", "", s.bSoundPlay);
    w.Int("Main", "Embossing", "Style", s.Opt.EmbossStyle);
    w.Int("Main", "Embossing", "WoodStyle", s.Opt.WoodStyle);
    w.Int("Main", "Embossing", "WoodColor", static_cast<int32_t>(s.Opt.WoodColor));
    w.Bool("Main", "ShowConj", "", s.bVisualShowJoin);
    if (s.bGhost || s.iGhostOpacity != GHOST_DEFAULT_OPACITY) {
        w.Bool("Main", "Ghost", "Enabled", s.bGhost);
        w.Int("Main", "Ghost", "Opacity", s.iGhostOpacity);
    }
    w.Bool("Main", "FullScreen", "", s.bFullScreen);
    const PLAY_P& p = s.Play;
    w.Int("Play", "RotCW", "Button", p.RotCW_Button);
    w.Int("Play", "RotCW", "Shift", p.RotCW_Shift);
    w.Int("Play", "RotCCW", "Button", p.RotCCW_Button);
    w.Int("Play", "RotCCW", "Shift", p.RotCCW_Shift);
    w.Int("Play", "MoveOW", "Button", p.MoveOW_Button);
    w.Int("Play", "MoveOW", "Shift", p.MoveOW_Shift);
    w.Bool("Play", "SingleMainWindow", "", p.bSingleWin != 0);
    w.Bool("Play", "ClickToDrag", "", p.bClickToDrag != 0);
    w.Int("Play", "StuckKoef", "", s.Opt.iStuckKoef);
    w.Str("Lang", "Lang", "", s.sCurLang);
    w.Bool("Lang", "QuickHelp", "", s.bShowQuickHelp);
    // A count outside the array is written as 0, so the loop below cannot run past aLast.
    const int32_t count = InRange(s.Recent.LastFileNum, 0, MAX_LAST_FILES, 0);
    w.Int("Files", "LastFileNum", "", count);
    for (int32_t i = 0; i < count; ++i)
        w.Str("Files", "Last" + std::to_string(i), "", s.Recent.aLast[i].sPath);
    w.Str("Download", "DnSrc", "", s.Opt.sDnSrc);
    w.Bool("Download", "UseSecure", "", s.Opt.bUseSecure != 0);
    w.Int("Download", "SecureMethodInd", "", s.Opt.iSecureMethodInd);
}

} // namespace

// The byte order here must stay the one FromBytes expects: button before shift for each action,
// then the two flags.
std::array<uint8_t, 8> PLAY_P::ToBytes() const {
    return {RotCW_Button,  RotCW_Shift,  RotCCW_Button, RotCCW_Shift,
            MoveOW_Button, MoveOW_Shift, bSingleWin,    bClickToDrag};
}

// Fills the fields by position, so it depends on their order of declaration in PLAY_P. The bytes
// are taken as they are, without a check that the pairs are known combinations.
PLAY_P PLAY_P::FromBytes(const std::array<uint8_t, 8>& b) {
    return {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
}

// The result is an index into MOUSE_COMBOS, or -1 when no entry has both this button and this
// shift; ReadSettingsFrom uses the -1 to turn down stored pairs.
int32_t MouseComboOf(uint8_t button, uint8_t shift) {
    for (size_t i = 0; i < MOUSE_COMBOS.size(); ++i)
        if (MOUSE_COMBOS[i].Button == button && MOUSE_COMBOS[i].Shift == shift)
            return static_cast<int32_t>(i);
    return -1;
}

// Puts the path first and moves the entries before its old place down by one. An empty path
// changes nothing.
void TRecentFiles::Add(const std::string& path) {
    if (path.empty()) return;
    int32_t found = -1;
    for (int32_t i = 0; i < LastFileNum; ++i)
        if (EqualsNoCase(aLast[i].sPath, path)) found = i;
    // The last slot to overwrite: the path's old place if it is listed, otherwise the first free
    // slot, or the oldest entry when the list is full. With the path found at 2, entries 0 and 1
    // move to 1 and 2 and the count stays.
    const int32_t last = found >= 0 ? found : std::min(LastFileNum, MAX_LAST_FILES - 1);
    // Runs from the end down so that each entry is copied before it is overwritten.
    for (int32_t i = last; i > 0; --i)
        aLast[i] = aLast[i - 1];
    if (found < 0) LastFileNum = std::min(LastFileNum + 1, MAX_LAST_FILES);
    aLast[0].sPath = path;
    aLast[0].sName = FileNameOf(path);
    // Shifting copied the tags along with the entries, so they are set again to follow the
    // position.
    for (int32_t i = 0; i < MAX_LAST_FILES; ++i)
        aLast[i].iTag = 100 + i;
}

// Numbers from 1 for the reader: index 0 gives "&1. " and the name. The index is not checked, so
// it must lie within aLast.
std::string TRecentFiles::Caption(int32_t i) const {
    return "&" + std::to_string(i + 1) + ". " + aLast[i].sName;
}

// Filled by position; the order must match the fields of TSettingsPaths.
TSettingsPaths SettingsPathsOf(const FILE_NAMES& fn) {
    return {fn.sIniFile, fn.sPlayerJigDir, fn.sSolveDir, fn.sJigExt, fn.sSolveExt, fn.bFirstRun};
}

JIG_P TSettings::DefaultJigP() {
    JIG_P d;
    d.Level = 6;
    d.Rotate = 0;
    d.BorderStyle = 0;
    d.ShapeStyle = 3;
    d.SpreadOut = 0;
    d.FitToScreen = 1;
    return d;
}

// Fills all of `s` afresh, so nothing the caller had in it survives, the recent files included. A
// missing key keeps the default already in `s`, while a number out of range takes it from `def`.
void ReadSettingsFrom(const TIniLines& ini, const TSettingsPaths& paths, TSettings& s) {
    s = TSettings{};
    const TSettings def;

    JIG_P& d = s.DefJig;
    d.Rotate = ini.ReadBool("Main", "DefJigP", "Rotate", d.Rotate != 0);
    d.BorderStyle =
        static_cast<uint8_t>(InRange(ini.ReadInt("Main", "DefJigP", "BorderStyle", d.BorderStyle),
                                     0, 1, def.DefJig.BorderStyle));
    d.ShapeStyle =
        static_cast<uint8_t>(InRange(ini.ReadInt("Main", "DefJigP", "ShapeStyle", d.ShapeStyle), 0,
                                     MAX_SHAPE_STYLE, def.DefJig.ShapeStyle));
    d.Level = InRange(ini.ReadInt("Main", "DefJigP", "Level", d.Level), 0, 13, def.DefJig.Level);
    d.SpreadOut = static_cast<uint8_t>(InRange(
        ini.ReadInt("Main", "DefJigP", "SpreadOut", d.SpreadOut), 0, 1, def.DefJig.SpreadOut));
    d.FitToScreen = ini.ReadBool("Main", "DefJigP", "FitToScreen", d.FitToScreen != 0);

    s.AutoSave.bEnabled = ini.ReadBool("Main", "AutoSave", "Enabled", s.AutoSave.bEnabled);
    s.AutoSave.SetInterval(
        InRange(ini.ReadInt("Main", "AutoSave", "Interval", s.AutoSave.iIntervalMin), 1, 60,
                def.AutoSave.iIntervalMin));
    s.bSoundPlay = ini.ReadBool("Main", "Sound", "", s.bSoundPlay);

    OPT_P& o = s.Opt;
    // Both styles are read before either is stored, because the old emboss value 4 decides the two
    // together: Style 4 gives no emboss with wood, whatever WoodStyle says.
    const int32_t emboss = ini.ReadInt("Main", "Embossing", "Style", o.EmbossStyle);
    const int32_t wood = ini.ReadInt("Main", "Embossing", "WoodStyle", o.WoodStyle);
    o.WoodColor = static_cast<TColor>(
        ini.ReadInt("Main", "Embossing", "WoodColor", static_cast<int32_t>(o.WoodColor)));
    if (emboss == 4) {
        // An older choice: wood without emboss.
        o.EmbossStyle = EMBOSS_NONE;
        o.WoodStyle = WOOD_WOOD;
    } else {
        o.EmbossStyle = static_cast<uint8_t>(InRange(emboss, 0, 3, def.Opt.EmbossStyle));
        o.WoodStyle = static_cast<uint8_t>(InRange(wood, 0, 2, def.Opt.WoodStyle));
    }
    // The depth is not stored in the file; it follows from the wood style, so it must be set after
    // the style is settled.
    o.WoodDepth = WoodDepthFor(o.WoodStyle);
    s.bVisualShowJoin = ini.ReadBool("Main", "ShowConj", "", s.bVisualShowJoin);
    s.bGhost = ini.ReadBool("Main", "Ghost", "Enabled", s.bGhost);
    s.iGhostOpacity = InRange(ini.ReadInt("Main", "Ghost", "Opacity", s.iGhostOpacity),
                              GHOST_MIN_OPACITY, GHOST_MAX_OPACITY, def.iGhostOpacity);
    s.bFullScreen = ini.ReadBool("Main", "FullScreen", "", s.bFullScreen);

    // A pair outside the seven combinations would leave an action no mouse can do: such a file
    // gets the standard pairs.
    PLAY_P& p = s.Play;
    // Button and shift alternate: action i has its button at 2 * i and its shift at 2 * i + 1, so
    // MoveOW uses 4 and 5.
    int32_t pairs[6];
    const char* names[3] = {"RotCW", "RotCCW", "MoveOW"};
    const uint8_t defaults[6] = {p.RotCW_Button, p.RotCW_Shift,   p.RotCCW_Button,
                                 p.RotCCW_Shift, p.MoveOW_Button, p.MoveOW_Shift};
    bool pairsValid = true;
    for (int i = 0; i < 3; ++i) {
        pairs[2 * i] = ini.ReadInt("Play", names[i], "Button", defaults[2 * i]);
        pairs[2 * i + 1] = ini.ReadInt("Play", names[i], "Shift", defaults[2 * i + 1]);
        // The range is checked on the full integers, before the narrowing below: a button of 257
        // would become 1 as a byte and could pass for a real one.
        const bool inBytes = pairs[2 * i] >= 0 && pairs[2 * i] <= 1 && pairs[2 * i + 1] >= 0 &&
                             pairs[2 * i + 1] <= 4;
        if (!inBytes || MouseComboOf(static_cast<uint8_t>(pairs[2 * i]),
                                     static_cast<uint8_t>(pairs[2 * i + 1])) < 0)
            pairsValid = false;
    }
    // All three pairs are taken or none: one bad pair leaves the six defaults in place, so stored
    // and standard pairs are never mixed.
    if (pairsValid) {
        p.RotCW_Button = static_cast<uint8_t>(pairs[0]);
        p.RotCW_Shift = static_cast<uint8_t>(pairs[1]);
        p.RotCCW_Button = static_cast<uint8_t>(pairs[2]);
        p.RotCCW_Shift = static_cast<uint8_t>(pairs[3]);
        p.MoveOW_Button = static_cast<uint8_t>(pairs[4]);
        p.MoveOW_Shift = static_cast<uint8_t>(pairs[5]);
    }
    p.bSingleWin = ini.ReadBool("Play", "SingleMainWindow", "", p.bSingleWin != 0);
    p.bClickToDrag = ini.ReadBool("Play", "ClickToDrag", "", p.bClickToDrag != 0);
    o.iStuckKoef =
        InRange(ini.ReadInt("Play", "StuckKoef", "", o.iStuckKoef), 10, 30, def.Opt.iStuckKoef);

    // Recent files: a jigsaw or saved game is looked for in the player's own folder under the
    // same name, so a list from another machine or an older install still opens.
    const int32_t count = InRange(ini.ReadInt("Files", "LastFileNum", "", 0), 0, MAX_LAST_FILES, 0);
    TRecentFiles& r = s.Recent;
    for (int32_t i = 0; i < count; ++i) {
        // `i` counts the stored names and r.LastFileNum the accepted ones, so a skipped entry
        // leaves no gap: if Last1 is empty, Last2 lands in slot 1.
        const std::string path = ini.ReadString("Files", "Last" + std::to_string(i), "", "");
        if (path.empty()) continue; // nothing to open
        LAST_FILE& e = r.aLast[r.LastFileNum];
        e.sName = FileNameOf(path);
        const std::string ext = LowerExtension(e.sName);
        // The folder is chosen by extension, and stays empty for other kinds of file, which keep
        // their stored path. The name is appended directly, so the folder must end with its
        // separator.
        const std::string& own = ext == paths.sJigExt     ? paths.sPlayerJigDir
                                 : ext == paths.sSolveExt ? paths.sSolveDir
                                                          : std::string();
        // A file still where it was stays there unless the player's folder has one of that
        // name: a game opened from elsewhere keeps its recent entry.
        if (own.empty() || (IsRegularFile(path) && !IsRegularFile(own + e.sName)))
            e.sPath = path;
        else
            e.sPath = own + e.sName;
        // Two stored paths may now name one file: it is one recent entry, the newer one.
        const auto same = [&e](const LAST_FILE& o) { return EqualsNoCase(o.sPath, e.sPath); };
        // Only the slots before this one are searched. They came earlier in the file, where the
        // newest is first, so the entry dropped is the older one.
        if (std::any_of(r.aLast.begin(), r.aLast.begin() + r.LastFileNum, same)) {
            // Clears the slot, which the next accepted entry will reuse because the count has not
            // moved.
            e = {};
            continue;
        }
        e.iTag = 100 + r.LastFileNum;
        ++r.LastFileNum;
    }
    // Unused slots get their tags too, as TRecentFiles::Add leaves them.
    for (int32_t i = r.LastFileNum; i < MAX_LAST_FILES; ++i)
        r.aLast[i].iTag = 100 + i;

    s.sCurLang = ini.ReadString("Lang", "Lang", "", s.sCurLang);
    if (!IsSafeLanguageName(s.sCurLang)) s.sCurLang = DEFAULT_LANGUAGE; // could leave the folder
    s.bShowQuickHelp = ini.ReadBool("Lang", "QuickHelp", "", s.bShowQuickHelp);

    o.sDnSrc = ini.ReadString("Download", "DnSrc", "", o.sDnSrc);
    o.bUseSecure = ini.ReadBool("Download", "UseSecure", "", o.bUseSecure != 0);
    o.iSecureMethodInd = InRange(ini.ReadInt("Download", "SecureMethodInd", "", o.iSecureMethodInd),
                                 0, SECURE_METHOD_COUNT - 1, def.Opt.iSecureMethodInd);
    if (paths.bFirstRun) {
        // The file came with the program, not from this player: its download choices are not
        // theirs.
        o.sDnSrc = def.Opt.sDnSrc;
        o.bUseSecure = def.Opt.bUseSecure;
    }
}

// Fills `s` even when loading fails; the returned result is the caller's only sign of the failure.
TResult ReadSettings(const TSettingsPaths& paths, TSettings& s) {
    TIniLines ini;
    TResult loaded = ini.Load(paths.sIniFile);
    ReadSettingsFrom(ini, paths, s);
    return loaded;
}

// The sink holds `ini` by reference and lives only for this call. Nothing reaches the disk until
// the lines are saved.
void WriteSettingsTo(TIniLines& ini, const TSettings& s) {
    TSink sink{[&](std::string_view sec, std::string_view sub, std::string_view key,
                   std::string value) { ini.WriteString(sec, sub, key, value); }};
    WalkForWriting(s, sink);
}

// Loads the existing file first and sets the values in its lines. The result is that of the save;
// a failed load is not reported.
TResult WriteSettings(const std::string& iniFile, const TSettings& s) {
    TIniLines ini;
    if (!ini.Load(iniFile)) ini.Clear(); // unreadable: write a fresh file
    WriteSettingsTo(ini, s);
    return ini.Save(iniFile);
}

// Joins the levels with dots and leaves out an empty key: "Main.DefJigP.Rotate", but "Main.Sound".
// The order is that of WalkForWriting.
std::vector<std::pair<std::string, std::string>> ListSettings(const TSettings& s) {
    std::vector<std::pair<std::string, std::string>> list;
    TSink sink{
        [&](std::string_view sec, std::string_view sub, std::string_view key, std::string value) {
            std::string name = std::string(sec) + "." + std::string(sub);
            if (!key.empty()) name += "." + std::string(key);
            list.emplace_back(std::move(name), std::move(value));
        }};
    WalkForWriting(s, sink);
    return list;
}

} // namespace quorl
