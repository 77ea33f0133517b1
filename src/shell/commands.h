// The command menu of the main window, its one-key shortcuts and the toolbar buttons that
// click its items. Plain data and rules, so the key handling is tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorl {

enum class TCmd : uint8_t {
    Menu,
    File,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileSaveImage,
    FileDownload,
    FileLastSep,
    FileLast0,
    FileLast1,
    FileLast2,
    FileLast3,
    Game,
    GameUndo,
    GameRedo,
    GameWin1,
    GameWin2,
    GameThumb,
    GameBkgAll,
    GameBkgCur,
    GameInfo,
    GamePlayTime,
    GameStats,
    GameSelectAll,
    GameArrange,
    GameGather,
    GameGlass,
    GameGhost,
    GameWeight,
    Pockets,
    PocketsPocket1,
    PocketsPocket2,
    PocketsPocket3,
    PocketsPocket4,
    PocketsTile,
    PocketsCascade,
    Options,
    Help,
    HelpCont,
    HelpQuick,
    HelpHomePage,
    HelpProductHomePage,
    HelpReport,
    HelpCredits,
    HelpAbout,
    FullScreen,
    Min,
    Exit,
    Count
};
inline constexpr int CMD_COUNT = static_cast<int>(TCmd::Count);
constexpr int Idx(TCmd c) {
    return static_cast<int>(c);
}

// Key codes are those of Qt (Latin letters and digits as their upper-case ASCII), kept here
// as numbers so this file needs no Qt.
using TKey = int32_t;
inline constexpr TKey KEY_NONE = 0;
inline constexpr TKey KEY_SPACE = 0x20;
inline constexpr TKey KEY_F1 = 0x01000030;
inline constexpr TKey KEY_F11 = 0x0100003a;
inline constexpr TKey KEY_ESCAPE = 0x01000000;

enum TKeyMods : uint8_t { KM_NONE = 0, KM_SHIFT = 1, KM_CTRL = 2, KM_ALT = 4, KM_META = 8 };

struct TMenuItem {
    TCmd cmd;
    std::string_view name;    // the language key and object name
    std::string_view caption; // English default
    TCmd parent;              // TCmd::Count for the top level
    TKey key = KEY_NONE;
    uint8_t mods = KM_NONE;
};

// Every item of the command menu, in menu order (parents before their items).
const std::array<TMenuItem, CMD_COUNT>& MenuItems();
const TMenuItem& ItemOf(TCmd c);

// "Shift+S", "F1", "Space", "O"; empty without a shortcut.
std::string ShortcutText(const TMenuItem& item);
// A toolbar hint: the caption without its first "..." and first "…", then " (key)".
std::string HintText(std::string caption, const TMenuItem& item);

// Turns a key event into a command key. Latin letters, digits, F1 and Space keep their Qt
// code; any other key (a Cyrillic or Greek letter, a shifted digit) is mapped by its
// hardware scan code (X11/evdev keycodes) to the Latin key at the same place, so the
// shortcuts keep working with non-Latin layouts.
TKey CommandKey(int32_t qtKey, uint32_t nativeScanCode);

// The toolbar: 23 buttons, each showing a picture of the button sheet and clicking a command.
inline constexpr int TOOL_BUTTON_COUNT = 23;
enum TButton : uint8_t {
    BI_Open,
    BI_Save,
    BI_Download,
    BI_BkgAll,
    BI_BkgCur,
    BI_Win1,
    BI_Win2,
    BI_Thumb,
    BI_Info,
    BI_Pocket1,
    BI_Pocket2,
    BI_Pocket3,
    BI_Pocket4,
    BI_SelectAll,
    BI_Arrange,
    BI_Glass,
    BI_Weight,
    BI_Options,
    BI_Help,
    BI_App,
    BI_Min,
    BI_FullScreen,
    BI_Close
};
struct TButtonDef {
    std::string_view name;
    int picture; // index in the button sheet
    TCmd cmd;
};
const std::array<TButtonDef, TOOL_BUTTON_COUNT>& ButtonDefs();

// Enabled and checked flags of every menu item and toolbar button.
struct TCommandState {
    std::array<bool, CMD_COUNT> enabled{};
    std::array<bool, CMD_COUNT> checked{};
    std::array<bool, CMD_COUNT> visible{};
    std::array<bool, TOOL_BUTTON_COUNT> buttonEnabled{};
    std::array<bool, TOOL_BUTTON_COUNT> buttonChecked{};

    TCommandState(); // all enabled and unchecked; recent items and their separator hidden
    // The window's state once created: no game, nothing solved, nothing to arrange.
    static TCommandState AtStart();

    // The game's own commands, on when a game is on the table; the window switches only
    // when `singleWindow` is off.
    void EnableGameCommands(bool on, bool singleWindow);
    // Everything that must not start during a long operation.
    void EnableCommands(bool on, bool gameLoaded, bool solved, bool singleWindow, int recentCount);
    // Shows the recent items 0..count-1 and their separator.
    void ShowRecent(int count);

    bool Enabled(TCmd c) const { return enabled[Idx(c)]; }
};

// What a key release asks for.
struct TKeyAction {
    enum Kind : uint8_t { None, SwitchWindow, Click } kind = None;
    TCmd cmd = TCmd::Count;
    bool operator==(const TKeyAction&) const = default;
};

// The main window's keyboard: a command runs when its key is released, and only when the
// same key was pressed here (a key pressed in a dialog and released over the window does
// nothing). The modifiers are those held when the key went down, so letting go of Shift
// before S still means Shift+S. Auto-repeat is ignored, and so is every key while the
// progress panel shows.
class TKeyDispatch {
public:
    struct TWindowState {
        bool progressShown = false;
        bool inputOn = true;
        bool singleWindow = false;
    };
    void KeyDown(TKey key, uint8_t mods, bool autoRepeat, const TWindowState& w);
    TKeyAction KeyUp(TKey key, bool autoRepeat, const TWindowState& w, const TCommandState& s);
    TKey Remembered() const { return pressed_; }

private:
    TKey pressed_ = KEY_NONE;
    uint8_t mods_ = KM_NONE;
};

// Walks the menu for an enabled item with this key and exactly these modifiers; then the
// desktop's usual keys (Ctrl+O, Ctrl+S, Ctrl+Shift+S, Ctrl+Q, F11, and Esc while the window
// is full screen) for the same items.
std::optional<TCmd> FindShortcut(TKey key, uint8_t mods, const TCommandState& s);

} // namespace quorl
