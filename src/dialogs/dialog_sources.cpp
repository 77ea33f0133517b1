/*
 * Adapts the program's settings and language objects to the plain structures the small windows
 * work with, so those windows need neither class. The settings are copied at the time of the call,
 * while the texts stay tied to the language object.
 */
#include "dialogs/dialog_sources.h"

#include "lang/lang.h"
#include "settings/settings.h"

namespace quorl {

TReportSettings ReportSettingsOf(const TSettings& s) {
    TReportSettings r;
    r.lBkg = s.lBkg;
    r.AutoSave_bEnabled = s.AutoSave.bEnabled;
    r.AutoSave_iIntervalMin = s.AutoSave.iIntervalMin;
    r.CB_SoundPlay = s.bSoundPlay;
    r.EmbossStyle = s.Opt.EmbossStyle;
    r.WoodStyle = s.Opt.WoodStyle;
    r.WoodColor = s.Opt.WoodColor;
    r.CB_VisualShowJoin = s.bVisualShowJoin;
    r.FullScreen = s.bFullScreen;
    r.RotCW_Button = s.Play.RotCW_Button;
    r.RotCW_Shift = s.Play.RotCW_Shift;
    r.RotCCW_Button = s.Play.RotCCW_Button;
    r.RotCCW_Shift = s.Play.RotCCW_Shift;
    r.MoveOW_Button = s.Play.MoveOW_Button;
    r.MoveOW_Shift = s.Play.MoveOW_Shift;
    // Number flags become bools here: any nonzero value counts as true.
    r.bSingleWin = s.Play.bSingleWin != 0;
    r.bClickToDrag = s.Play.bClickToDrag != 0;
    r.iStuckKoef = s.Opt.iStuckKoef;
    r.sCurLang = s.sCurLang;
    r.ShowQuickHelp = s.bShowQuickHelp;
    r.sDnSrc = s.Opt.sDnSrc;
    r.bUseSecure = s.Opt.bUseSecure != 0;
    r.iSecureMethodInd = s.Opt.iSecureMethodInd;
    return r;
}

TDialogTexts DialogTextsOf(const TLangTexts& lang) {
    TDialogTexts t;
    // Setting the lookup is also what makes the dialogs' ApplyTexts replace their built-in English
    // texts; each call asks `lang` afresh.
    t.lookup = [&lang](std::string_view group, std::string_view key) {
        return lang.Lookup(group, key);
    };
    return t;
}

} // namespace quorl
