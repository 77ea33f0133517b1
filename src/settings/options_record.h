// What the options dialog edits, as plain values: filled from the settings before the dialog
// shows, checked when the player presses OK, and applied back afterwards. The dialog itself only
// moves these values in and out of its controls.
#pragma once

#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorl {

// The mouse schemes the play page names ("Standard", "Simple", anything else "Other").
enum TSchemeName : int32_t { SCHEME_STANDARD = 0, SCHEME_SIMPLE = 1, SCHEME_OTHER = 2 };

struct TOptionsRecord {
    // Auto-save
    bool bAutoSave = true;
    int32_t iAutoInterval = 10; // minutes, 1..60
    // Sound (a live switch: the dialog writes it at once)
    bool bSoundPlay = true;
    // Play: each action's mouse combination (0..6, -1 when the list has no selection)
    int32_t iRotCW = -1;
    int32_t iRotCCW = -1;
    int32_t iMoveOW = -1;
    bool bSingleWin = false;
    bool bClickToDrag = false;
    int32_t iStuckKoef = 12; // 10..30
    // Effects
    int32_t iEmboss = 1; // 0..3
    int32_t iWood = 2;   // 0..2
    TColor WoodColor = DEFAULT_WOOD_COLOR;
    bool bShowJoin = true; // a live switch, like the sound
    bool bGhost = false;
    int32_t iGhostOpacity = GHOST_DEFAULT_OPACITY; // per cent
    // Language: the chosen language's file name without ".lng"
    std::string sLang;
    // Download
    std::string sDnSrc = std::string(DN_SOURCES[1]); // host[:port] as the server box shows it
    bool bUseSecure = false;
    int32_t iSecureMethod = DEFAULT_SECURE_METHOD_IND;
    // The hidden test panel: its edits count only while it is shown.
    bool bTestPanel = false;
    std::string sThumbPath;
    std::string sSiteJigsawsDir;

    friend bool operator==(const TOptionsRecord&, const TOptionsRecord&) = default;
};

// The dialog's record from the settings in memory. The download source is the host in use as it
// stands, one of the two placeholders or the player's own; emboss and wood values out of range
// select the last button (fat card, shadows); out-of-range spin values are clamped into the spin's
// range.
TOptionsRecord FillOptions(const TSettings& s);

// Sets the three combinations and both switches from a scheme; a pair that is none of the seven
// combinations leaves its list without a selection.
void SelectScheme(TOptionsRecord& r, const PLAY_P& scheme);
// The scheme name the play page shows for the record.
TSchemeName SchemeNameOf(const TOptionsRecord& r);

enum class TOptionsCheck { Ok, KeysMustDiffer, LanguageMissing, BadDownloadSource };

// The download source a player typed, as the settings keep it: blanks around it, a leading
// "http://" or "https://" and a trailing "/" are dropped; what remains must be a host name or
// IP address (IPv6 in brackets) with an optional port. Empty when it is not one.
std::string DownloadSourceFrom(std::string_view typed);

// The checks on OK. Two actions whose lists both have a selection must use different
// combinations (the move action counts even while single window disables it). The language is
// checked only when the player chose another one than `curLang` (ignoring case): the file in
// force was checked when it was applied, and a missing one must not block every other option.
// The download source must be one DownloadSourceFrom accepts.
// `langPath` gets the path looked for when the check fails on the language.
TOptionsCheck CheckOptions(const TOptionsRecord& r, const std::string& curLang,
                           const std::string& langDir, std::string* langPath = nullptr);

// What applying changed, for the caller to act on (the table, the windows, the language).
struct TOptionsApplied {
    bool bEffectsChanged = false; // emboss or wood style: the piece images must be recomputed
    bool bEmbossChanged = false;  // the embossed images themselves (not only the edges)
    bool bNewEffectOn = false;    // a non-zero emboss or wood style was newly chosen
    bool bSingleWinTurnedOn = false;
    bool bLanguageChanged = false; // the caller applies the language and then sets sCurLang
};

// Writes the record back into the settings: every option, each combination list that has a
// selection, the download options, the test panel's edits (trimmed) when it is shown. The
// language name is not stored here: the caller applies the language first.
TOptionsApplied ApplyOptions(const TOptionsRecord& r, TSettings& s);

} // namespace quorl
