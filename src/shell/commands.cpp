/*
 * Holds the fixed tables behind the command menu, the toolbar and the keyboard, and works out
 * which command a key release runs. The tables stay constant; what may run at the moment lies in
 * the flags of a TCommandState, which the enabling methods set and FindShortcut reads. CommandKey
 * turns a raw key event into the codes the tables use. TKeyDispatch remembers a press in KeyDown,
 * and KeyUp matches the release against it before it asks FindShortcut for a command.
 */
#include "shell/commands.h"

namespace quorl {

namespace {

// Marks an item without a parent. It is one past the last command, so a walk up the parents must
// stop here before using it as an index.
constexpr TCmd TOP = TCmd::Count;

// Row number and command number must agree, because ItemOf and Reachable index this table directly
// by command. The recent file items have no caption of their own here.
constexpr std::array<TMenuItem, CMD_COUNT> kItems{{
    {TCmd::Menu, "MI_Menu", "Menu (hidden)", TOP, 'M'},
    {TCmd::File, "MI_File", "File", TOP},
    {TCmd::FileOpen, "MI_FileOpen", "Open", TCmd::File, 'O'},
    {TCmd::FileSave, "MI_FileSave", "Save", TCmd::File, 'S'},
    {TCmd::FileSaveAs, "MI_FileSaveAs", "Save As", TCmd::File, 'S', KM_SHIFT},
    {TCmd::FileSaveImage, "MI_FileSaveImage", "Save Solved Image", TCmd::File},
    {TCmd::FileDownload, "MI_FileDownload", "Download Jigsaws", TCmd::File, 'D'},
    {TCmd::FileLastSep, "MI_FileLastSep", "-", TCmd::File},
    {TCmd::FileLast0, "MI_FileLast0", "", TCmd::File},
    {TCmd::FileLast1, "MI_FileLast1", "", TCmd::File},
    {TCmd::FileLast2, "MI_FileLast2", "", TCmd::File},
    {TCmd::FileLast3, "MI_FileLast3", "", TCmd::File},
    {TCmd::Game, "MI_Game", "Game", TOP},
    {TCmd::GameUndo, "MI_GameUndo", "Undo", TCmd::Game, 'Z', KM_CTRL},
    {TCmd::GameRedo, "MI_GameRedo", "Redo", TCmd::Game, 'Z', KM_CTRL | KM_SHIFT},
    {TCmd::GameWin1, "MI_GameWin1", "First Win", TCmd::Game, KEY_SPACE},
    {TCmd::GameWin2, "MI_GameWin2", "Second Win", TCmd::Game, KEY_SPACE},
    {TCmd::GameThumb, "MI_GameThumb", "Thumbnail", TCmd::Game, 'T'},
    {TCmd::GameBkgAll, "MI_GameBkgAll", "Bkg for All Wins", TCmd::Game, 'B'},
    {TCmd::GameBkgCur, "MI_GameBkgCur", "Bkg for Cur Win", TCmd::Game, 'B', KM_SHIFT},
    {TCmd::GameInfo, "MI_GameInfo", "Info", TCmd::Game, 'I'},
    {TCmd::GamePlayTime, "MI_GamePlayTime", "Playing Time", TCmd::Game, 'N'},
    {TCmd::GameStats, "MI_GameStats", "Statistics", TCmd::Game, 'N', KM_SHIFT},
    {TCmd::GameSelectAll, "MI_GameSelectAll", "Select All", TCmd::Game, 'A'},
    {TCmd::GameArrange, "MI_GameArrange", "Arrange", TCmd::Game, 'R'},
    {TCmd::GameGather, "MI_GameGather", "Gather", TCmd::Game},
    {TCmd::GameGlass, "MI_GameGlass", "Glass", TCmd::Game, 'G'},
    {TCmd::GameGhost, "MI_GameGhost", "Ghost", TCmd::Game, 'G', KM_SHIFT},
    {TCmd::GameWeight, "MI_GameWeight", "Weight", TCmd::Game, 'W'},
    {TCmd::Pockets, "MI_Pockets", "Pockets", TOP},
    {TCmd::PocketsPocket1, "MI_PocketsPocket1", "Pocket 1", TCmd::Pockets, '1'},
    {TCmd::PocketsPocket2, "MI_PocketsPocket2", "Pocket 2", TCmd::Pockets, '2'},
    {TCmd::PocketsPocket3, "MI_PocketsPocket3", "Pocket 3", TCmd::Pockets, '3'},
    {TCmd::PocketsPocket4, "MI_PocketsPocket4", "Pocket 4", TCmd::Pockets, '4'},
    {TCmd::PocketsTile, "MI_PocketsTile", "Tile", TCmd::Pockets, 'L'},
    {TCmd::PocketsCascade, "MI_PocketsCascade", "Cascade", TCmd::Pockets, 'C'},
    {TCmd::Options, "MI_Options", "Options", TOP},
    {TCmd::Help, "MI_Help", "Help", TOP},
    {TCmd::HelpCont, "MI_HelpCont", "Contents", TCmd::Help, KEY_F1},
    {TCmd::HelpQuick, "MI_HelpQuick", "Quick Help", TCmd::Help},
    {TCmd::HelpHomePage, "MI_HelpHomePage", "Vantor Home", TCmd::Help},
    // Its caption is looked up under MI_HelpQuorlHomePage.
    {TCmd::HelpProductHomePage, "MI_HelpQuorlHomePage", "Product Home", TCmd::Help},
    {TCmd::HelpReport, "MI_HelpReport", "Create Report", TCmd::Help},
    {TCmd::HelpCredits, "MI_HelpCredits", "Credits", TCmd::Help},
    {TCmd::HelpAbout, "MI_HelpAbout", "About", TCmd::Help},
    {TCmd::FullScreen, "MI_FullScreen", "Full Screen", TOP, 'U'},
    {TCmd::Min, "MI_Min", "Minimize", TOP},
    {TCmd::Exit, "MI_Exit", "Exit", TOP},
}};

// Rows stand in TButton order, but the picture number is independent of it: the four pocket
// buttons share picture 9, and full screen uses 21 while close, the row after it, uses 20.
constexpr std::array<TButtonDef, TOOL_BUTTON_COUNT> kButtons{{
    {"BI_Open", 0, TCmd::FileOpen},
    {"BI_Save", 1, TCmd::FileSave},
    {"BI_Download", 2, TCmd::FileDownload},
    {"BI_BkgAll", 3, TCmd::GameBkgAll},
    {"BI_BkgCur", 4, TCmd::GameBkgCur},
    {"BI_Win1", 5, TCmd::GameWin1},
    {"BI_Win2", 6, TCmd::GameWin2},
    {"BI_Thumb", 7, TCmd::GameThumb},
    {"BI_Info", 8, TCmd::GameInfo},
    {"BI_Pocket1", 9, TCmd::PocketsPocket1},
    {"BI_Pocket2", 9, TCmd::PocketsPocket2},
    {"BI_Pocket3", 9, TCmd::PocketsPocket3},
    {"BI_Pocket4", 9, TCmd::PocketsPocket4},
    {"BI_SelectAll", 11, TCmd::GameSelectAll},
    {"BI_Arrange", 12, TCmd::GameArrange},
    {"BI_Glass", 13, TCmd::GameGlass},
    {"BI_Weight", 14, TCmd::GameWeight},
    {"BI_Options", 16, TCmd::Options},
    {"BI_Help", 17, TCmd::HelpCont},
    {"BI_App", 18, TCmd::Menu},
    {"BI_Min", 19, TCmd::Min},
    {"BI_FullScreen", 21, TCmd::FullScreen},
    {"BI_Close", 20, TCmd::Exit},
}};

// Runs at compile time, so a misplaced row stops the build. A row left out at the end is caught
// too: it would be zero-filled, giving command 0 at an index that is not 0.
constexpr bool TableInOrder() {
    for (int i = 0; i < CMD_COUNT; ++i)
        if (Idx(kItems[i].cmd) != i) return false;
    return true;
}
static_assert(TableInOrder(), "menu items are listed in command order");

// X11 keycodes (evdev + 8) of the Latin letter and digit keys, by their place on the board.
constexpr std::array<std::pair<uint32_t, char>, 36> kScanCodes{{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'},
    {18, '9'}, {19, '0'}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'},
    {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'},
    {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
}};

// Save, Save As and the two submenus (whose items follow them); the game buttons.
constexpr std::array kGameCommands{TCmd::FileSave, TCmd::FileSaveAs, TCmd::Game, TCmd::Pockets};
// The two window buttons are left out because they also depend on single window mode;
// EnableGameCommands sets them separately.
constexpr std::array kGameButtons{BI_Save,    BI_BkgAll,  BI_BkgCur,  BI_Thumb,
                                  BI_Info,    BI_Pocket1, BI_Pocket2, BI_Pocket3,
                                  BI_Pocket4, BI_Glass,   BI_Weight};

// The keys Linux players expect of any program, besides the game's own one-letter keys.
struct TDesktopKey {
    TKey key;
    uint8_t mods;
    TCmd cmd;
};
// Tried only when the menu walk finds no match. Modifiers are compared exactly, so O alone comes
// from the menu table and Ctrl+O from here.
constexpr std::array<TDesktopKey, 7> kDesktopKeys{{
    {'Y', KM_CTRL, TCmd::GameRedo},
    {'O', KM_CTRL, TCmd::FileOpen},
    {'S', KM_CTRL, TCmd::FileSave},
    {'S', KM_CTRL | KM_SHIFT, TCmd::FileSaveAs},
    {'Q', KM_CTRL, TCmd::Exit},
    {KEY_F11, KM_NONE, TCmd::FullScreen},
    {KEY_ESCAPE, KM_NONE, TCmd::FullScreen}, // only leaves full screen, see below
}};

// An item is reachable when it and every parent above it are enabled.
bool Reachable(const TMenuItem& item, const TCommandState& s) {
    // The walk starts at the parent, so the item's own flag is not tested here; FindShortcut tests
    // it separately. For Tile it checks Pockets, then stops at TOP.
    for (TCmd p = item.parent; p != TOP; p = kItems[Idx(p)].parent)
        if (!s.Enabled(p)) return false;
    return true;
}

} // namespace

const std::array<TMenuItem, CMD_COUNT>& MenuItems() {
    return kItems;
}
const TMenuItem& ItemOf(TCmd c) {
    // `c` must be a real command: Count would index past the end.
    return kItems[Idx(c)];
}
const std::array<TButtonDef, TOOL_BUTTON_COUNT>& ButtonDefs() {
    return kButtons;
}

// Modifiers are written in a fixed order, so Z with Ctrl and Shift gives "Ctrl+Shift+Z". The final
// cast suits only keys whose code is an ASCII character; another special key in the menu table
// needs its own branch, as F1 has.
std::string ShortcutText(const TMenuItem& item) {
    if (item.key == KEY_NONE) return {};
    std::string s;
    if (item.mods & KM_CTRL) s += "Ctrl+";
    if (item.mods & KM_ALT) s += "Alt+";
    if (item.mods & KM_SHIFT) s += "Shift+";
    if (item.key == KEY_SPACE)
        s += "Space";
    else if (item.key == KEY_F1)
        s += "F1";
    else
        s += static_cast<char>(item.key);
    return s;
}

std::string HintText(std::string caption, const TMenuItem& item) {
    // The size is in bytes, so the one-character ellipsis is removed whole. "Open..." with the key
    // O becomes "Open (O)".
    for (std::string_view dots : {std::string_view("..."), std::string_view("\u2026")})
        if (auto at = caption.find(dots); at != std::string::npos) caption.erase(at, dots.size());
    if (const auto key = ShortcutText(item); !key.empty()) caption += " (" + key + ")";
    return caption;
}

TKey CommandKey(int32_t qtKey, uint32_t nativeScanCode) {
    // The Qt code is tried before the scan code, so on a rearranged Latin layout the letter typed
    // wins over its place on the board.
    if ((qtKey >= 'A' && qtKey <= 'Z') || (qtKey >= '0' && qtKey <= '9') || qtKey == KEY_SPACE ||
        qtKey == KEY_F1)
        return qtKey;
    // A Cyrillic letter on the key with scan code 39 gives S.
    for (const auto& [code, latin] : kScanCodes)
        if (code == nativeScanCode) return latin;
    // Keys outside both sets, such as F11 and Esc, pass through unchanged, which the desktop key
    // table relies on.
    return qtKey;
}

TCommandState::TCommandState() {
    enabled.fill(true);
    visible.fill(true);
    buttonEnabled.fill(true);
    // Must follow the fill of `visible`, which would otherwise show the recent items again.
    ShowRecent(0);
}

TCommandState TCommandState::AtStart() {
    TCommandState s;
    // Game and Pockets go off here, and with them the shortcuts of their items. The flags cleared
    // below are not covered by this call; of those, EnableCommands sets only FileSaveImage.
    s.EnableGameCommands(false, false);
    s.enabled[Idx(TCmd::FileSaveImage)] = false;
    s.enabled[Idx(TCmd::GameArrange)] = false;
    s.enabled[Idx(TCmd::GameUndo)] = s.enabled[Idx(TCmd::GameRedo)] = false;
    s.buttonEnabled[BI_Arrange] = false;
    return s;
}

void TCommandState::ShowRecent(int count) {
    // Relies on FileLast0 to FileLast3 being consecutive commands. With a count of 2 the separator
    // and the first two items show; above 4 all four show, and at 0 or less none.
    visible[Idx(TCmd::FileLastSep)] = count > 0;
    for (int i = 0; i < 4; ++i)
        visible[Idx(TCmd::FileLast0) + i] = i < count;
}

void TCommandState::EnableGameCommands(bool on, bool singleWindow) {
    // Turning off a submenu blocks the shortcuts of its items through Reachable while their own
    // flags keep their values. Buttons have no parent, so each is listed by itself.
    for (TCmd c : kGameCommands)
        enabled[Idx(c)] = on;
    for (TButton b : kGameButtons)
        buttonEnabled[b] = on;
    const bool windows = on && !singleWindow;
    enabled[Idx(TCmd::GameWin1)] = enabled[Idx(TCmd::GameWin2)] = windows;
    buttonEnabled[BI_Win1] = buttonEnabled[BI_Win2] = windows;
}

void TCommandState::EnableCommands(bool on, bool gameLoaded, bool solved, bool singleWindow,
                                   int recentCount) {
    // Flags are computed afresh from the arguments, not saved and restored, so the call that ends
    // a long operation must pass the current game state.
    EnableGameCommands(on && gameLoaded, singleWindow);
    for (TCmd c : {TCmd::FileOpen, TCmd::FileDownload, TCmd::FullScreen})
        enabled[Idx(c)] = on;
    for (int i = 0; i < 4; ++i)
        enabled[Idx(TCmd::FileLast0) + i] = on && i < recentCount;
    enabled[Idx(TCmd::FileSaveImage)] = on && solved;
    for (TButton b : {BI_Open, BI_Download, BI_FullScreen})
        buttonEnabled[b] = on;
}

std::optional<TCmd> FindShortcut(TKey key, uint8_t mods, const TCommandState& s) {
    // Items are listed after their parents, so one pass in order is the menu walk.
    for (const TMenuItem& item : kItems) {
        // An item under a disabled parent is passed over and the search goes on, whereas a
        // reachable match that is itself disabled ends it, desktop keys included.
        if (!Reachable(item, s) || item.key != key || item.mods != mods) continue;
        if (s.Enabled(item.cmd)) return item.cmd;
        return std::nullopt; // the first match ends the walk
    }
    // Esc depends on the `checked` flag of FullScreen, so that flag has to follow the window's
    // real state.
    for (const TDesktopKey& d : kDesktopKeys) {
        if (d.key != key || d.mods != mods) continue;
        // Esc never enters full screen: it only takes the player out of it.
        if (key == KEY_ESCAPE && !s.checked[Idx(TCmd::FullScreen)]) return std::nullopt;
        // The menu row supplies the parents, so Ctrl+S is refused whenever Save or the File menu
        // is disabled.
        const TMenuItem& item = kItems[Idx(d.cmd)];
        if (Reachable(item, s) && s.Enabled(d.cmd)) return d.cmd;
        return std::nullopt;
    }
    return std::nullopt;
}

void TKeyDispatch::KeyDown(TKey key, uint8_t mods, bool autoRepeat, const TWindowState& w) {
    if (w.progressShown || autoRepeat) return;
    // Only the latest press is kept: after A down and B down, releasing A does nothing and
    // releasing B runs B's command.
    pressed_ = key;
    mods_ = mods;
}

TKeyAction TKeyDispatch::KeyUp(TKey key, bool autoRepeat, const TWindowState& w,
                               const TCommandState& s) {
    // The remembered key is left alone here, so auto-repeat releases of a held key do not use up
    // the press before the real release.
    if (w.progressShown || autoRepeat) return {};
    // KEY_NONE is also the value of `pressed_` when nothing is held, so without the first test a
    // release with code 0 would count as a match.
    if (key == KEY_NONE || key != pressed_) return {};
    // Cleared before the command is looked up, so one press gives at most one action, even when
    // nothing can run.
    pressed_ = KEY_NONE;
    const uint8_t mods = mods_;
    mods_ = KM_NONE;
    // Space is settled before the menu walk, since both window items carry it and the walk would
    // stop at the first. This branch returns in every case and ignores the modifiers.
    if (key == KEY_SPACE) {
        if (w.inputOn && s.Enabled(TCmd::Game) && !w.singleWindow)
            return {TKeyAction::SwitchWindow, TCmd::Count};
        return {};
    }
    if (const auto cmd = FindShortcut(key, mods, s)) return {TKeyAction::Click, *cmd};
    return {};
}

} // namespace quorl
