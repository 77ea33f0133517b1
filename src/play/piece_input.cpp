// Pieces under the pointer: the press, move and release dispatch to the gestures
// (play/gestures/), hit-testing, sending to the other side, the selection, the wheel and keys.
#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

#include <algorithm>
#include <cstdlib>

namespace quorl {

namespace {

// SendToOtherSide checks this before it computes 1 - cur, which swaps the windows only when cur is
// one of the two sides.
bool IsTableWin(int32_t win) {
    return win == MW_SIDE0 || win == MW_SIDE1;
}

} // namespace

// Returns the index of the topmost piece with a pixel of its own at window point (x, y), or -1.
// Only pieces of the current window count, so a caller interested in another window must change
// Wins.Current first, as PressPointOf does. The draw order is taken as it stands; code that
// renumbers groups has to call SortOrder before the next hit test.
int32_t TPlayController::HitJig(int32_t x, int32_t y) const {
    const int32_t cur = g_.table.Wins.Current;
    if (!flags_.bGameLoaded || cur < 0 || cur >= PIECE_WIN_COUNT) return -1;
    const TMyWin& w = g_.table.Wins[cur];
    // From window to table coordinates: with Client.Left 100 and ViewX 40, x = 130 gives tx = 70.
    const int32_t tx = x - w.Client.Left + w.ViewX, ty = y - w.Client.Top + w.ViewY;
    // Top first: the draw order read backwards. Transparent parts of a box let the pieces
    // underneath be hit.
    for (size_t k = g_.draw.aOrder.size(); k-- > 0;) {
        const int32_t i = g_.draw.aOrder[k].Index;
        if (i < 0 || i >= g_.params.Cur.TotalTileNum) continue;
        const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Win != cur || tx < j.X || ty < j.Y || tx >= j.X + j.RotW || ty >= j.Y + j.RotH)
            continue;
        const TMyBitmap& cut = g_.draw.CutPic[j.Rot & 3];
        // The same spot in the cut picture for this rotation: a piece at X 200 with SrcX 50, hit
        // at tx 210, is looked up at px 60.
        const int32_t px = tx + j.SrcX - j.X, py = ty + j.SrcY - j.Y;
        if (cut.Width() == 0 || px < 0 || py < 0 || px >= cut.Width() || py >= cut.Height())
            continue;
        // The box alone is not enough: the pixel's first byte must carry this piece's MaskId,
        // otherwise the search goes on with the pieces below.
        if (cut.PixelPtr(px, py)[0] == j.MaskId) return i;
    }
    return -1;
}

// weight_ is a piece index, negative when there is none. Comparing groups through that piece, not
// through a stored group number, keeps the test right after RaiseGroup or RaiseSelection renumbers
// the groups.
bool TPlayController::InWeightGroup(int32_t i) const {
    return weight_ >= 0 && i >= 0 && i < g_.params.Cur.TotalTileNum &&
           g_.table.aJigs[static_cast<size_t>(i)].Group ==
               g_.table.aJigs[static_cast<size_t>(weight_)].Group;
}

// Tries panning, then rotation, then the plain left press, and the first that applies ends the
// press. With fromWheel set it can only rotate, since the panning and left-press parts both turn
// it down.
void TPlayController::PiecePress(TMouseButton button, uint32_t mods, int32_t x, int32_t y,
                                 bool fromWheel) {
    // The bindings below are compared for equality, so any other modifier bit would keep them from
    // matching.
    mods &= MOD_SHIFT | MOD_ALT | MOD_CTRL;
    const int32_t cur = g_.table.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) return;
    TMyWin& w = g_.table.Wins[cur];
    if (weightPlacing_.Active()) return;
    const PLAY_P& pp = params_.Play;
    const bool dragging = hold_.iDragMode == DM_PIECES;
    // This returns even when there is nothing to scroll, so a rotation bound to the right button
    // needs a piece under the pointer. During a drag the press falls through and can still rotate.
    if (button == MB_RIGHT && !fromWheel && !dragging && HitJig(x, y) < 0) {
        // A right press on empty table pans it when there is anything to scroll.
        if (w.HBar || w.VBar) {
            windowGesture_.StartPan(hold_, x, y);
            pointer_ = PTR_PAN;
        }
        return;
    }
    if (g_.params.Cur.Rotate) {
        // Counter-clockwise first: with both set alike, a press turns counter-clockwise.
        if (button == pp.RotCCWButton() && mods == pp.RotCCW_Shift) {
            rotation_.RotateAt(hold_, x, y, false);
            Redraw();
            return;
        }
        if (button == pp.RotCWButton() && mods == pp.RotCW_Shift) {
            rotation_.RotateAt(hold_, x, y, true);
            Redraw();
            return;
        }
    }
    if (button != MB_LEFT || mods != 0 || fromWheel) return;
    // With click-to-drag on, Press has the first say; false from it ends the press before any hit
    // test or pick-up.
    if (pp.bClickToDrag && !clickToDrag_.Press(hold_, x, y)) return;
    hold_.iCurJig = HitJig(x, y);
    // iCurJig is reset so that nothing counts as held, and the return keeps a rubber band from
    // starting on top of the weighted group.
    if (InWeightGroup(hold_.iCurJig)) {
        // The weighted group stays where it is.
        hold_.iCurJig = -1;
        return;
    }
    if (hold_.iCurJig < 0) {
        rubberBand_.Start(hold_, x, y);
        return;
    }
    const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(hold_.iCurJig)];
    // A press on a selected piece picks up the selection; a press on any other piece gives the
    // selection up and takes that piece without it.
    if (bSelection && j.Selected) {
        pieceDrag_.PickUp(hold_, x, y, true);
    } else {
        if (bSelection) ClearSelection();
        pieceDrag_.PickUp(hold_, x, y, false);
    }
    Redraw();
}

// Only Win changes, so the pieces keep their table coordinates on the other side. Nothing happens,
// and iCurJig stays set, unless the current window is one of the two sides.
void TPlayController::SendToOtherSide(bool withSelection) {
    const int32_t cur = g_.table.Wins.Current;
    if (!IsTableWin(cur)) return;
    const auto other = static_cast<uint8_t>(1 - cur);
    if (withSelection) {
        for (JIG_ITEM& j : g_.table.aJigs)
            if (j.Selected) j.Win = other;
    } else if (hold_.iCurJig >= 0) {
        // Raise first, then read the group number: RaiseGroup renumbers, and a number read earlier
        // could match another group's pieces.
        RaiseGroup();
        const int32_t group = g_.table.aJigs[static_cast<size_t>(hold_.iCurJig)].Group;
        for (int32_t i = 0; i < g_.params.Cur.TotalTileNum; ++i)
            if (g_.table.aJigs[static_cast<size_t>(i)].Group == group)
                g_.table.aJigs[static_cast<size_t>(i)].Win = other;
    }
    hold_.iCurJig = -1;
    flags_.MarkChanged();
}

// Gives the held piece's group the highest number, n - 1, and moves the groups above it down by
// one, so the others keep their order. With n = 5, groups 0 1 1 2 3 and group 1 held, the first
// pass gives 0 -1 -1 1 2 and the second 0 4 4 1 2. The weighted group is never raised.
void TPlayController::RaiseGroup() {
    const int32_t i0 = hold_.iCurJig;
    if (i0 < 0 || InWeightGroup(i0)) return;
    const int32_t n = g_.params.Cur.TotalTileNum;
    const int32_t g = g_.table.aJigs[static_cast<size_t>(i0)].Group;
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Group == g)
            j.Group = -1;
        else if (j.Group > g)
            --j.Group;
    }
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Group == -1) j.Group = n - 1;
    }
    g_.SortOrder();
}

void TPlayController::RaiseSelection() {
    g_.SortOrder();
    if (g_.draw.aOrder.empty()) return;
    // The selected pieces go above all others, each part keeping its stacking order; then the
    // groups are numbered 0, 1, 2, ... from the bottom. Reordering instead of lifting the
    // selection's group numbers by an offset cannot overflow, whatever the numbers are.
    auto selected = [this](const ORDER_ITEM& o) {
        return g_.table.aJigs[static_cast<size_t>(o.Index)].Selected != 0;
    };
    // The predicate is "not selected" because the partition puts matching items first, which is
    // the bottom of the stack. It must be the stable version, or pieces would lose their order
    // within each part.
    std::stable_partition(g_.draw.aOrder.begin(), g_.draw.aOrder.end(),
                          [&](const ORDER_ITEM& o) { return !selected(o); });
    int32_t next = -1, last = 0;
    bool first = true, lastSelected = false;
    for (const ORDER_ITEM& o : g_.draw.aOrder) {
        // After the partition, groups 0 2 | 1 1 3 (selected from the bar on) become 0 1 2 2 3. The
        // test on lastSelected starts a new number at the bar even if the same group stands on
        // both sides. The comparison uses the group held in the order item, not the one being
        // rewritten in aJigs.
        if (first || o.Group != last || selected(o) != lastSelected) ++next;
        first = false;
        last = o.Group;
        lastSelected = selected(o);
        g_.table.aJigs[static_cast<size_t>(o.Index)].Group = next;
    }
    g_.SortOrder();
}

// Selects whole groups: one piece outside the rectangle keeps its entire group out. The walk takes
// runs of equal group numbers, so the order must be sorted first. Flags already set are left
// alone, so this adds to a selection.
void TPlayController::SelectInRect() {
    const int32_t cur = g_.table.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) return;
    g_.SortOrder();
    // When framed, the last piece is the frame; -1 matches no index.
    const int32_t frame = g_.IsFramed() ? g_.params.Cur.TotalTileNum - 1 : -1;
    const TMyRect& s = hold_.selRect;
    bool any = false;
    const size_t n = g_.draw.aOrder.size();
    for (size_t k = 0; k < n;) {
        size_t e = k + 1;
        while (e < n && g_.draw.aOrder[e].Group == g_.draw.aOrder[k].Group)
            ++e;
        const JIG_ITEM& first = g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[k].Index)];
        // The window and the weight are checked on the run's first piece only, which stands for
        // the whole group.
        if (first.Win == cur && !InWeightGroup(g_.draw.aOrder[k].Index)) {
            bool inside = true;
            for (size_t m = k; m < e && inside; ++m) {
                const int32_t i = g_.draw.aOrder[m].Index;
                const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
                // A piece may stick out by a third of its size on each side. With X 100 and RotW
                // 60 the rectangle must cover 120 to 140. The frame gets a fixed margin of 20
                // instead.
                const int32_t f = i == frame ? 20 : j.RotW / 3, gg = i == frame ? 20 : j.RotH / 3;
                inside = j.X + f >= s.Left && j.Y + gg >= s.Top &&
                         s.Left + s.Width >= j.X + j.RotW - f &&
                         s.Top + s.Height >= j.Y + j.RotH - gg;
            }
            if (inside) {
                for (size_t m = k; m < e; ++m)
                    g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[m].Index)].Selected = 1;
                any = true;
            }
        }
        k = e;
    }
    if (any) {
        bSelection = true;
        RaiseSelection();
    } else {
        g_.SortOrder();
    }
    RequestFull();
}

void TPlayController::SelectAll() {
    int32_t cur = g_.table.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) {
        // The current window holds no pieces, so a play window is made active first and cur is
        // read again for the loop below.
        ActivateWin(g_.table.Wins, glass_.Win, CurrentPlayWin(g_.table.Wins));
        cur = g_.table.Wins.Current;
    }
    bool any = false;
    for (int32_t i = 0; i < g_.params.Cur.TotalTileNum; ++i) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Win == cur && !InWeightGroup(i)) {
            j.Selected = 1;
            any = true;
        }
    }
    if (any) {
        bSelection = true;
        RaiseSelection();
    } else {
        g_.SortOrder();
    }
    RequestFull();
}

// The flags and bSelection have to be cleared together, since PiecePress and PieceRelease test
// both before treating a piece as selected.
void TPlayController::ClearSelection() {
    for (JIG_ITEM& j : g_.table.aJigs)
        j.Selected = 0;
    bSelection = false;
    const int32_t cur = g_.table.Wins.Current;
    if (cur >= 0 && cur < PIECE_WIN_COUNT) PullBack(cur, false);
    RequestFull();
}

// Returns true when a gesture took the move. Placing the weight comes before any drag mode.
bool TPlayController::PieceMove(uint32_t, int32_t x, int32_t y) {
    if (weightPlacing_.Active()) {
        weightPlacing_.Follow(x, y);
        return true;
    }
    if (hold_.iDragMode == DM_PIECES) {
        pieceDrag_.Move(hold_, x, y);
        return true;
    }
    if (hold_.iDragMode == DM_RUBBER_BAND) {
        rubberBand_.Stretch(hold_, x, y);
        return true;
    }
    return false;
}

bool TPlayController::PieceRelease(TMouseButton button, uint32_t mods, int32_t x, int32_t y) {
    // The point is mapped before anything else uses it, so the gestures and the hit test below all
    // see the same position.
    if (glass_.Win.Visible) MapGlassPoint(glass_, x, y);
    const PLAY_P& pp = params_.Play;
    clickToDrag_.ReturnToWindow();
    const int32_t cur = g_.table.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) return false;
    if (button == MB_LEFT) {
        if (weightPlacing_.Active()) {
            weightPlacing_.Place(x, y);
            return true;
        }
        // The pieces stay in hand after this release, so the drop below must not run.
        if (clickToDrag_.KeepsCarrying(hold_, x, y)) return true;
        // Unlike the rubber band, a drop does not return: if sending is bound to the left button
        // too, the same release can go on to send the piece below.
        if (hold_.iDragMode == DM_PIECES) {
            pieceDrag_.Drop(hold_, x, y, cur);
        } else if (hold_.iDragMode == DM_RUBBER_BAND) {
            rubberBand_.Release(hold_);
            return true;
        }
    }
    mods &= MOD_SHIFT | MOD_ALT | MOD_CTRL;
    if (button == pp.MoveOWButton() && mods == pp.MoveOW_Shift && !pp.bSingleWin &&
        !params_.SingleWin && IsTableWin(cur)) {
        const int32_t j = HitJig(x, y);
        if (j >= 0) {
            // The piece under the pointer is the one sent.
            hold_.iCurJig = j;
            const bool sel = bSelection && g_.table.aJigs[static_cast<size_t>(j)].Selected;
            if (sel) {
                // Send before clearing: SendToOtherSide finds the pieces by their Selected flags.
                SendToOtherSide(true);
                ClearSelection();
            } else {
                if (bSelection) ClearSelection();
                hold_.iCurJig = j;
                SendToOtherSide(false);
            }
        }
        hold_.iDragMode = DM_NONE;
        hold_.dragGroup = -1;
        RequestFull();
    }
    Redraw();
    return true;
}

void TPlayController::MouseWheel(int32_t steps, int32_t x, int32_t y) {
    if (!inputOn_ || !flags_.bGameLoaded) return;
    // Bounds the number of turns per event, and comes before std::abs, which has no defined result
    // for the most negative int.
    steps = std::clamp(steps, -kMaxWheelSteps, kMaxWheelSteps);
    const TStepScope step(*this);
    const PLAY_P& pp = params_.Play;
    for (int32_t k = 0; k < std::abs(steps); ++k) {
        if (steps > 0)
            MouseDown(pp.RotCCWButton(), pp.RotCCW_Shift, x, y, true);
        else
            MouseDown(pp.RotCWButton(), pp.RotCW_Shift, x, y, true);
    }
}

// The space key shows the other side of the table, and does nothing in a single-window layout. A
// selection survives the switch only while pieces are being dragged.
void TPlayController::KeyUp(TGameKey key) {
    if (key != GAME_KEY_SPACE || !inputOn_ || !flags_.bGameLoaded) return;
    NoteActivity();
    if (params_.Play.bSingleWin || params_.SingleWin) return;
    EndLooseMarks();
    const TStepScope step(*this);
    const bool dragging = hold_.iDragMode == DM_PIECES && hold_.iCurJig >= 0;
    if (!dragging && bSelection) ClearSelection();
    const int32_t side = 1 - g_.table.Wins.Side;
    if (dragging) {
        // The held pieces go along to the other side.
        const JIG_ITEM& cj = g_.table.aJigs[static_cast<size_t>(hold_.iCurJig)];
        // Pieces held in a window other than the two sides keep their Win.
        if (IsTableWin(cj.Win)) {
            const int32_t group = cj.Group;
            for (int32_t i = 0; i < g_.params.Cur.TotalTileNum; ++i) {
                JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
                if (InGroupOrSel(j, bSelection, group)) j.Win = static_cast<uint8_t>(side);
            }
        }
    }
    ShowSide(g_.table.Wins, glass_.Win, side);
    if (dragging)
        pieceDrag_.LayerDrag(hold_);
    else
        RequestFull();
    Redraw();
}

} // namespace quorl

namespace quorl {

// Finds a window point where a press would hit piece i, using the same tests a real press meets.
// On failure x and y are both -1.
bool TPlayController::PressPointOf(int32_t i, int32_t& x, int32_t& y) {
    x = y = -1;
    if (!flags_.bGameLoaded || i < 0 || i >= g_.params.Cur.TotalTileNum) return false;
    const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
    if (j.Win >= PIECE_WIN_COUNT || !g_.table.Wins[j.Win].Visible) return false;
    const TMyWin& w = g_.table.Wins[j.Win];
    const TMyBitmap& cut = g_.draw.CutPic[j.Rot & 3];
    if (cut.Width() == 0) return false;
    const int32_t saved = g_.table.Wins.Current;
    // HitJig looks only in the current window, so the piece's window stands in for it. The loops
    // leave through found, not by returning, so that the old value is put back.
    g_.table.Wins.Current = j.Win;
    bool found = false;
    // The middle first, then a coarse grid over the box.
    for (int32_t step : {0, 3}) {
        // Step 0 tries one point: RotH 40 gives dy = 20 alone. Step 3 tries 0, 3, 6 up to 39, so a
        // visible spot lying between grid points can be missed. MaxOf keeps the zero step from
        // looping forever.
        const int32_t y0 = step ? 0 : j.RotH / 2, y1 = step ? j.RotH : j.RotH / 2 + 1;
        const int32_t x0 = step ? 0 : j.RotW / 2, x1 = step ? j.RotW : j.RotW / 2 + 1;
        for (int32_t dy = y0; dy < y1 && !found; dy += MaxOf(step, 1))
            for (int32_t dx = x0; dx < x1 && !found; dx += MaxOf(step, 1)) {
                const int32_t sx = j.SrcX + dx, sy = j.SrcY + dy;
                if (sx < 0 || sy < 0 || sx >= cut.Width() || sy >= cut.Height() ||
                    cut.PixelPtr(sx, sy)[0] != j.MaskId)
                    continue;
                // The reverse of the mapping in HitJig, from table back to window coordinates.
                const int32_t px = w.Client.Left + j.X + dx - w.ViewX;
                const int32_t py = w.Client.Top + j.Y + dy - w.ViewY;
                if (!w.Client.Contains(px, py) || TopWinAt(px, py) != j.Win) continue;
                if (glass_.Win.Visible && glass_.Win.Frame.Contains(px, py)) continue;
                // The mask test above shows only that the piece has a pixel here; this one rejects
                // points where another piece lies on top.
                if (HitJig(px, py) != i) continue;
                x = px;
                y = py;
                found = true;
            }
        if (found) break;
    }
    g_.table.Wins.Current = saved;
    return found;
}

} // namespace quorl
