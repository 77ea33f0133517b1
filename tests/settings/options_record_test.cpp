/*
 * Tests the path between stored settings and the options dialog. FillOptions turns a TSettings
 * into the dialog's record, CheckOptions judges the record before it is accepted, and ApplyOptions
 * writes it back into a TSettings and reports what the caller still has to do. The mouse lists in
 * the record hold an index, with -1 for no selection, so several tests are about values that no
 * list entry can show. SelectScheme and SchemeNameOf work on the mouse part of the same record.
 */
#include "game/file_test_support.h"
#include "settings/options_record.h"

#include <functional>
#include <gtest/gtest.h>

namespace quorl {
namespace {

using test::TTempDir;
using test::WriteText;

// Each option, changed away from its default, survives filling the dialog and applying it back
// onto default settings.
TEST(OptionsRecord, EveryOptionRoundTripsThroughTheDialog) {
    struct TCase {
        const char* name;
        std::function<void(TSettings&)> change;
    };
    const TCase cases[] = {
        {"auto-save off", [](TSettings& s) { s.AutoSave.bEnabled = false; }},
        {"interval", [](TSettings& s) { s.AutoSave.SetInterval(37); }},
        {"sound", [](TSettings& s) { s.bSoundPlay = false; }},
        {"simple scheme", [](TSettings& s) { s.Play = PLAY_SIMPLE; }},
        {"other scheme",
         [](TSettings& s) {
             // Both changed pairs are combinations the lists hold. A pair outside them would be
             // filled in as -1 and could not make the trip back.
             s.Play.RotCW_Button = 0;
             s.Play.RotCW_Shift = 2;
             s.Play.MoveOW_Shift = 1;
             s.Play.bClickToDrag = 1;
         }},
        {"single window", [](TSettings& s) { s.Play.bSingleWin = 1; }},
        {"snapping", [](TSettings& s) { s.Opt.iStuckKoef = 30; }},
        {"emboss", [](TSettings& s) { s.Opt.EmbossStyle = 3; }},
        {"wood",
         [](TSettings& s) {
             s.Opt.WoodStyle = 1;
             // Applying derives the depth from the style, so the expected settings take the
             // matching depth too.
             s.Opt.WoodDepth = WoodDepthFor(1);
         }},
        {"wood colour", [](TSettings& s) { s.Opt.WoodColor = 0x92ADBE; }},
        {"show join", [](TSettings& s) { s.bVisualShowJoin = false; }},
        {"download source", [](TSettings& s) { s.Opt.sDnSrc = std::string(DN_SOURCES[0]); }},
        {"https off", [](TSettings& s) { s.Opt.bUseSecure = 0; }},
        {"tls method", [](TSettings& s) { s.Opt.iSecureMethodInd = 6; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSettings want;
        c.change(want);
        const TOptionsRecord r = FillOptions(want);
        // Fresh defaults, not a copy of want: an option the record fails to carry stays at its
        // default here and shows up in the comparison.
        TSettings got;
        const TOptionsApplied a = ApplyOptions(r, got);
        EXPECT_FALSE(a.bLanguageChanged);
        EXPECT_EQ(ListSettings(got), ListSettings(want));
        EXPECT_EQ(got.Opt, want.Opt);
        // Filling again from what was applied gives the same dialog.
        EXPECT_EQ(FillOptions(got), r);
    }
}

// Style values without an entry of their own select a fixed one: 7 gives emboss entry 3 and 9
// gives wood entry 2. Texts pass through with their letter case unchanged.
TEST(OptionsRecord, FillSelectsWhatTheControlsCanShow) {
    TSettings s;
    s.Opt.sDnSrc = "DOWNLOADS-A.INVALID"; // shown as it stands
    s.Opt.EmbossStyle = 7;                // any other value: fat card
    s.Opt.WoodStyle = 9;                  // any other value: shadows
    s.sCurLang = "German";
    TOptionsRecord r = FillOptions(s);
    EXPECT_EQ(r.sDnSrc, "DOWNLOADS-A.INVALID");
    EXPECT_EQ(r.iEmboss, 3);
    EXPECT_EQ(r.iWood, 2);
    EXPECT_EQ(r.sLang, "German");

    s.Opt.sDnSrc = "elsewhere.example:8080"; // the player's own host survives OK
    r = FillOptions(s);
    EXPECT_EQ(r.sDnSrc, "elsewhere.example:8080");
    // Starts with the default source, so finding the typed host and its port in it proves that the
    // record carried them.
    TSettings applied;
    ApplyOptions(r, applied);
    EXPECT_EQ(applied.Opt.sDnSrc, "elsewhere.example:8080");
}

// DownloadSourceFrom trims blanks, drops an http or https prefix and a closing slash, and keeps
// the letter case of the rest. What remains must be a host with an optional port; a path, a user
// part or a blank inside gives an empty string. Ports 0 and 65536 lie just outside the usable 1 to
// 65535, and "80x" is not cut down to 80.
TEST(OptionsRecord, DownloadSourceFromWhatThePlayerTyped) {
    const struct {
        const char* typed;
        const char* kept; // "" when refused
    } cases[] = {
        {"example.org", "example.org"},
        {"  club.example:8443 ", "club.example:8443"},
        {"https://Club.Example/", "Club.Example"},
        {"http://127.0.0.1:8080/", "127.0.0.1:8080"},
        {"[::1]:8080", "[::1]:8080"},
        {"my_host", "my_host"},
        {"", ""},
        {"   ", ""},
        {"host/path", ""},
        {"user@host", ""},
        {"host:", ""},
        {"host:0", ""},
        {"host:65536", ""},
        {"host:80x", ""},
        {"-host", ""},
        {"ho st", ""},
        {"[::1", ""},
        {"https://", ""},
        {"<img src=x>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadSourceFrom(c.typed), c.kept) << c.typed;

    TSettings s;
    TOptionsRecord r = FillOptions(s);
    r.sDnSrc = "bad host";
    // The record holds the language already in force, so the folder that does not exist plays no
    // part in the result.
    EXPECT_EQ(CheckOptions(r, s.sCurLang, "/nonexistent/"), TOptionsCheck::BadDownloadSource);
    ApplyOptions(r, s); // a refused text never replaces the host in use
    EXPECT_EQ(s.Opt.sDnSrc, DN_SOURCES[1]);
}

// SchemeNameOf goes by the current selections, not by the scheme chosen last, so one changed flag
// is enough to turn the standard scheme into SCHEME_OTHER.
TEST(OptionsRecord, SchemeNamesFollowTheLists) {
    TOptionsRecord r;
    SelectScheme(r, PLAY_SIMPLE);
    EXPECT_EQ(r.iRotCW, 3);  // right
    EXPECT_EQ(r.iRotCCW, 5); // right + Ctrl
    EXPECT_EQ(r.iMoveOW, 1); // left + Ctrl
    EXPECT_TRUE(r.bSingleWin);
    EXPECT_TRUE(r.bClickToDrag);
    EXPECT_EQ(SchemeNameOf(r), SCHEME_SIMPLE);

    SelectScheme(r, PLAY_STANDARD);
    EXPECT_EQ(SchemeNameOf(r), SCHEME_STANDARD);
    r.bClickToDrag = true;
    EXPECT_EQ(SchemeNameOf(r), SCHEME_OTHER);
    // Puts the standard selections back, so that the empty list alone decides the next result.
    SelectScheme(r, PLAY_STANDARD);
    r.iMoveOW = -1; // a list without a selection is never a named scheme
    EXPECT_EQ(SchemeNameOf(r), SCHEME_OTHER);

    // A stored pair that is no combination leaves its list empty.
    PLAY_P odd = PLAY_STANDARD;
    odd.RotCW_Shift = 6;
    SelectScheme(r, odd);
    EXPECT_EQ(r.iRotCW, -1);
}

// Two equal indexes are refused unless they are -1: {-1, -1, 3} passes although its first two
// match, while {2, -1, 2} fails on its two real selections.
TEST(OptionsRecord, MouseCombinationsMustDiffer) {
    struct TCase {
        int32_t cw, ccw, move;
        bool singleWin;
        TOptionsCheck want;
    };
    const TCase cases[] = {
        {5, 1, 3, false, TOptionsCheck::Ok},
        {5, 5, 3, false, TOptionsCheck::KeysMustDiffer},
        {5, 1, 5, false, TOptionsCheck::KeysMustDiffer},
        {5, 1, 1, true, TOptionsCheck::KeysMustDiffer}, // disabled, still checked
        {-1, -1, 3, false, TOptionsCheck::Ok},          // no selection passes
        {2, -1, 2, false, TOptionsCheck::KeysMustDiffer},
    };
    for (const TCase& c : cases) {
        TOptionsRecord r;
        r.iRotCW = c.cw;
        r.iRotCCW = c.ccw;
        r.iMoveOW = c.move;
        r.bSingleWin = c.singleWin;
        // Names the language in force; with another one the check would go on to look for a file
        // in a folder that does not exist.
        r.sLang = "english";
        EXPECT_EQ(CheckOptions(r, "english", "/nonexistent/"), c.want)
            << c.cw << " " << c.ccw << " " << c.move;
    }
}

// Language names are compared without regard to case, so "English" against "english" is no change
// and its file is not needed. For another name CheckOptions wants langDir + name + ".lng", and the
// optional last argument receives the path it looked for.
TEST(OptionsRecord, LanguageIsCheckedOnlyWhenAnotherIsChosen) {
    const TTempDir dir;
    const std::string langDir = dir.Path() + "/";
    TOptionsRecord r = FillOptions(TSettings{});

    // The language in force has no file (or there are none at all): OK still works.
    r.sLang = "English";
    EXPECT_EQ(CheckOptions(r, "english", langDir), TOptionsCheck::Ok);

    r.sLang = "german";
    std::string path;
    EXPECT_EQ(CheckOptions(r, "english", langDir, &path), TOptionsCheck::LanguageMissing);
    EXPECT_EQ(path, langDir + "german.lng");

    WriteText(langDir + "german.lng", "[Language Info]\n<engname> German\n");
    EXPECT_EQ(CheckOptions(r, "english", langDir), TOptionsCheck::Ok);
    TSettings s;
    EXPECT_TRUE(ApplyOptions(r, s).bLanguageChanged);
    EXPECT_EQ(s.sCurLang, "english"); // applied by the caller once the file is in force
}

// From entries 1 and 2, a move to 3 and 2 sets all three flags. A move to 0 and 2 sets only the
// first two, because switching an effect off brings no new one, and a change of wood alone never
// counts as an emboss change.
TEST(OptionsRecord, ApplyReportsWhatTheTableMustRedo) {
    struct TCase {
        const char* name;
        int32_t emboss, wood;
        bool changed, embossChanged, newOn;
    };
    // From the defaults: paper emboss, shadows.
    const TCase cases[] = {
        {"nothing", 1, 2, false, false, false},  {"emboss off", 0, 2, true, true, false},
        {"wood off", 1, 0, true, false, false},  {"fat card", 3, 2, true, true, true},
        {"wood edges", 1, 1, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSettings s;
        TOptionsRecord r = FillOptions(s);
        r.iEmboss = c.emboss;
        r.iWood = c.wood;
        r.WoodColor = 0x123456; // the colour alone never needs the piece images again
        const TOptionsApplied a = ApplyOptions(r, s);
        EXPECT_EQ(a.bEffectsChanged, c.changed);
        EXPECT_EQ(a.bEmbossChanged, c.embossChanged);
        EXPECT_EQ(a.bNewEffectOn, c.newOn);
        EXPECT_EQ(s.Opt.WoodColor, 0x123456);
        // The depth has to move together with the style, or the new style would be drawn with the
        // depth of the old one.
        EXPECT_EQ(s.Opt.WoodDepth, WoodDepthFor(static_cast<uint8_t>(c.wood)));
    }
}

// A list at -1 and the fields of a hidden test panel must not overwrite what is stored.
// bSingleWinTurnedOn is true here because single-window play goes from off to on.
TEST(OptionsRecord, ApplyKeepsWhatTheDialogLeftAlone) {
    TSettings s;
    s.Play.MoveOW_Button = 0;
    s.Play.MoveOW_Shift = 6; // no combination: the list shows none and the pair stays
    TOptionsRecord r = FillOptions(s);
    ASSERT_EQ(r.iMoveOW, -1);
    // Entry 6 stands for button 1 with shift 1, the pair expected below.
    r.iRotCW = 6;
    r.bSingleWin = true;
    r.sThumbPath = "  /tmp/thumbs  ";
    const TOptionsApplied a = ApplyOptions(r, s);
    EXPECT_TRUE(a.bSingleWinTurnedOn);
    EXPECT_EQ(s.Play.MoveOW_Button, 0);
    EXPECT_EQ(s.Play.MoveOW_Shift, 6);
    EXPECT_EQ(s.Play.RotCW_Button, 1);
    EXPECT_EQ(s.Play.RotCW_Shift, 1);
    EXPECT_EQ(s.Opt.ThumbPath, ""); // the test panel was hidden

    // With the panel shown, the same record delivers its paths. Outer blanks are trimmed, but the
    // closing slash of the folder stays.
    r.bTestPanel = true;
    r.sSiteJigsawsDir = " other/dir/ ";
    ApplyOptions(r, s);
    EXPECT_EQ(s.Opt.ThumbPath, "/tmp/thumbs");
    EXPECT_EQ(s.Opt.SiteJigsawsDir, "other/dir/");
}

} // namespace
} // namespace quorl
