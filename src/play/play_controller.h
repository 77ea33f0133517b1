// The play engine's one controller: it owns the play state beside the game state (windows,
// what the pointer holds, the glass), takes the play area's input events and hands them to the
// gesture they belong to (play/gestures/), runs the table commands, draws into the play-area
// surface and reports which rectangles changed.
#pragma once

#include "effects/effect_options.h"
#include "effects/piece_pixels.h"
#include "game/app_flags.h"
#include "game/game_state.h"
#include "game/game_table.h"
#include "game/play_observer.h"
#include "game/player_ui.h"
#include "play/gestures/click_to_drag.h"
#include "play/gestures/piece_drag.h"
#include "play/gestures/pointer_hold.h"
#include "play/gestures/rotation.h"
#include "play/gestures/rubber_band.h"
#include "play/gestures/weight_placing.h"
#include "play/gestures/window_gesture.h"
#include "play/ghost.h"
#include "play/glass.h"
#include "play/loose_marks.h"
#include "play/play_history.h"
#include "play/play_render.h"
#include "play/redraw_schedule.h"
#include "play/skins.h"
#include "settings/settings.h"
#include "tidy/progress.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// What the controller reads of the settings.
struct TPlayParams {
    TEffectOptions Effects;
    TColor TableBkg = DEFAULT_WIN_BKG; // lBkg: the colour behind everything
    // The largest play area of the window mode; 0 means the current play area.
    int32_t TableMinW = 0, TableMinH = 0;
    bool SingleWin = false;
    PLAY_P Play = PLAY_STANDARD; // the mouse scheme
    int32_t StuckKoef = 12;      // snapping strength, 10..30
    bool SoundPlay = true;
    bool ShowJoin = true;
    // The star's pause between frames; tests and scripted play set it to 0.
    int32_t StarDelayMs = 18;
    bool Ghost = false; // the picture faintly behind the pieces
    int32_t GhostOpacity = GHOST_DEFAULT_OPACITY;
};

// Keys the play area forwards on release.
enum TGameKey : int32_t { GAME_KEY_SPACE = 0 };

// What the controller asks of the front end around a finished puzzle: the finish dialog (true:
// save), the save dialog for the solved picture (empty: cancelled) and the picture's two text
// lines (fonts belong to the platform; without a painter the lines stay blank).
struct TSolvedText {
    std::string info;   // first line
    int32_t pieces = 0; // second line: "Assembled from  N  pieces"
    bool border = false, rotation = false;
};
using TSolvedTextPainter = std::function<void(TMyBitmap& picture, const TSolvedText& text)>;
struct TFinishHooks {
    std::function<bool()> finishDialog;
    std::function<std::string()> saveDialog;
    TSolvedTextPainter textPainter;
    std::function<void(int32_t ms)> pause; // the star's frame pause
};

// Pointer shapes the play field should show.
enum TPointer : int32_t {
    PTR_ARROW = 0,
    PTR_SIZE_WE = 1,
    PTR_SIZE_NS = 2,
    PTR_SIZE_NWSE = 3,
    PTR_SIZE_NESW = 4,
    PTR_HAND = 5,
    PTR_DRAG = 6, // the hand that carries pieces ("dragaaa")
    PTR_PAN = 7,  // the hand that pans the table ("dragbbb")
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
    TPlayController(TGameState& g, TAppFlags& flags, IPlayerUi& ui);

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

    // Input from the play area. Any point is taken: one far outside the play area acts as one
    // `kFarOut` away, so that no gesture's sums overflow; a wheel call turns `kMaxWheelSteps`
    // at most.
    static constexpr int32_t kFarOut = 1 << 20;
    static constexpr int32_t kMaxWheelSteps = 100;
    void MouseDown(TMouseButton button, uint32_t mods, int32_t x, int32_t y,
                   bool fromWheel = false);
    // Wheel steps over the play area (positive: away from the player, turning counter-clockwise).
    void MouseWheel(int32_t steps, int32_t x, int32_t y);
    void KeyUp(TGameKey key);
    void MouseMove(uint32_t mods, int32_t x, int32_t y);
    void MouseUp(TMouseButton button, uint32_t mods, int32_t x, int32_t y);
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
    void CmdSelectAll();
    // The ghost on or off (its opacity stays as the settings give it).
    void SetGhost(bool on);
    void CmdToggleGhost() { SetGhost(!params_.Ghost); }
    [[nodiscard]] const TGhostPlace& Ghost() const { return ghost_; }
    // Unselects every piece and pulls the current window's pieces back within reach.
    void ClearSelection();
    void CmdArrange();
    void CmdGather();
    void CmdWeight();
    void CmdTile();
    void CmdCascade();
    // The helpers that tidy the table (tidy_commands.cpp), each one call that moves pieces.
    // Find Loose Pieces marks every group of the shown side the player cannot see, for a few
    // seconds of Tick.
    void CmdFindLoose();
    // Lays the side's single pieces out in rows so that none covers another; groups stay.
    void CmdSpreadLoose();
    // Moves the side's single edge pieces into the first empty pocket (else pocket 1).
    void CmdEdgesToPocket();
    // Lays the selected single pieces (or the side's) out in colour order.
    void CmdSortColour();
    // Puts the same pieces into the four pockets by colour.
    void CmdColourToPockets();
    // The controller's clock: the marks of Find Loose Pieces pulse and end as it advances.
    void Tick(int32_t ms);
    [[nodiscard]] bool Animating() const { return looseMarks_.Active(); }
    [[nodiscard]] const TLooseMarks& LooseMarks() const { return looseMarks_; }
    // Takes the last step back / gives it again (false: nothing to take back or give, or
    // pieces are in hand).
    bool CmdUndo();
    bool CmdRedo();
    [[nodiscard]] bool CanUndo() const { return history_.UndoCount() > 0 && !history_.IsOpen(); }
    [[nodiscard]] bool CanRedo() const { return history_.RedoCount() > 0 && !history_.IsOpen(); }
    // The wood edges were built again from the groups (new effects): the steps' record of them
    // no longer fits, so the history starts afresh.
    void WoodEdgesRebuilt() { history_.Clear(); }
    // What a table command or an input event changes, recorded as one step the player can
    // take back: hold one of these for the command's length (nested ones join the outer).
    class TStepScope {
    public:
        explicit TStepScope(TPlayController& c) : c_(c) {
            c_.history_.Open(c_.g_.table, c_.flags_.bSolved);
        }
        ~TStepScope() {
            c_.history_.Leave(c_.g_.table, c_.flags_.bSolved, c_.Holding());
            c_.NotifyTableCommands();
        }
        TStepScope(const TStepScope&) = delete;
        TStepScope& operator=(const TStepScope&) = delete;

    private:
        TPlayController& c_;
    };
    [[nodiscard]] TStepScope RecordStep() { return TStepScope(*this); }
    // Game commands by name ("selectall", "arrange", "gather", "weight", "tile", "cascade",
    // "thumb", "glass", "side0", "side1", "pocket1".."pocket4", "undo", "redo", the tidying
    // helpers ("findloose", "spreadloose", "edgestopocket", "sortcolour", "colourtopockets")
    // and those of the play observer); false for an unknown name.
    bool Command(std::string_view name);
    // Who hears of games shown and solved and of the player's activity (null: nobody); it
    // must outlive the controller or be unset first.
    void SetPlayObserver(IPlayObserver* observer) { observer_ = observer; }

    // Pieces.
    [[nodiscard]] int32_t HitJig(int32_t x, int32_t y) const;
    // A play-area point where a press would pick piece i in its window (false: none, e.g. the
    // window is hidden or the piece is covered everywhere).
    bool PressPointOf(int32_t i, int32_t& x, int32_t& y);
    void PullBack(int32_t win, bool afterLoad);
    void RescaleGroups(int32_t win, int32_t oldW, int32_t oldH);
    [[nodiscard]] int32_t SnapThreshold() const;
    [[nodiscard]] int32_t Joins() const { return joins_; }
    [[nodiscard]] int32_t WeightJig() const { return weight_; }
    [[nodiscard]] bool PlacingWeight() const { return weightPlacing_.Active(); }
    // A saved game was just read into the game state: its windows are restored, its groups
    // brought back within reach, and its weight piece (-1: none) is taken when the table
    // shows the game.
    void AfterSavedLoad(int32_t weightPiece);
    // The pieces were set from outside (a loaded game, a benchmark's reset): nothing is held,
    // and the selection is what their Selected flags say.
    void AdoptPieces();
    // The selection flag from the pieces' own marks, after a command or a step moved them.
    void SelectionFromPieces();
    // Where the pointer is on the play area, for a command given from outside it (the weight
    // picture starts there); the play area's own moves keep it up to date.
    void SetPointerPos(int32_t x, int32_t y);
    // The commands whose look follows the table: Arrange is enabled while a selection exists,
    // Weight is checked while a weight piece lies on a loaded game.
    // What the menu and the toolbar show of the table: the commands that depend on it, the
    // window the current-window commands act on, and which windows are shown.
    struct TTableCommands {
        bool arrange = false;
        bool weight = false;
        bool solved = false;
        int32_t current = MW_SIDE0; // a table window or a pocket
        uint8_t shown = 0;          // bit w: game window w (0..6) is visible
        bool glass = false;
        bool undo = false, redo = false;
        bool ghost = false;
        TProgress progress{}; // "Placed N of M (P %)"
        friend bool operator==(const TTableCommands&, const TTableCommands&) = default;
    };
    [[nodiscard]] TTableCommands TableCommands() const;
    // Called (after a redraw) whenever TableCommands() changed.
    void SetTableCommandsHook(std::function<void(const TTableCommands&)> hook);
    void SetFinishHooks(TFinishHooks hooks) { finish_ = std::move(hooks); }
    // The solved picture: the pieces at their places, the info and summary lines.
    [[nodiscard]] TResultOf<TMyBitmap> BuildSolvedImage() const;
    void SaveSolvedImage();
    [[nodiscard]] bool CanArrange() const { return bSelection; }
    // What the pointer holds (the piece, the drag mode, the window gesture).
    [[nodiscard]] const TPointerHold& Hold() const { return hold_; }
    // The star frame being shown (-1 none) and its play-area rectangle.
    [[nodiscard]] int32_t StarFrame() const { return starFrame_; }
    [[nodiscard]] const TMyRect& StarRect() const { return starRect_; }

    // Window operations other parts of the game use.
    void LayoutAndRedraw(int32_t win);
    void UpdatePocketCount(int32_t pocket);
    void FitContent(int32_t pocket);
    void ClampWindows();
    void RefreshCaption(TMyWin& w);

    // Drawing.
    void Layer(TComposeKind kind);
    void Redraw();
    void RequestFull() { redraw_.RequestFull(); }
    void RequestRect(const TMyRect& r) { redraw_.RequestRect(r); }
    // The union of everything repainted since the last call (empty when nothing changed).
    TMyRect TakeChanged() { return redraw_.TakeChanged(); }
    [[nodiscard]] const TMyBitmap& Surface() const { return play_; }
    [[nodiscard]] const TMyBitmap& Thumb() const { return thumb_; }
    [[nodiscard]] TPointer Pointer() const { return pointer_; }
    // Pieces are being dragged with a button held (not carried by click-to-drag).
    [[nodiscard]] bool HeldByButton() const {
        return (hold_.iDragMode == DM_PIECES && !params_.Play.bClickToDrag) ||
               hold_.iDragMode == DM_RUBBER_BAND;
    }
    [[nodiscard]] GLASS_P& Glass() { return glass_; }
    [[nodiscard]] TWinTable& Wins() { return g_.table.Wins; }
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
    // The play-area surface at the play area's size, made when a game or a floating window
    // comes to the table.
    [[nodiscard]] bool NeedsSurface() const;
    void EnsureSurface();
    void ArrangePockets(const std::function<TMyRect(int32_t k, int32_t count)>& frameOf);
    // The gestures work on the controller's state.
    friend class TWindowGesture;
    friend class TPieceDrag;
    friend class TRubberBand;
    friend class TRotation;
    friend class TWeightPlacing;
    friend class TClickToDrag;

    // Pieces under the pointer: the dispatch to the gestures (piece_input.cpp).
    void PiecePress(TMouseButton button, uint32_t mods, int32_t x, int32_t y, bool fromWheel);
    bool PieceMove(uint32_t mods, int32_t x, int32_t y);
    bool PieceRelease(TMouseButton button, uint32_t mods, int32_t x, int32_t y);
    void SendToOtherSide(bool withSelection);
    void RaiseGroup();
    void RaiseSelection();
    void SelectInRect();
    void SelectAll();
    // Inline: the gestures ask it for every piece on every drag step.
    [[nodiscard]] static bool InGroupOrSel(const JIG_ITEM& j, bool withSelection, int32_t group) {
        return withSelection ? j.Selected != 0 : j.Group == group;
    }
    // Joining (joining.cpp).
    // Joins the dropped group to its neighbours; on a join the pieces that moved are redrawn
    // together with `dropped` (where the held pieces were drawn last and where they lie now),
    // and the star is shown.
    bool JoinDropped(const TMyRect& dropped);
    // The play-area rectangle of group `group` in window `win`, shadows included.
    [[nodiscard]] TMyRect GroupRect(int32_t group, int32_t win) const;
    void MergeWoodEdges(int32_t i, int32_t to);
    void ShowStar(int32_t r, int32_t p);
    void DrawStar();
    [[nodiscard]] bool WoodDepthOk() const;
    // Completion and commands (game_commands.cpp).
    void CheckSolved();
    void WeightToBottom(int32_t group);
    void RefreshWeight();
    void NotifyTableCommands();
    [[nodiscard]] bool InWeightGroup(int32_t i) const;
    // Tidying (tidy_commands.cpp).
    // Pieces of window `win` alone in their group, in drawing order (not the frame, not the
    // weight); with `selectedOnly` only the selected ones.
    [[nodiscard]] std::vector<int32_t> SinglePieces(int32_t win, bool selectedOnly) const;
    // The sorting commands' pieces: the selected singles, else the shown side's; their window.
    [[nodiscard]] std::vector<int32_t> ColourCandidates(int32_t& win) const;
    [[nodiscard]] std::vector<TColor> MeanColours(std::span<const int32_t> pieces) const;
    // Lays `pieces` (all in window `win`) out in rows, in the given order, off every other
    // piece of the window and (on a table) off the windows above it.
    void LayOutInRows(int32_t win, const std::vector<int32_t>& pieces);
    // The part of a table window's table in view and the table rectangles windows above hide.
    void TableSight(int32_t win, TMyRect& view, std::vector<TMyRect>& covers) const;
    // Moves `pieces` into `pocket`, showing it, and lays them out there.
    void IntoPocket(int32_t pocket, const std::vector<int32_t>& pieces);
    void EndLooseMarks();
    // Paints the marks of Find Loose Pieces over the play area.
    void DrawLooseMarks();
    // ShowPocket without the redraw.
    void SetPocketShown(int32_t pocket, bool visible);

    TMyWin& WinRef(int32_t win) { return win == WIN_GLASS ? glass_.Win : g_.table.Wins[win]; }
    TRenderScene Scene() const;
    int32_t TopWinAt(int32_t x, int32_t y) const;
    void DrawGlass(const TMyRect& area);
    void ComposeBands(const TMyRect& rect);
    // The play area holds exactly the composed scene (no redraw pending, nothing over it).
    [[nodiscard]] bool ShownIsScene() const;
    // Layer (kind) for a press: from the shown scene when it is whole (kinds 1 and 5).
    void LayerFromShown(TComposeKind kind);
    void SetPointerFor(THitCode code);
    void NoteActivity() {
        if (observer_) observer_->Activity();
    }
    // Pieces are on the pointer (a drag, click-to-drag, the rubber band): a step goes on.
    [[nodiscard]] bool Holding() const {
        return hold_.iDragMode != DM_NONE || clickToDrag_.Carrying() || weightPlacing_.Active();
    }
    // The ghost follows the frame or the largest group, except while pieces are held.
    void RefreshGhost();
    // After the history put pieces back: order, selection, weight, pockets, the table.
    void AfterHistoryStep(const std::array<int32_t, 4>& pocketsBefore,
                          const TPlayHistory::TPocketChanges& windows);
    // The thumbnail window's picture, for its current client size.
    void RenderThumbnail() {
        RenderThumb(thumb_, g_.draw.Picture[0], g_.table.Wins[MW_THUMB], g_.params.Cur);
    }

    TGameState& g_;
    TAppFlags& flags_;
    IPlayerUi& ui_;
    TPlayParams params_;
    TSkins skins_;
    TCaptionPainter captionPainter_;
    TTextLookup lookup_;
    const TMyBitmap* bkgPicture_ = nullptr;
    GLASS_P glass_;
    TMyBitmap play_, cache_, thumb_;
    TRedrawSchedule redraw_;
    // The one pointer the play area has, and the gestures it can make.
    TPointerHold hold_;
    bool bSelection = false; // pieces are selected (JIG_ITEM::Selected)
    TWindowGesture windowGesture_;
    TPieceDrag pieceDrag_;
    TRubberBand rubberBand_;
    TRotation rotation_;
    TWeightPlacing weightPlacing_;
    TClickToDrag clickToDrag_;
    TPointer pointer_ = PTR_ARROW;
    int32_t hoverWin_ = -1, hoverHot_ = -1;
    bool inputOn_ = true;
    bool thumbWasShown_ = false, glassWasShown_ = false;
    int32_t weight_ = -1;                   // the weight piece
    int32_t pendingWeight_ = -1;            // a loaded game's, until the table shows it
    int32_t pointerX_ = -1, pointerY_ = -1; // the pointer on the play area
    std::function<void(const TTableCommands&)> tableCommandsHook_;
    TTableCommands reported_;
    int32_t joins_ = 0;
    int32_t starFrame_ = -1;
    TMyRect starRect_;
    int32_t starWin_ = -1, starX_ = 0, starY_ = 0;
    TFinishHooks finish_;
    IPlayObserver* observer_ = nullptr;
    TPlayHistory history_;
    TGhostPlace ghost_;
    TLooseMarks looseMarks_;
};

} // namespace quorl
