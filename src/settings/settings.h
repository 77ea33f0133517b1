// Everything the player chooses that survives a restart: the records the game reads, their
// defaults, and reading and writing them through the settings file "quorl.ini".
#pragma once

#include "effects/effect_options.h"
#include "game/file_names.h"
#include "game/jig_records.h"
#include "raster/my_bitmap.h"
#include "raster/result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

class TIniLines;

// The download hosts offered in the options. Neutral placeholders: no public server is assumed
// to exist under these names.
inline constexpr std::array<std::string_view, 2> DN_SOURCES = {"downloads-a.invalid",
                                                               "downloads-b.invalid"};
inline constexpr std::string_view DEFAULT_SITE_JIGSAWS_DIR = "quorl/jigsaws_zub/";
inline constexpr int32_t SECURE_METHOD_COUNT = 7;
inline constexpr int32_t DEFAULT_SECURE_METHOD_IND = 5; // "TLS v1_2"

// Effect, snapping and download options.
struct OPT_P {
    uint8_t EmbossStyle = EMBOSS_PAPER;
    uint8_t WoodStyle = WOOD_SHADOWS;
    int32_t WoodDepth = WoodDepthFor(WOOD_SHADOWS); // follows WoodStyle; not stored
    TColor WoodColor = DEFAULT_WOOD_COLOR;
    int32_t iStuckKoef = 12; // snapping strength, 10..30
    std::string ThumbPath;   // not stored; empty: the program's thumbnail folder
    std::string SiteJigsawsDir = std::string(DEFAULT_SITE_JIGSAWS_DIR); // not stored
    std::string sDnSrc = std::string(DN_SOURCES[1]);
    uint8_t bUseSecure = 1; // HTTPS
    int32_t iSecureMethodInd = DEFAULT_SECURE_METHOD_IND;

    friend bool operator==(const OPT_P&, const OPT_P&) = default;
};

// The effects the pieces are drawn with, as the options say.
inline TEffectOptions EffectOptionsOf(const OPT_P& o) {
    return {o.EmbossStyle, o.WoodStyle, o.WoodColor};
}

// The mouse scheme. A _Button byte: 0 left, 1 right; a _Shift byte: modifier bits 1 Shift,
// 2 Alt, 4 Ctrl. Stored in saved games as these eight bytes in this order.
// Mouse buttons and modifier bits as the play area reports them; PLAY_P stores them as bytes.
enum TMouseButton : uint8_t { MB_LEFT = 0, MB_RIGHT = 1, MB_MIDDLE = 2 };
enum TModifier : uint32_t { MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4 };

struct PLAY_P {
    uint8_t RotCW_Button = 1;
    uint8_t RotCW_Shift = 4;
    uint8_t RotCCW_Button = 0;
    uint8_t RotCCW_Shift = 4;
    uint8_t MoveOW_Button = 1;
    uint8_t MoveOW_Shift = 0;
    uint8_t bSingleWin = 0;
    uint8_t bClickToDrag = 0;

    // The button bytes as buttons (a byte the file filled with anything else counts as is).
    [[nodiscard]] TMouseButton RotCWButton() const {
        return static_cast<TMouseButton>(RotCW_Button);
    }
    [[nodiscard]] TMouseButton RotCCWButton() const {
        return static_cast<TMouseButton>(RotCCW_Button);
    }
    [[nodiscard]] TMouseButton MoveOWButton() const {
        return static_cast<TMouseButton>(MoveOW_Button);
    }

    [[nodiscard]] std::array<uint8_t, 8> ToBytes() const;
    static PLAY_P FromBytes(const std::array<uint8_t, 8>& b);
    friend bool operator==(const PLAY_P&, const PLAY_P&) = default;
};

// The seven mouse combinations of the options dialog (names: language keys Key0..Key6).
struct TMouseCombo {
    uint8_t Button;
    uint8_t Shift;
};
inline constexpr std::array<TMouseCombo, 7> MOUSE_COMBOS = {
    {{0, 2}, {0, 4}, {0, 1}, {1, 0}, {1, 2}, {1, 4}, {1, 1}}};
// The combination number of a button and modifier pair, or -1.
int32_t MouseComboOf(uint8_t button, uint8_t shift);

inline constexpr PLAY_P PLAY_STANDARD{1, 4, 0, 4, 1, 0, 0, 0};
inline constexpr PLAY_P PLAY_SIMPLE{1, 0, 1, 4, 0, 4, 1, 1};

// The auto-save choice; the period is a fraction of a day.
struct TAutoSave {
    int32_t iIntervalMin = 10;
    bool bEnabled = true;
    double Period = 10 * 60 / 86400.0;
    void SetInterval(int32_t minutes) {
        iIntervalMin = minutes;
        Period = minutes * 60 / 86400.0;
    }
};

// One recent file and the menu command that shows it (tags 100..103).
struct LAST_FILE {
    std::string sPath;
    std::string sName; // the file name without folder
    int32_t iTag = 0;
};

inline constexpr int32_t MAX_LAST_FILES = 4;

struct TRecentFiles {
    std::array<LAST_FILE, MAX_LAST_FILES> aLast{};
    int32_t LastFileNum = 0;

    // Puts `path` first: an entry already listed (ignoring letter case) moves up, any other
    // pushes the rest down and the fourth out. An empty path is ignored.
    void Add(const std::string& path);
    // The menu caption of entry i: "&" i+1 ". " name.
    [[nodiscard]] std::string Caption(int32_t i) const;
};

// Where the settings live and where recent files are looked for.
struct TSettingsPaths {
    std::string sIniFile;
    std::string sPlayerJigDir; // recent jigsaws are looked for here (when not empty)
    std::string sSolveDir;     // and recent saved games here
    std::string sJigExt = ".qrl";
    std::string sSolveExt = ".sv1";
    bool bFirstRun = false; // the player's settings file did not exist at start
};
TSettingsPaths SettingsPathsOf(const FILE_NAMES& fn);

inline constexpr TColor DEFAULT_TABLE_COLOR = 0x989898;

// Every stored value, each with its default.
// The ghost's opacity, per cent.
inline constexpr int32_t GHOST_MIN_OPACITY = 10, GHOST_MAX_OPACITY = 60;
inline constexpr int32_t GHOST_DEFAULT_OPACITY = 25;

struct TSettings {
    JIG_P DefJig = DefaultJigP(); // stored: Level, Rotate, BorderStyle, ShapeStyle, SpreadOut,
                                  // FitToScreen
    TAutoSave AutoSave;
    bool bSoundPlay = true;
    OPT_P Opt;
    bool bVisualShowJoin = true;
    // The ghost picture behind the pieces; written only once it differs from these, so files
    // of the game before it read and list the same.
    bool bGhost = false;
    int32_t iGhostOpacity = GHOST_DEFAULT_OPACITY;
    bool bFullScreen = false;
    PLAY_P Play = PLAY_STANDARD;
    TRecentFiles Recent;
    std::string sCurLang = "english";
    bool bShowQuickHelp = true;
    TColor lBkg = DEFAULT_TABLE_COLOR; // not stored: reset at every start

    static JIG_P DefaultJigP();
};

// Fills `s` from the lines of a settings file, starting from the defaults. Values that tables
// or timers depend on fall back to their default when out of range; a stored emboss style of 4
// means no emboss with wood style 1; recent files are looked for in the player's folders; on a
// first run the download source and HTTPS switch go back to their defaults.
void ReadSettingsFrom(const TIniLines& ini, const TSettingsPaths& paths, TSettings& s);
// The defaults, then the file when it exists. A failure when it exists but cannot be read; the
// defaults are then in force.
TResult ReadSettings(const TSettingsPaths& paths, TSettings& s);

// Writes every stored value into `ini`, keeping its other lines.
void WriteSettingsTo(TIniLines& ini, const TSettings& s);
// Loads the file (keeping the lines it does not know), writes every value, replaces the file
// whole. A failure when it cannot be written; the old file is then untouched.
TResult WriteSettings(const std::string& iniFile, const TSettings& s);

// Every stored value as "Section.Subsection[.Key]" and its text, in writing order.
std::vector<std::pair<std::string, std::string>> ListSettings(const TSettings& s);

} // namespace quorl
