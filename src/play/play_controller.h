// The play engine's one controller: it owns the play state beside the game state (windows,
// drag and selection state, the glass), takes the play area's input events and the table
// commands, draws into the play-area surface and reports which rectangles changed.
#pragma once

#include "effects/effect_options.h"
#include "effects/piece_pixels.h"
#include "game/game_state.h"
#include "game/game_table.h"
#include "game/player_ui.h"
#include "play/glass.h"
#include "play/play_render.h"
#include "play/skins.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorl {

// What the controller reads of the settings.
struct TPlayParams {
    TEffectOptions Effects;
    TColor TableBkg = DEFAULT_WIN_BKG; // lBkg: the colour behind everything
    // The largest play area of the window mode; 0 means the current play area.
    int32_t TableMinW = 0, TableMinH = 0;
    bool SingleWin = false;
};

// Mouse buttons and modifier bits as the play area reports them.
enum TMouseButton : int32_t { MB_LEFT = 0, MB_RIGHT = 1, MB_MIDDLE = 2 };
enum TModifier : uint32_t { MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4 };

// Pointer shapes the play field should show.
enum TPointer : int32_t {
    PTR_ARROW = 0,
    PTR_SIZE_WE = 1,
    PTR_SIZE_NS = 2,
    PTR_SIZE_NWSE = 3,
    PTR_SIZE_NESW = 4,
    PTR_HAND = 5,
};

// Renders a caption's text white on a transparent 32-bit picture as high as the caption bar
// (alpha = blue), and gives the text's box inside it. Fonts belong to the platform, so the front
// end supplies this; without it captions show no text.
using TCaptionPainter = std::function<void(const std::string& text, int32_t height,
                                           TMyBitmap& picture, TMyRect& textBox)>;

// Looks a text up in the language in force (group, key, printf-style arguments).
using TTextLookup = std::function<std::string(const TUiText& text)>;

class TPlayController : public IGameTable {
public:
    TPlayController(TGameState& g, IPlayerUi& ui);

    void SetParams(const TPlayParams& params);
    [[nodiscard]] const TPlayParams& Params() const { return params_; }
    void SetSkins(TSkins skins);
    void SetCaptionPainter(TCaptionPainter painter);
    // Texts of the language in force (pocket captions); without it captions are English.
    void SetTextLookup(TTextLookup lookup);
    // Background picture of windows with a picture background (null: none loaded).
    void SetBackgroundPicture(const TMyBitmap* picture);

    // The play area's size changed (also the first call): surfaces, the table windows' frames,
    // ClampWindows, full redraw.
    void Resize(int32_t fieldW, int32_t fieldH);

    // Input from the play area.
    void MouseDown(int32_t button, uint32_t mods, int32_t x, int32_t y);
    void MouseMove(uint32_t mods, int32_t x, int32_t y);
    void MouseUp(int32_t button, uint32_t mods, int32_t x, int32_t y);
    // Whether input is taken at all (off while the progress display is shown).
    void SetInputEnabled(bool on) { inputOn_ = on; }

    // Starts panning the current piece window from (x, y); the pointer's moves drag the table
    // until the button is released.
    void StartPan(int32_t x, int32_t y);

    // Table commands.
    void CmdShowSide(int32_t side);
    void CmdToggleThumb();
    void CmdToggleGlass();
    void ShowPocket(int32_t pocket, bool visible);
    void SetGlassZoom(int32_t zoom);

    // Window operations other parts of the game use.
    void LayoutAndRedraw(int32_t win);
    void UpdatePocketCount(int32_t pocket);
    void FitContent(int32_t pocket);
    void ClampWindows();
    void RefreshCaption(TMyWin& w);

    // Drawing.
    void Layer(int32_t kind);
    void Redraw();
    void RequestFull() { redrawMode_ = 1; }
    void RequestRect(const TMyRect& r);
    // The union of everything repainted since the last call (empty when nothing changed).
    TMyRect TakeChanged();
    [[nodiscard]] const TMyBitmap& Surface() const { return play_; }
    [[nodiscard]] const TMyBitmap& Thumb() const { return thumb_; }
    [[nodiscard]] int32_t Pointer() const { return pointer_; }
    [[nodiscard]] GLASS_P& Glass() { return glass_; }
    [[nodiscard]] TWinTable& Wins() { return g_.Wins; }
    [[nodiscard]] TJigPaint Paint() const;

    // IGameTable.
    void HideForStart() override;
    void SetUpTable(int32_t w, int32_t h) override;
    void SetUpThumbWin(int32_t w, int32_t h) override;
    void ResetPockets() override;
    void ShowNewGame(int32_t side) override;
    void AbortStart() override;
    void TableMinimum(int32_t& w, int32_t& h) const override;

private:
    // A window being moved, resized, scrolled or panned.
    struct TWinDrag {
        int32_t win = -1; // 0..6, WIN_GLASS
        int32_t code = 0;
        int32_t hotButton = -1;
        int32_t grabX = 0, grabY = 0;
        TMyRect startFrame;
        bool layered = false;
    };

    TMyWin& WinRef(int32_t win) { return win == WIN_GLASS ? glass_.Win : g_.Wins[win]; }
    TRenderScene Scene() const;
    int32_t TopWinAt(int32_t x, int32_t y) const;
    void ResizeDrag(TMyWin& w, int32_t x, int32_t y);
    void AfterTableScroll(int32_t win);
    void DrawGlass(const TMyRect& area);
    void ComposeBands(const TMyRect& rect);
    void SetPointerFor(int32_t code);

    TGameState& g_;
    IPlayerUi& ui_;
    TPlayParams params_;
    TSkins skins_;
    TCaptionPainter captionPainter_;
    TTextLookup lookup_;
    const TMyBitmap* bkgPicture_ = nullptr;
    GLASS_P glass_;
    TMyBitmap play_, cache_, thumb_;
    int32_t redrawMode_ = 0;
    TMyRect redrawRect_, changed_;
    TWinDrag drag_;
    int32_t pointer_ = PTR_ARROW;
    int32_t hoverWin_ = -1, hoverHot_ = -1;
    bool inputOn_ = true;
    bool thumbWasShown_ = false, glassWasShown_ = false;
    int32_t dragGroup_ = -1;
    TMyRect selRect_, dragRect_;
};

} // namespace quorl
