/*
 * Handles the play area's windows, pointer input and drawing. Input handlers first settle which
 * window or piece gesture a pointer event belongs to, then pass it on together with the shared
 * hold_ state. Changes to the table or its windows are noted in redraw_ as a full or partial
 * request, and Redraw turns the pending request into pixels in play_ and records the area that
 * changed. Around a new game the order matters: HideForStart remembers which floating windows were
 * shown, and ShowNewGame or AbortStart brings them back. cache_ holds a copy of the scene, usually
 * without the part that is moving.
 */
#include "play/play_controller.h"

#include "play/win_layout.h"
#include "raster/compositing.h"

#include <algorithm>
#include <thread>

namespace quorl {

// The gestures receive *this while the controller is still being constructed. Members declared
// after them, such as weight_ and history_, are not initialised at that moment, so a gesture's
// constructor must not use them.
TPlayController::TPlayController(TGameState& g, TAppFlags& flags, IPlayerUi& ui)
    : g_(g), flags_(flags), ui_(ui), windowGesture_(*this), pieceDrag_(*this), rubberBand_(*this),
      rotation_(*this), weightPlacing_(*this), clickToDrag_(*this) {
    CreateWindows(g_.table.Wins);
    CreateGlass(glass_);
    MakePlainSkins(skins_);
    for (TMyWin& w : g_.table.Wins.Wins)
        RefreshCaption(w);
    ActivateWin(g_.table.Wins, glass_.Win, MW_SIDE0);
}

// Only requests the redraw; the new settings show at the next call of Redraw. The other setters
// below work the same way.
void TPlayController::SetParams(const TPlayParams& params) {
    params_ = params;
    RequestFull();
}

void TPlayController::SetSkins(TSkins skins) {
    skins_ = std::move(skins);
    RequestFull();
}

void TPlayController::SetCaptionPainter(TCaptionPainter painter) {
    captionPainter_ = std::move(painter);
    for (TMyWin& w : g_.table.Wins.Wins)
        RefreshCaption(w);
    RequestFull();
}

void TPlayController::SetTextLookup(TTextLookup lookup) {
    lookup_ = std::move(lookup);
    for (TMyWin& w : g_.table.Wins.Wins)
        RefreshCaption(w);
    RequestFull();
}

// Keeps the pointer, not a copy: the picture must stay alive until another one, or null, is set
// here.
void TPlayController::SetBackgroundPicture(const TMyBitmap* picture) {
    bkgPicture_ = picture;
    RequestFull();
}

TJigPaint TPlayController::Paint() const {
    return MakeJigPaint(params_.Effects, g_.draw.WoodDepth);
}

// The window of the held piece is looked up only for an index inside the current jigsaw; with no
// piece held (-1), or an index past TotalTileNum, the scene gets -1 instead of reading outside
// aJigs.
TRenderScene TPlayController::Scene() const {
    TRenderScene s{g_,
                   glass_,
                   skins_,
                   thumb_,
                   cache_,
                   bkgPicture_,
                   Paint(),
                   hold_.dragGroup,
                   hold_.iCurJig >= 0 && hold_.iCurJig < g_.params.Cur.TotalTileNum
                       ? g_.table.aJigs[static_cast<size_t>(hold_.iCurJig)].Win
                       : -1,
                   hold_.selRect,
                   flags_.bGameLoaded,
                   hold_.iDragMode == DM_RUBBER_BAND,
                   ghost_,
                   params_.GhostOpacity};
    return s;
}

// Pocket captions are built from Index and GroupCount, so the count must be set before the call. A
// pocket with Index 2 and 5 groups becomes "Pocket 1 (5)" when no lookup is set. Other windows
// keep their Caption and only have its picture painted again.
void TPlayController::RefreshCaption(TMyWin& w) {
    if (w.Kind == WK_POCKET) {
        const std::string number = std::to_string(w.Index - 1),
                          count = std::to_string(w.GroupCount);
        if (lookup_) {
            w.Caption = lookup_({"Pocket", "PocketCaption", {number, count}});
        } else {
            w.Caption = "Pocket " + number + " (" + count + ")";
        }
    }
    w.CaptionTextBox.Clear();
    // Without a caption bar or a painter the old picture is released, so that no outdated text
    // stays behind.
    if (w.CaptionH == 0 || !captionPainter_) {
        w.CaptionPic.Release();
        return;
    }
    if (!w.CaptionPic.Create32(300, w.Border + w.CaptionH)) return;
    // Zero in all four channels is transparent, which leaves only the painter's text visible over
    // the caption bar.
    std::fill_n(w.CaptionPic.bits(), w.CaptionPic.Size(), uint8_t{0});
    captionPainter_(w.Caption, w.CaptionPic.Height(), w.CaptionPic, w.CaptionTextBox);
}

// Sizes below 1 are raised to 1. The surface is settled first, then the two table sides are fitted
// to the new area, and only then are the windows clamped to it, since ClampWindows reads the new
// FieldW and FieldH.
void TPlayController::Resize(int32_t fieldW, int32_t fieldH) {
    fieldW = MaxOf(fieldW, 1);
    fieldH = MaxOf(fieldH, 1);
    looseMarks_.End(); // they mark places of the old play area
    g_.table.FieldW = fieldW;
    g_.table.FieldH = fieldH;
    if (NeedsSurface()) {
        EnsureSurface();
    } else {
        // An empty table needs no screen-sized surface: the play area shows the table colour
        // until something is drawn on it.
        play_.Release();
        cache_.Release();
    }
    for (int32_t s = 0; s < 2; ++s) {
        TMyWin& w = g_.table.Wins[s];
        w.Frame.InitSize(0, 0, fieldW, fieldH);
        LayoutWin(w);
    }
    ClampWindows();
    RequestFull();
    Redraw();
}

void TPlayController::TableMinimum(int32_t& w, int32_t& h) const {
    w = params_.TableMinW > 0 ? params_.TableMinW : g_.table.FieldW;
    h = params_.TableMinH > 0 ? params_.TableMinH : g_.table.FieldH;
}

// The table is never smaller than TableMinimum, even for a small jigsaw. Side 0 is laid out
// completely before its geometry is copied, so that both sides end up with the same size and view.
void TPlayController::SetUpTable(int32_t w, int32_t h) {
    int32_t mw = 0, mh = 0;
    TableMinimum(mw, mh);
    g_.table.TableW = MaxOf(mw, w);
    g_.table.TableH = MaxOf(mh, h);
    TMyWin& t0 = g_.table.Wins[MW_SIDE0];
    t0.ContentW = g_.table.TableW;
    t0.ContentH = g_.table.TableH;
    t0.ViewX = t0.ViewY = 0;
    LayoutWin(t0);
    CopyTableGeometry(g_.table.Wins, MW_SIDE0);
}

// The client area may grow to half the given size and opens at a quarter of it. The shorter side's
// minimum is 40 and the longer one's follows the aspect ratio: 800 x 600 gives a maximum of 400 x
// 300, a minimum of 53 x 40 (400 * 40 / 300) and a start of 200 x 150.
void TPlayController::SetUpThumbWin(int32_t w, int32_t h) {
    TMyWin& t = g_.table.Wins[MW_THUMB];
    const int32_t mw = MaxOf(w / 2, 1), mh = MaxOf(h / 2, 1);
    int32_t minW = 40, minH = 40;
    if (mh < mw)
        minW = mw * 40 / mh;
    else
        minH = mh * 40 / mw;
    SetClientLimits(t, minW, minH, mw, mh);
    LayoutWin(t, true, w / 4, h / 4);
}

void TPlayController::ResetPockets() {
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        TMyWin& w = g_.table.Wins[p];
        w.GroupCount = 0;
        ShowWin(g_.table.Wins, glass_.Win, p, false);
        RefreshCaption(w);
        FitContent(p);
    }
}

// Stores the visibility of the thumbnail and the glass before hiding them, because ShowWin changes
// the flags read here. The pockets' visibility is not stored.
void TPlayController::HideForStart() {
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p)
        if (g_.table.Wins[p].Visible) ShowWin(g_.table.Wins, glass_.Win, p, false);
    thumbWasShown_ = g_.table.Wins[MW_THUMB].Visible;
    glassWasShown_ = glass_.Win.Visible;
    ShowWin(g_.table.Wins, glass_.Win, MW_THUMB, false);
    ShowWin(g_.table.Wins, glass_.Win, WIN_GLASS, false);
}

void TPlayController::AbortStart() {
    history_.Clear();
    // The waiting weight belongs to the game that did not start; kept, it would land on the next
    // one in ShowNewGame.
    pendingWeight_ = -1;
    if (thumbWasShown_) g_.table.Wins[MW_THUMB].Visible = true;
    if (glassWasShown_) glass_.Win.Visible = true;
    hold_.window = {};
    RequestFull();
    Redraw();
}

// The two table sides do not count: they are there even on an empty table, which gets by without a
// surface.
bool TPlayController::NeedsSurface() const {
    if (flags_.bGameLoaded || glass_.Win.Visible) return true;
    for (int32_t w = MW_POCKET1; w <= MW_THUMB; ++w)
        if (g_.table.Wins[w].Visible) return true;
    return false;
}

// Does nothing while the surface already has the play area's size, so it can be called freely. If
// the bitmap cannot be made it returns without a message, and callers have to look at
// play_.Width().
void TPlayController::EnsureSurface() {
    if (g_.table.FieldW <= 0 || g_.table.FieldH <= 0) return;
    if (play_.Width() == g_.table.FieldW && play_.Height() == g_.table.FieldH) return;
    if (!play_.Create32(g_.table.FieldW, g_.table.FieldH)) return;
    // The cached scene is made by the first drag: a table only looked at needs none.
    cache_.Release();
    FillBox(play_, 0, 0, g_.table.FieldW, g_.table.FieldH, params_.TableBkg);
    RequestFull();
}

// Expects the pieces and the table size to be in place already. Everything tied to the previous
// game (history, hold, weight) is replaced before the redraw, and the observer is told last, when
// the new game is on the surface.
void TPlayController::ShowNewGame(int32_t side) {
    history_.Clear();
    EnsureSurface();
    g_.SortOrder();
    RenderThumbnail();
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        TMyWin& w = g_.table.Wins[p];
        // A pocket may now grow as large as the new table; its minimum stays as it was.
        SetClientLimits(w, w.MinCW, w.MinCH, g_.table.TableW, g_.table.TableH);
        LayoutWin(w);
    }
    ShowSide(g_.table.Wins, glass_.Win, side);
    // A saved game brings its pieces' marks; the selection is what they say.
    SelectionFromPieces();
    hold_ = {};
    // A new jigsaw has no weight; a loaded game brings its own.
    weightPlacing_.End();
    weight_ = pendingWeight_;
    // Handed over once, so that the next new cut starts without a weight.
    pendingWeight_ = -1;
    RefreshWeight();
    if (thumbWasShown_) g_.table.Wins[MW_THUMB].Visible = true;
    if (glassWasShown_) glass_.Win.Visible = true;
    thumbWasShown_ = glassWasShown_ = false;
    RequestFull();
    Redraw();
    // A saved game carries its file's path from the loader; a new cut has none yet.
    if (observer_)
        observer_->GameShown(g_.params.Cur, g_.table.sJigName, !flags_.sSolve.empty(),
                             flags_.bSolved);
}

void TPlayController::UpdatePocketCount(int32_t pocket) {
    TMyWin& w = g_.table.Wins[pocket];
    w.GroupCount = flags_.bGameLoaded ? g_.CountJigsIn(pocket) : 0;
    RefreshCaption(w);
}

// The content reaches from the origin to the farthest right and bottom piece edges: pieces at X
// 100 with RotW 60 and X 130 with RotW 40 give a width of 170. A maximum of 0 means no limit, and
// an empty pocket gets 0 x 0.
void TPlayController::FitContent(int32_t pocket) {
    TMyWin& w = g_.table.Wins[pocket];
    int32_t cw = 0, ch = 0;
    if (flags_.bGameLoaded)
        for (int32_t i = 0; i < g_.params.Cur.TotalTileNum; ++i) {
            const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
            if (j.Win != pocket) continue;
            cw = MaxOf(cw, j.X + j.RotW);
            ch = MaxOf(ch, j.Y + j.RotH);
        }
    if (w.MaxCW) cw = MinOf(cw, w.MaxCW);
    if (w.MaxCH) ch = MinOf(ch, w.MaxCH);
    w.ContentW = cw;
    w.ContentH = ch;
    LayoutWin(w);
}

void TPlayController::ClampWindows() {
    for (TMyWin& w : g_.table.Wins.Wins)
        ClampWin(w, g_.table.FieldW, g_.table.FieldH);
    if (glass_.Win.Visible) ClampWin(glass_.Win, g_.table.FieldW, g_.table.FieldH);
}

void TPlayController::LayoutAndRedraw(int32_t win) {
    LayoutWin(WinRef(win));
    RequestFull();
    Redraw();
}

void TPlayController::ShowPocket(int32_t pocket, bool visible) {
    SetPocketShown(pocket, visible);
    RequestFull();
    Redraw();
}

// A pocket that holds groups reappears where it was. An empty one is given a new place, stepped 40
// left and 40 down from another visible pocket.
void TPlayController::SetPocketShown(int32_t pocket, bool visible) {
    TMyWin& w = g_.table.Wins[pocket];
    ShowWin(g_.table.Wins, glass_.Win, pocket, visible);
    if (visible) {
        BringToFront(g_.table.Wins, glass_.Win, pocket);
        if (w.GroupCount == 0) {
            RefreshCaption(w);
            const int32_t fw = g_.table.FieldW, fh = g_.table.FieldH;
            // A pocket replaces the best one only when it lies both further left and further down,
            // which follows the cascade to its end. With pockets at (600, 0) and (560, 40) the
            // second wins, and on an 800 x 600 play area the new one goes to (520, 80).
            int32_t bestL = 10000, bestT = -10000;
            bool found = false;
            for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
                const TMyWin& o = g_.table.Wins[p];
                if (p == pocket || !o.Visible) continue;
                if (o.Frame.Left < bestL && o.Frame.Top > bestT) {
                    bestL = o.Frame.Left;
                    bestT = o.Frame.Top;
                    found = true;
                }
            }
            // With no other pocket shown, the place is the top right corner, a quarter of the play
            // area wide.
            int32_t left = fw - fw / 4, top = 0;
            if (found) {
                // A step that would push the pocket past the right or bottom edge falls back to
                // lying against that edge.
                left = fw >= fw / 4 + bestL - 40 ? bestL - 40 : fw - fw / 4;
                top = fh < fh / 4 + bestT + 40 ? fh - fh / 4 : bestT + 40;
            }
            PlaceWin(w, MaxOf(left, 0), MaxOf(top, 0), fw / 4 - w.DecoH, fh / 4 - w.DecoV);
        }
    }
}

void TPlayController::CmdShowSide(int32_t side) {
    // The marks were made for the side shown until now and would point at nothing on the other
    // one.
    EndLooseMarks();
    ShowSide(g_.table.Wins, glass_.Win, side);
    RequestFull();
    Redraw();
}

void TPlayController::CmdToggleThumb() {
    TMyWin& t = g_.table.Wins[MW_THUMB];
    if (t.Visible) {
        ShowWin(g_.table.Wins, glass_.Win, MW_THUMB, false);
    } else {
        t.Visible = true;
        t.Frame.MoveTo(0, 0);
        // The layout comes before RenderThumbnail, which draws for the window's current client
        // size.
        LayoutWin(t);
        BringToFront(g_.table.Wins, glass_.Win, MW_THUMB);
        RenderThumbnail();
    }
    RequestFull();
    Redraw();
}

// The glass is not raised in the window stack like the thumbnail: Redraw paints it after the
// composed scene, so it lies on top anyway.
void TPlayController::CmdToggleGlass() {
    TMyWin& w = glass_.Win;
    if (w.Visible) {
        ShowWin(g_.table.Wins, glass_.Win, WIN_GLASS, false);
    } else {
        w.Visible = true;
        w.Frame.MoveTo(0, 0);
        LayoutWin(w);
        RebuildLens(glass_);
    }
    RequestFull();
    Redraw();
}

void TPlayController::SetGlassZoom(int32_t zoom) {
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // glass.
    quorl::SetGlassZoom(glass_, zoom);
    RequestRect(glass_.Win.Frame);
    Redraw();
}

// Later entries of Stack lie above earlier ones, so the search runs backwards and the first
// visible hit wins. Callers test the glass themselves before asking.
int32_t TPlayController::TopWinAt(int32_t x, int32_t y) const {
    for (int32_t k = WIN_COUNT - 1; k >= 0; --k) {
        const TMyWin& w = g_.table.Wins[g_.table.Wins.Stack[static_cast<size_t>(k)]];
        if (w.Visible && w.Frame.Contains(x, y)) return w.Index;
    }
    return -1;
}

void TPlayController::SetPointerFor(THitCode code) {
    switch (code) {
    case HT_LEFT:
    case HT_RIGHT:
        pointer_ = PTR_SIZE_WE;
        break;
    case HT_TOP:
    case HT_BOTTOM:
        pointer_ = PTR_SIZE_NS;
        break;
    case HT_TOPLEFT:
    case HT_BOTTOMRIGHT:
        pointer_ = PTR_SIZE_NWSE;
        break;
    case HT_TOPRIGHT:
    case HT_BOTTOMLEFT:
        pointer_ = PTR_SIZE_NESW;
        break;
    default:
        pointer_ = PTR_ARROW;
    }
}

// Finds the target in a fixed order: carried pieces, the glass's own elements, the topmost
// window's elements, then the pieces in its client area. Inside the lens x and y are replaced by
// the magnified point, so everything after that works on the table beneath the glass.
void TPlayController::MouseDown(TMouseButton button, uint32_t mods, int32_t x, int32_t y,
                                bool fromWheel) {
    x = std::clamp(x, -kFarOut, kFarOut);
    y = std::clamp(y, -kFarOut, kFarOut);
    if (!inputOn_) return;
    EndLooseMarks();
    NoteActivity();
    // Opened after the input check, so a refused press records no step; its destructor closes the
    // step on each of the returns below.
    const TStepScope step(*this);
    hold_.window = {};
    // A press inside the lens reaches the table point it magnifies.
    const bool inLens = glass_.Win.Visible && MapGlassPoint(glass_, x, y);
    // Pieces carried by click-to-drag follow the pointer over window elements too.
    if (clickToDrag_.Carrying()) {
        PiecePress(button, mods, x, y, fromWheel);
        return;
    }
    // What the play area shows is reused by a pick-up when the press changed no window.
    const int32_t currentBefore = g_.table.Wins.Current;
    const auto stackBefore = g_.table.Wins.Stack;
    int32_t win = -1;
    THitCode code = HT_NONE;
    if (glass_.Win.Visible && !inLens) {
        code = HitWinElement(glass_.Win, x, y, !fromWheel);
        // The rim counts as the caption, so it acts as a handle for the glass.
        if (code == 0 && IsOnGlassRim(glass_, skins_.Glass, x, y)) code = HT_CAPTION;
        if (code) win = WIN_GLASS;
    }
    if (win < 0) {
        win = TopWinAt(x, y);
        if (win < 0) return;
        TMyWin& w = g_.table.Wins[win];
        code = HitWinElement(w, x, y, !fromWheel);
        // A bare frame, or the client area of a window with DragByClient, also acts as its
        // caption.
        if (code == 0 &&
            ((w.Framed && IsOnFrame(w, x, y)) || (w.DragByClient && w.Client.Contains(x, y))))
            code = HT_CAPTION;
        if (w.Kind == WK_POCKET || w.Kind == WK_THUMB)
            BringToFront(g_.table.Wins, glass_.Win, win);
        else
            ActivateWin(g_.table.Wins, glass_.Win, win);
    } else {
        ActivateWin(g_.table.Wins, glass_.Win, WIN_GLASS);
    }
    // Pressing in a window that is already current and on top requests nothing. That keeps
    // ShownIsScene true, and LayerFromShown can then reuse the shown picture.
    if (g_.table.Wins.Current != currentBefore || g_.table.Wins.Stack != stackBefore) RequestFull();
    TMyWin& w = WinRef(win);
    if (code == 0 && win != WIN_GLASS && w.IsPieceWin() && w.Client.Contains(x, y)) {
        if (flags_.bGameLoaded) {
            PiecePress(button, mods, x, y, fromWheel);
        } else {
            // Without a game there is no piece to press, but the change of active window still has
            // to be shown.
            RequestFull();
            Redraw();
        }
        return;
    }
    // A wheel turn presses nothing on a window: no release follows it, so a move or a
    // resize started here would glue the window to the pointer.
    if (button != MB_LEFT || fromWheel) return;
    windowGesture_.Start(hold_, win, code, x, y);
}

void TPlayController::StartPan(int32_t x, int32_t y) {
    windowGesture_.StartPan(hold_, x, y);
}

// A running window gesture takes the move first, then the pieces of a loaded game, and only what
// neither uses counts as hovering.
void TPlayController::MouseMove(uint32_t mods, int32_t x, int32_t y) {
    x = std::clamp(x, -kFarOut, kFarOut);
    y = std::clamp(y, -kFarOut, kFarOut);
    // Stored even while input is off, so that a command starting at the pointer finds its latest
    // place.
    pointerX_ = x;
    pointerY_ = y;
    if (!inputOn_) return;
    NoteActivity();
    if (hold_.window.win < 0 && flags_.bGameLoaded) {
        // Mapped copies go to the pieces; the hover test and the window gesture below need the
        // real pointer position.
        int32_t mx = x, my = y;
        if (glass_.Win.Visible) MapGlassPoint(glass_, mx, my);
        if (PieceMove(mods, mx, my)) return;
    }
    if (hold_.window.win < 0) {
        // Hover: hot buttons and the pointer shape.
        THitCode code = HT_NONE;
        int32_t win = -1;
        if (glass_.Win.Visible && glass_.Win.Frame.Contains(x, y)) {
            win = WIN_GLASS;
            code = HitWinElement(glass_.Win, x, y, false);
        } else {
            win = TopWinAt(x, y);
            if (win >= 0) code = HitWinElement(g_.table.Wins[win], x, y, false);
        }
        SetPointerFor(code);
        const int32_t hot = win >= 0 ? WinRef(win).HotButton : -1;
        // Redraws only when the window or its hot button changes, not on each move within the same
        // element.
        if (win != hoverWin_ || hot != hoverHot_) {
            // The window just left gets no more hit tests, so its buttons would stay highlighted
            // if they were not reset here.
            if (hoverWin_ >= 0 && hoverWin_ != win) {
                TMyWin& old = WinRef(hoverWin_);
                for (TMyButton& b : old.Buttons)
                    b.Hot = false;
                RequestRect(old.Frame);
            }
            if (win >= 0) RequestRect(WinRef(win).Frame);
            hoverWin_ = win;
            hoverHot_ = hot;
            Redraw();
        }
        return;
    }
    windowGesture_.Move(hold_, x, y);
}

void TPlayController::MouseUp(TMouseButton button, uint32_t mods, int32_t x, int32_t y) {
    x = std::clamp(x, -kFarOut, kFarOut);
    y = std::clamp(y, -kFarOut, kFarOut);
    // The release is not acted on, but the window gesture is still dropped; otherwise the window
    // would follow the pointer once input is back on.
    if (!inputOn_) {
        hold_.window = {};
        return;
    }
    NoteActivity();
    const TStepScope step(*this);
    // Panning ends on the release of any button, so it is handled before the button is looked at.
    if (hold_.window.code == HT_PAN) {
        windowGesture_.EndPan(hold_);
        return;
    }
    // No window was held, so the release belongs to the pieces.
    if (hold_.window.win < 0) {
        hold_.window = {};
        pointer_ = PTR_ARROW;
        if (flags_.bGameLoaded) PieceRelease(button, mods, x, y);
        return;
    }
    windowGesture_.Release(hold_, button, x, y);
}

// Splits the scene in two: cache_ gets everything but the moving part, and play_ gets a copy of it
// with the moving part on top. For CK_NO_DRAGGED, cache_ lacks the held pieces and CK_DRAGGED adds
// them to play_. CK_ALL puts the same whole scene into both.
void TPlayController::Layer(TComposeKind kind) {
    // The held pieces are drawn afresh for a new layering: their shadows may have changed.
    pieceDrag_.Forget();
    TMyRect all;
    all.InitSize(0, 0, play_.Width(), play_.Height());
    if (cache_.Width() != play_.Width() || cache_.Height() != play_.Height()) {
        // The same size as the play surface, which exists: it fits.
        static_cast<void>(cache_.Create32(play_.Width(), play_.Height()));
        FillBox(cache_, 0, 0, cache_.Width(), cache_.Height(), params_.TableBkg);
    }
    const TRenderScene s = Scene();
    if (kind == CK_ALL) {
        Compose(cache_, all, CK_ALL, s);
        CopyBlock(play_, 0, 0, play_.Width(), play_.Height(), cache_, 0, 0);
        redraw_.MarkComposed();
        return;
    }
    // Each kind that leaves something out is paired with the kind that draws just that; a kind not
    // named here is taken as the one without the selection rectangle.
    const TComposeKind moving = kind == CK_NO_DRAGGED   ? CK_DRAGGED
                                : kind == CK_NO_CURRENT ? CK_CURRENT
                                                        : CK_SELRECT;
    Compose(cache_, all, kind, s);
    CopyBlock(play_, 0, 0, play_.Width(), play_.Height(), cache_, 0, 0);
    // DrawHeld is tried first for held pieces; when it returns false they are composed in the
    // ordinary way.
    if (moving != CK_DRAGGED || !pieceDrag_.DrawHeld(play_, all)) Compose(play_, all, moving, s);
    // Tells the next Redraw that play_ is already composed: it then adds only the overlays and
    // reports the whole area as changed.
    redraw_.MarkComposed();
}

bool TPlayController::ShownIsScene() const {
    // Every handler ends with a redraw, so with nothing pending and nothing drawn over the
    // scene the play area holds the whole scene.
    return redraw_.Mode() == TRedrawMode::None && !glass_.Win.Visible && starFrame_ < 0 &&
           !weightPlacing_.Active() && !looseMarks_.Active() && play_.Width() > 0;
}

void TPlayController::LayerFromShown(TComposeKind kind) {
    pieceDrag_.Forget();
    if (!ShownIsScene()) {
        Layer(kind);
        return;
    }
    // The cached scene is the shown one, with the held pieces taken out where they lie: a
    // pick-up on a full table need not compose the whole of it again.
    if ((cache_.Width() != play_.Width() || cache_.Height() != play_.Height()) &&
        !cache_.Create32(play_.Width(), play_.Height()))
        return;
    CopyBlock(cache_, 0, 0, play_.Width(), play_.Height(), play_, 0, 0);
    const TRenderScene s = Scene();
    // Empty for the other kinds, and when no held piece covers anything.
    const TMyRect area = kind == CK_NO_DRAGGED ? pieceDrag_.DraggedRect() : TMyRect{};
    if (!area.IsEmpty()) {
        // Only the held pieces' rectangle is composed again without them, copied back to play_,
        // and the pieces are drawn over it. The rest of both bitmaps is already right.
        Compose(cache_, area, CK_NO_DRAGGED, s);
        CopyBlock(play_, area.Left, area.Top, area.Width, area.Height, cache_, area.Left, area.Top);
        if (!pieceDrag_.DrawHeld(play_, area)) Compose(play_, area, CK_DRAGGED, s);
        // No redraw is pending here, so Redraw would return without reporting anything; the
        // changed area has to be recorded directly.
        redraw_.Changed(area);
    } else if (kind == CK_NO_SELRECT) {
        const int32_t cur = g_.table.Wins.Current;
        if (cur >= 0 && cur < PIECE_WIN_COUNT) {
            const TMyRect& c = g_.table.Wins[cur].Client;
            Compose(play_, c, CK_SELRECT, s);
            redraw_.Changed(c);
        }
    }
}

void TPlayController::ComposeBands(const TMyRect& rect) {
    const TRenderScene scene = Scene();
    // A large area is composed as two bands of rows at once: each band draws only its own rows
    // and everything it reads is shared read-only, so the picture is the same as in one pass.
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is unknown, which also leads to the single
    // pass. An area of 1024 x 256 is just large enough to be split.
    if (cores < 2 || static_cast<int64_t>(rect.Width) * rect.Height < 256 * 1024 ||
        rect.Height < 64) {
        Compose(play_, rect, CK_ALL, scene);
        return;
    }
    TMyRect top, bottom;
    // The rectangles include their bottom row, hence mid - 1: 101 rows from 0 split into 0 to 49
    // and 50 to 100, with no row drawn twice or left out.
    const int32_t mid = rect.Top + rect.Height / 2;
    top.Init(rect.Left, rect.Top, rect.Right, mid - 1);
    bottom.Init(rect.Left, mid, rect.Right, rect.Bottom);
    std::thread other([&] { Compose(play_, bottom, CK_ALL, scene); });
    Compose(play_, top, CK_ALL, scene);
    // The other thread uses the local scene and bottom by reference, so it must finish before this
    // method returns.
    other.join();
}

// The lens is drawn from what play_ holds, so this must come after everything it should magnify.
void TPlayController::DrawGlass(const TMyRect& area) {
    DrawWinFrame(play_, area, glass_.Win, Scene());
    DrawLens(play_, glass_);
}

void TPlayController::RefreshGhost() {
    if (hold_.iDragMode == DM_PIECES) return;
    const TGhostPlace now = params_.Ghost && flags_.bGameLoaded ? GhostPlaceOf(g_) : TGhostPlace{};
    // Redraw calls this each time; without the comparison every redraw with a ghost would become a
    // full one.
    if (now == ghost_) return;
    ghost_ = now;
    RequestFull();
}

void TPlayController::SetGhost(bool on) {
    if (params_.Ghost == on) return;
    params_.Ghost = on;
    // No request is needed here: Redraw calls RefreshGhost, which asks for a full redraw if the
    // ghost's place changes.
    Redraw();
}

// Turns the pending request into pixels, then draws the overlays and records the repainted area.
// It can be called at any time: with nothing pending it leaves the surface as it is.
void TPlayController::Redraw() {
    NotifyTableCommands();
    // Must run before the mode is read below, because it may raise the request to a full redraw.
    RefreshGhost();
    if (play_.Width() == 0) {
        if (!NeedsSurface()) return;
        EnsureSurface();
        if (play_.Width() == 0) return;
    }
    TMyRect all;
    all.InitSize(0, 0, play_.Width(), play_.Height());
    TMyRect inval;
    const bool glass = glass_.Win.Visible;
    switch (redraw_.Mode()) {
    case TRedrawMode::Full:
        ComposeBands(all);
        inval = all;
        break;
    case TRedrawMode::Rect: {
        TMyRect r = redraw_.Rect();
        // The glass magnifies what lies under it: its area is composed afresh every time.
        if (glass)
            r.Include(glass_.Win.Frame.Left, glass_.Win.Frame.Top, glass_.Win.Frame.Right,
                      glass_.Win.Frame.Bottom);
        // A rectangle entirely outside the surface composes nothing.
        if (r.Intersect(all, &inval)) ComposeBands(inval);
        break;
    }
    // Layer has already filled play_, so only the overlays are still to be drawn.
    case TRedrawMode::Composed:
        inval = all;
        break;
    // Returns before the overlays, so a star or a mark that should appear or move needs a redraw
    // request first.
    case TRedrawMode::None:
        return;
    }
    // Over the composed scene, so that they survive any redraw: the join star, the weight
    // being placed, and the glass, which magnifies both.
    if (starFrame_ >= 0) DrawStar();
    if (looseMarks_.Active()) looseMarks_.Draw(play_, all);
    if (weightPlacing_.Active()) weightPlacing_.Draw();
    if (glass) DrawGlass(all);
    redraw_.Done();
    // Adds to the area that TakeChanged hands out, so several redraws between two calls of it are
    // reported together.
    redraw_.Changed(inval);
}

} // namespace quorl
