/*
 * Tests how a key press and its release become a command, and which commands are available at the
 * time. TKeyDispatch remembers the key and its modifiers in KeyDown and acts only in KeyUp, where
 * the TCommandState decides whether a matching item is enabled. FindShortcut answers the same
 * question without a remembered press, and CommandKey turns a key of another keyboard layout into
 * one the shortcuts use. AtStart gives the state before a game, and EnableCommands and
 * EnableGameCommands change it as games, windows and long operations come and go.
 */
#include "settings/settings.h"
#include "shell/commands.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

// One press and release with the window state around them. down and up are separate so that a case
// can release another key than the one pressed. The modifiers belong to the press, as KeyUp takes
// none.
struct KeyCase {
    const char* what;
    bool game; // a game is on the table
    bool singleWindow;
    bool progress; // the progress panel shows
    TKey down;     // the key pressed in this window (KEY_NONE: pressed elsewhere)
    TKey up;
    uint8_t mods; // held when the key went down
    bool repeat;  // the release is an auto-repeat
    TKeyAction want;
};

// An action made from defaults means that nothing happens, the result expected for a release that
// leads nowhere.
constexpr TKeyAction None{};
constexpr TKeyAction Click(TCmd c) {
    return {TKeyAction::Click, c};
}
// Switching windows is not a menu command, so the command field carries Count instead of an item.
constexpr TKeyAction Switch{TKeyAction::SwitchWindow, TCmd::Count};

// Ctrl works beside S and O as if it were not held, but this is no general rule: Ctrl+N finds
// nothing in a later test, and Q does something only with Ctrl. R has no effect even with a game,
// because EnableCommands does not turn arranging on.
TEST(KeyDispatch, ReleaseOfTheRememberedKeyClicksTheMatchingEnabledItem) {
    const KeyCase cases[] = {
        {"O opens", false, false, false, 'O', 'O', KM_NONE, false, Click(TCmd::FileOpen)},
        {"S saves", true, false, false, 'S', 'S', KM_NONE, false, Click(TCmd::FileSave)},
        {"Shift+S saves as", true, false, false, 'S', 'S', KM_SHIFT, false,
         Click(TCmd::FileSaveAs)},
        {"Ctrl+S saves", true, false, false, 'S', 'S', KM_CTRL, false, Click(TCmd::FileSave)},
        {"Ctrl+Shift+S saves as", true, false, false, 'S', 'S', KM_CTRL | KM_SHIFT, false,
         Click(TCmd::FileSaveAs)},
        {"Ctrl+O opens", false, false, false, 'O', 'O', KM_CTRL, false, Click(TCmd::FileOpen)},
        {"Ctrl+Q exits", false, false, false, 'Q', 'Q', KM_CTRL, false, Click(TCmd::Exit)},
        {"F11 full screen", false, false, false, KEY_F11, KEY_F11, KM_NONE, false,
         Click(TCmd::FullScreen)},
        {"Esc does not enter full screen", false, false, false, KEY_ESCAPE, KEY_ESCAPE, KM_NONE,
         false, None},
        {"no game: Ctrl+S does nothing", false, false, false, 'S', 'S', KM_CTRL, false, None},
        {"Alt+S is no shortcut", true, false, false, 'S', 'S', KM_ALT, false, None},
        {"B all backgrounds", true, false, false, 'B', 'B', KM_NONE, false,
         Click(TCmd::GameBkgAll)},
        {"Shift+B current background", true, false, false, 'B', 'B', KM_SHIFT, false,
         Click(TCmd::GameBkgCur)},
        {"3 toggles pocket 3", true, false, false, '3', '3', KM_NONE, false,
         Click(TCmd::PocketsPocket3)},
        {"F1 help", false, false, false, KEY_F1, KEY_F1, KM_NONE, false, Click(TCmd::HelpCont)},
        {"M opens the menu", false, false, false, 'M', 'M', KM_NONE, false, Click(TCmd::Menu)},
        {"U full screen", false, false, false, 'U', 'U', KM_NONE, false, Click(TCmd::FullScreen)},
        {"no game: game keys do nothing", false, false, false, 'T', 'T', KM_NONE, false, None},
        {"no game: pocket keys do nothing", false, false, false, '1', '1', KM_NONE, false, None},
        {"no game: S does nothing", false, false, false, 'S', 'S', KM_NONE, false, None},
        {"arrange disabled at start", true, false, false, 'R', 'R', KM_NONE, false, None},
        {"Space switches windows", true, false, false, KEY_SPACE, KEY_SPACE, KM_NONE, false,
         Switch},
        {"Space without a game", false, false, false, KEY_SPACE, KEY_SPACE, KM_NONE, false, None},
        {"Space in single-window play", true, true, false, KEY_SPACE, KEY_SPACE, KM_NONE, false,
         None},
        {"progress panel shows", false, false, true, 'O', 'O', KM_NONE, false, None},
        {"pressed in a dialog", false, false, false, KEY_NONE, 'O', KM_NONE, false, None},
        {"another key was pressed", false, false, false, 'D', 'O', KM_NONE, false, None},
        {"auto-repeat release", false, false, false, 'O', 'O', KM_NONE, true, None},
        {"unbound key", true, false, false, 'Q', 'Q', KM_NONE, false, None},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own state and dispatcher, so that no remembered key or enabled
        // command leaks into the next one.
        TCommandState s = TCommandState::AtStart();
        // Without a game the state stays as AtStart left it. The first argument is false only
        // while a long operation runs, the second says that there is a game, and the last is the
        // number of recent files.
        if (c.game) s.EnableCommands(true, true, false, c.singleWindow, 0);
        const TKeyDispatch::TWindowState w{c.progress, true, c.singleWindow};
        TKeyDispatch k;
        // With KEY_NONE the press is left out altogether, so KeyUp has nothing remembered to match
        // and must not act on the release.
        if (c.down != KEY_NONE) k.KeyDown(c.down, c.mods, false, w);
        EXPECT_EQ(k.KeyUp(c.up, c.repeat, w, s), c.want);
    }
}

// Holding a key down can send repeated presses and releases before the real release. The repeated
// release gives nothing but keeps the memory, the real one opens, and a further release finds the
// memory empty.
TEST(KeyDispatch, PressMemoryIsClearedAfterUseAndKeptAcrossRepeats) {
    TCommandState s = TCommandState::AtStart();
    const TKeyDispatch::TWindowState w;
    TKeyDispatch k;
    k.KeyDown('O', KM_NONE, false, w);
    k.KeyDown('O', KM_NONE, true, w); // auto-repeat pairs leave the memory alone
    EXPECT_EQ(k.KeyUp('O', true, w, s), None);
    EXPECT_EQ(k.KeyUp('O', false, w, s), Click(TCmd::FileOpen));
    EXPECT_EQ(k.KeyUp('O', false, w, s), None); // one press, one command

    // A press while the panel shows is not remembered for later.
    k.KeyDown('D', KM_NONE, false, {true, true, false});
    // The panel is gone by the time of this release, yet the key does nothing: the window state at
    // the press decides whether it is remembered.
    EXPECT_EQ(k.KeyUp('D', false, w, s), None);

    // The modifiers of a press go with it: Ctrl+O then a plain O is a plain Open.
    s.EnableCommands(true, true, false, false, 0);
    k.KeyDown('O', KM_CTRL, false, w);
    k.KeyDown('O', KM_NONE, false, w);
    EXPECT_EQ(k.KeyUp('O', false, w, s), Click(TCmd::FileOpen));
}

// Esc leads to FullScreen only while that item is checked, whereas F11 finds it checked or not.
// Without this difference Esc would also switch full screen on.
TEST(KeyDispatch, EscLeavesFullScreenOnly) {
    TCommandState s = TCommandState::AtStart();
    EXPECT_FALSE(FindShortcut(KEY_ESCAPE, KM_NONE, s));
    s.checked[Idx(TCmd::FullScreen)] = true;
    EXPECT_EQ(FindShortcut(KEY_ESCAPE, KM_NONE, s), TCmd::FullScreen);
    EXPECT_EQ(FindShortcut(KEY_F11, KM_NONE, s), TCmd::FullScreen);
    s.EnableCommands(false, false, false, false, 0); // a long operation runs
    // Being in full screen is not enough: the command must be enabled as well, so Esc finds
    // nothing while the operation runs.
    EXPECT_FALSE(FindShortcut(KEY_ESCAPE, KM_NONE, s));
}

TEST(KeyDispatch, DisabledCommandsAndSubmenusAreNotReached) {
    TCommandState s = TCommandState::AtStart();
    // The game flag stays true, so T and 1 must fail because of the running operation and not for
    // lack of a game.
    s.EnableCommands(false, true, false, false, 2); // a long operation runs
    for (TKey key : {TKey('O'), TKey('D'), TKey('U'), TKey('T'), TKey('1')})
        EXPECT_FALSE(FindShortcut(key, KM_NONE, s)) << char(key);
    // Help and the menu stay reachable, as nothing in them starts work on the game.
    EXPECT_EQ(FindShortcut(KEY_F1, KM_NONE, s), TCmd::HelpCont);
}

// The playing time and the statistics share the N key, told apart by Shift, and come to the
// game's commands only with a game; a Cyrillic layout reaches them on the same key.
TEST(KeyDispatch, PlayingTimeAndStatisticsOnN) {
    // Plain N and Shift+N give different commands and Ctrl+N gives none, so the modifiers have to
    // match and are not ignored when they fit no item.
    TCommandState s = TCommandState::AtStart();
    EXPECT_FALSE(FindShortcut('N', KM_NONE, s));
    s.EnableCommands(true, true, false, false, 0);
    EXPECT_EQ(FindShortcut('N', KM_NONE, s), TCmd::GamePlayTime);
    EXPECT_EQ(FindShortcut('N', KM_SHIFT, s), TCmd::GameStats);
    EXPECT_FALSE(FindShortcut('N', KM_CTRL, s));
    EXPECT_EQ(CommandKey(0x0422 /* Cyrillic Te on the N key */, 57), 'N');
    EXPECT_EQ(ShortcutText(ItemOf(TCmd::GameStats)), "Shift+N");
}

// The second argument is the key's place on the keyboard. A Latin letter is taken as it is, while
// a letter of another alphabet or the sign on a shifted digit gives way to the key at that place:
// '!' at 10 becomes '1'. Function keys and a lone Shift pass through unchanged.
TEST(KeyDispatch, NonLatinLayoutsUseTheKeyAtTheSamePlace) {
    EXPECT_EQ(CommandKey('O', 32), 'O');
    EXPECT_EQ(CommandKey(0x0429 /* Cyrillic Shcha on the O key */, 32), 'O');
    EXPECT_EQ(CommandKey(0x03A3 /* Greek Sigma on the S key */, 39), 'S');
    EXPECT_EQ(CommandKey('!', 10), '1');
    EXPECT_EQ(CommandKey(KEY_F1, 67), KEY_F1);
    EXPECT_EQ(CommandKey(0x01000020 /* Shift alone */, 50), 0x01000020);
}

// Toolbar buttons and menu items have their own flags in the state, so both kinds are checked
// after each change.
TEST(Commands, GameCommandsFollowTheGameAndTheWindowMode) {
    TCommandState s = TCommandState::AtStart();
    for (TButton b : {BI_Save, BI_BkgAll, BI_Win1, BI_Win2, BI_Thumb, BI_Pocket4, BI_Glass,
                      BI_Weight, BI_Arrange})
        EXPECT_FALSE(s.buttonEnabled[b]) << ButtonDefs()[b].name;
    for (TButton b : {BI_Open, BI_Download, BI_App, BI_Options, BI_Help, BI_FullScreen})
        EXPECT_TRUE(s.buttonEnabled[b]) << ButtonDefs()[b].name;
    EXPECT_FALSE(s.Enabled(TCmd::FileSaveImage));

    // With a game in single-window play the glass is available but Win1 and Win2 are not, on the
    // toolbar and in the menu. They come back once the second argument is false.
    s.EnableGameCommands(true, true);
    EXPECT_TRUE(s.buttonEnabled[BI_Glass]);
    EXPECT_FALSE(s.buttonEnabled[BI_Win1]);
    EXPECT_FALSE(s.Enabled(TCmd::GameWin2));
    s.EnableGameCommands(true, false);
    EXPECT_TRUE(s.buttonEnabled[BI_Win2]);

    // Recent items count from 0, so a count of 1 enables FileLast0 and leaves FileLast1 off.
    s.EnableCommands(true, true, true, false, 1);
    EXPECT_TRUE(s.Enabled(TCmd::FileSaveImage));
    EXPECT_TRUE(s.Enabled(TCmd::FileLast0));
    EXPECT_FALSE(s.Enabled(TCmd::FileLast1));
    // Only the first argument differs from the call above, and it overrules the others: even Open,
    // which needs no game, is switched off.
    s.EnableCommands(false, true, true, false, 1);
    EXPECT_FALSE(s.Enabled(TCmd::FileSaveImage));
    EXPECT_FALSE(s.buttonEnabled[BI_Open]);
    EXPECT_FALSE(s.buttonEnabled[BI_Save]);
}

// Pins the links between buttons, items and commands. An item's name is a text apart from its
// TCmd, so code that looks items up by name must use the text.
TEST(Commands, TablesAndTexts) {
    EXPECT_EQ(ButtonDefs()[BI_Pocket3].picture, 9);
    EXPECT_EQ(ButtonDefs()[BI_Close].cmd, TCmd::Exit);
    EXPECT_EQ(ItemOf(TCmd::HelpProductHomePage).name, "MI_HelpQuorlHomePage");
    EXPECT_EQ(ShortcutText(ItemOf(TCmd::GameBkgCur)), "Shift+B");
    // A hint is the menu text without its dots, followed by the shortcut in brackets.
    EXPECT_EQ(HintText("Open...", ItemOf(TCmd::FileOpen)), "Open (O)");
    // Only the first ellipsis is removed; the blank and the second one stay. No brackets are added
    // to this text.
    EXPECT_EQ(HintText("Options\u2026 \u2026", ItemOf(TCmd::Options)), "Options \u2026");
    EXPECT_EQ(HintText("Contents", ItemOf(TCmd::HelpCont)), "Contents (F1)");
}

// The first three adds give c, b, a. Adding /J/A.QRL moves that file up in its new spelling: A, c,
// b. With d and e in front the list would be e, d, A, c, b, one more than the four places, so b is
// dropped.
TEST(RecentFiles, DuplicatesMoveUpAndAFifthPushesTheOldestOut) {
    TRecentFiles r;
    r.Add("");
    EXPECT_EQ(r.LastFileNum, 0);
    for (const char* p : {"/j/a.qrl", "/j/b.qrl", "/j/c.qrl"})
        r.Add(p);
    r.Add("/J/A.QRL"); // the same file in other letters
    ASSERT_EQ(r.LastFileNum, 3);
    EXPECT_EQ(r.aLast[0].sPath, "/J/A.QRL");
    EXPECT_EQ(r.aLast[1].sPath, "/j/c.qrl");
    EXPECT_EQ(r.aLast[2].sPath, "/j/b.qrl");
    r.Add("/j/d.sv1");
    r.Add("/j/e.sv1");
    ASSERT_EQ(r.LastFileNum, 4);
    EXPECT_EQ(r.aLast[0].sPath, "/j/e.sv1");
    EXPECT_EQ(r.aLast[3].sPath, "/j/c.qrl"); // b fell out
    EXPECT_EQ(r.Caption(0), "&1. e.sv1");

    TCommandState s;
    // 4 - 2 = 2 shows the items 0 and 1 and hides item 2. The separator goes with them and
    // disappears when the count is 0, or it would stand in the menu with nothing to set apart.
    s.ShowRecent(r.LastFileNum - 2);
    EXPECT_TRUE(s.visible[Idx(TCmd::FileLastSep)]);
    EXPECT_TRUE(s.visible[Idx(TCmd::FileLast1)]);
    EXPECT_FALSE(s.visible[Idx(TCmd::FileLast2)]);
    s.ShowRecent(0);
    EXPECT_FALSE(s.visible[Idx(TCmd::FileLastSep)]);
}

} // namespace
} // namespace quorl
