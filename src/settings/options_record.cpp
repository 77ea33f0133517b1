/*
 * Moves the options between the settings in memory and the plain record the dialog edits, and
 * tests that record in between. Mouse button and shift pairs travel as indices into MOUSE_COMBOS,
 * with -1 for a pair outside that table. CheckOptions changes no option, and ApplyOptions does not
 * call it, so a caller that wants refusals has to run the check first. Both pass the server text
 * through DownloadSourceFrom, so what gets stored is the same cleaned form that was tested.
 */
#include "settings/options_record.h"

#include "base/text_and_files.h"
#include "lang/lang.h"

#include <algorithm>
#include <cctype>

namespace quorl {

namespace {

// An index outside the table, such as -1, leaves both bytes alone, so a list without a selection
// keeps the combination already in the settings.
void StoreCombo(int32_t combo, uint8_t& button, uint8_t& shift) {
    if (combo < 0 || combo >= static_cast<int32_t>(MOUSE_COMBOS.size())) return;
    button = MOUSE_COMBOS[combo].Button;
    shift = MOUSE_COMBOS[combo].Shift;
}

// The same test the play page makes: every list selected and equal to the scheme.
bool Matches(const TOptionsRecord& r, const PLAY_P& p) {
    // The tests against 0 are needed because a list at -1 would otherwise equal a scheme pair that
    // MouseComboOf does not find either.
    return r.iRotCW >= 0 && r.iRotCCW >= 0 && r.iMoveOW >= 0 &&
           r.iRotCW == MouseComboOf(p.RotCW_Button, p.RotCW_Shift) &&
           r.iRotCCW == MouseComboOf(p.RotCCW_Button, p.RotCCW_Shift) &&
           r.iMoveOW == MouseComboOf(p.MoveOW_Button, p.MoveOW_Shift) &&
           r.bSingleWin == (p.bSingleWin != 0) && r.bClickToDrag == (p.bClickToDrag != 0);
}

// isalnum is undefined for negative values, which bytes above 127 become where char is signed,
// hence the cast.
bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

} // namespace

std::string DownloadSourceFrom(std::string_view typed) {
    std::string s(Trim(typed));
    for (std::string_view scheme : {"http://", "https://"})
        if (s.size() > scheme.size() && EqualsNoCase(s.substr(0, scheme.size()), scheme)) {
            s.erase(0, scheme.size());
            break;
        }
    if (!s.empty() && s.back() == '/') s.pop_back();
    if (s.empty() || s.size() > 260) return {};
    // The host: a bracketed IPv6 address, or letters, digits, '-', '.' and '_'.
    size_t end = 0;
    if (s.front() == '[') {
        end = s.find(']');
        // The bracket must close at index 3 or later: "[]" and "[a]" are refused, "[::]" passes.
        if (end == std::string::npos || end < 3) return {};
        for (size_t i = 1; i < end; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i])) && s[i] != ':' && s[i] != '.')
                return {};
        ++end;
    } else {
        while (end < s.size() && IsHostChar(s[end]))
            ++end;
        if (end == 0 || s.front() == '-' || s.front() == '.') return {};
    }
    if (end == s.size()) return s;
    // Then only ":" and a port number.
    if (s[end] != ':' || end + 1 == s.size() || s.size() - end - 1 > 5) return {};
    // At most five characters get here, so the number stays below 100000 and cannot overflow; the
    // range test at the end then refuses 0 and 65536.
    int port = 0;
    for (size_t i = end + 1; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return {};
        port = port * 10 + (s[i] - '0');
    }
    return port >= 1 && port <= 65535 ? s : std::string();
}

TOptionsRecord FillOptions(const TSettings& s) {
    TOptionsRecord r;
    r.bAutoSave = s.AutoSave.bEnabled;
    r.iAutoInterval = ClampRange(s.AutoSave.iIntervalMin, 1, 60);
    r.bSoundPlay = s.bSoundPlay;
    SelectScheme(r, s.Play);
    r.iStuckKoef = ClampRange(s.Opt.iStuckKoef, 10, 30);
    r.iEmboss = MinOf(s.Opt.EmbossStyle, 3);
    r.iWood = MinOf(s.Opt.WoodStyle, 2);
    r.WoodColor = s.Opt.WoodColor;
    r.bShowJoin = s.bVisualShowJoin;
    r.bGhost = s.bGhost;
    r.iGhostOpacity = ClampRange(s.iGhostOpacity, GHOST_MIN_OPACITY, GHOST_MAX_OPACITY);
    r.sLang = s.sCurLang;
    r.sDnSrc = s.Opt.sDnSrc;
    r.bUseSecure = s.Opt.bUseSecure != 0;
    // A method index out of range becomes the default here, while ApplyOptions clamps it to the
    // nearer end.
    r.iSecureMethod = (s.Opt.iSecureMethodInd >= 0 && s.Opt.iSecureMethodInd < SECURE_METHOD_COUNT)
                          ? s.Opt.iSecureMethodInd
                          : DEFAULT_SECURE_METHOD_IND;
    r.sThumbPath = s.Opt.ThumbPath;
    r.sSiteJigsawsDir = s.Opt.SiteJigsawsDir;
    return r;
}

void SelectScheme(TOptionsRecord& r, const PLAY_P& p) {
    r.iRotCW = MouseComboOf(p.RotCW_Button, p.RotCW_Shift);
    r.iRotCCW = MouseComboOf(p.RotCCW_Button, p.RotCCW_Shift);
    r.iMoveOW = MouseComboOf(p.MoveOW_Button, p.MoveOW_Shift);
    r.bSingleWin = p.bSingleWin != 0;
    r.bClickToDrag = p.bClickToDrag != 0;
}

TSchemeName SchemeNameOf(const TOptionsRecord& r) {
    if (Matches(r, PLAY_STANDARD)) return SCHEME_STANDARD;
    if (Matches(r, PLAY_SIMPLE)) return SCHEME_SIMPLE;
    return SCHEME_OTHER;
}

// Stops at the first failure, in the order mouse, language, server, so a language problem stays
// unreported while two actions share a combination.
TOptionsCheck CheckOptions(const TOptionsRecord& r, const std::string& curLang,
                           const std::string& langDir, std::string* langPath) {
    const int32_t combos[3] = {r.iRotCW, r.iRotCCW, r.iMoveOW};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (combos[i] >= 0 && combos[j] >= 0 && combos[i] == combos[j])
                return TOptionsCheck::KeysMustDiffer;
    if (!EqualsNoCase(r.sLang, curLang) && FindLanguageFile(langDir, r.sLang).empty()) {
        if (langPath) {
            *langPath = langDir + LowerAscii(r.sLang) + ".lng";
        }
        return TOptionsCheck::LanguageMissing;
    }
    if (DownloadSourceFrom(r.sDnSrc).empty()) return TOptionsCheck::BadDownloadSource;
    return TOptionsCheck::Ok;
}

TOptionsApplied ApplyOptions(const TOptionsRecord& r, TSettings& s) {
    TOptionsApplied a;
    s.AutoSave.SetInterval(ClampRange(r.iAutoInterval, 1, 60));
    s.AutoSave.bEnabled = r.bAutoSave;
    s.bSoundPlay = r.bSoundPlay;
    s.bVisualShowJoin = r.bShowJoin;
    s.bGhost = r.bGhost;
    s.iGhostOpacity = ClampRange(r.iGhostOpacity, GHOST_MIN_OPACITY, GHOST_MAX_OPACITY);

    // Has to be read before the next line overwrites the old value.
    a.bSingleWinTurnedOn = r.bSingleWin && s.Play.bSingleWin == 0;
    s.Play.bSingleWin = r.bSingleWin ? 1 : 0;
    s.Play.bClickToDrag = r.bClickToDrag ? 1 : 0;
    StoreCombo(r.iRotCW, s.Play.RotCW_Button, s.Play.RotCW_Shift);
    StoreCombo(r.iRotCCW, s.Play.RotCCW_Button, s.Play.RotCCW_Shift);
    StoreCombo(r.iMoveOW, s.Play.MoveOW_Button, s.Play.MoveOW_Shift);
    s.Opt.iStuckKoef = ClampRange(r.iStuckKoef, 10, 30);

    const auto emboss = static_cast<uint8_t>(ClampRange(r.iEmboss, 0, 3));
    const auto wood = static_cast<uint8_t>(ClampRange(r.iWood, 0, 2));
    if (emboss != s.Opt.EmbossStyle || wood != s.Opt.WoodStyle) {
        // The flags compare with the old styles, so the stores come after them. Going from emboss
        // 1 to 0 with the wood unchanged sets the first two flags but not bNewEffectOn, since 0 is
        // no new effect.
        a.bEffectsChanged = true;
        a.bEmbossChanged = emboss != s.Opt.EmbossStyle;
        a.bNewEffectOn =
            (emboss != 0 && emboss != s.Opt.EmbossStyle) || (wood != 0 && wood != s.Opt.WoodStyle);
        s.Opt.EmbossStyle = emboss;
        s.Opt.WoodStyle = wood;
        s.Opt.WoodDepth = WoodDepthFor(wood);
    }
    s.Opt.WoodColor = r.WoodColor;

    // A text that does not pass leaves the stored source as it was.
    if (std::string source = DownloadSourceFrom(r.sDnSrc); !source.empty())
        s.Opt.sDnSrc = std::move(source);
    s.Opt.bUseSecure = r.bUseSecure ? 1 : 0;
    s.Opt.iSecureMethodInd = ClampRange(r.iSecureMethod, 0, SECURE_METHOD_COUNT - 1);
    if (r.bTestPanel) {
        s.Opt.ThumbPath = Trim(r.sThumbPath);
        s.Opt.SiteJigsawsDir = Trim(r.sSiteJigsawsDir);
    }
    a.bLanguageChanged = !EqualsNoCase(r.sLang, s.sCurLang);
    return a;
}

} // namespace quorl
