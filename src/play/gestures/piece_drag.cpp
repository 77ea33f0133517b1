/*
 * Carries pieces from pick-up to drop. PickUp stores their offset from the pointer and caches the
 * scene without them; DragTo turns each pointer position into one shift for all held pieces; Drop
 * makes the last shift and ends the hold. Within a window only the held pieces are repainted over
 * that cache, while a change of window builds it anew. DraggedRect reads the controller's own
 * hold_, not the hold passed to the other methods.
 */
#include "play/gestures/piece_drag.h"

#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

namespace quorl {

void TPieceDrag::PickUp(TPointerHold& h, int32_t x, int32_t y, bool withSelection) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    // Comes before j.Group is read below, so dragGroup gets the number the group has once raised.
    c.RaiseGroup();
    const TMyWin& w = g.table.Wins[g.table.Wins.Current];
    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(h.iCurJig)];
    // With X 300, Client.Left 10, ViewX 50 and a press at 270, grabX is -10: the piece is drawn at
    // 260, ten left of the pointer. DragTo reverses the sum, so a move to 280 shifts the piece by
    // 10.
    h.grabX = j.X + w.Client.Left - x - w.ViewX;
    h.grabY = j.Y + w.Client.Top - y - w.ViewY;
    h.iDragMode = DM_PIECES;
    c_.bSelection = withSelection;
    h.dragGroup = withSelection ? -1 : j.Group;
    c.pointer_ = PTR_DRAG;
    c.LayerFromShown(CK_NO_DRAGGED);
}

void TPieceDrag::LayerDrag(TPointerHold& h) {
    const TGameState& g = c_.g_;
    // The group number is read again in case it changed since the pick-up, and before the layer is
    // made.
    if (h.iCurJig >= 0)
        h.dragGroup = c_.bSelection ? -1 : g.table.aJigs[static_cast<size_t>(h.iCurJig)].Group;
    c_.Layer(CK_NO_DRAGGED);
}

TMyRect TPieceDrag::DraggedRect() const {
    const TGameState& g = c_.g_;
    TMyRect r;
    const int32_t i0 = c_.hold_.iCurJig;
    if (i0 < 0) return r;
    const int32_t win = g.table.aJigs[static_cast<size_t>(i0)].Win;
    if (win >= PIECE_WIN_COUNT) return r;
    const TMyWin& w = g.table.Wins[win];
    const int32_t reach = JigReach(c_.Paint());
    const int32_t group = g.table.aJigs[static_cast<size_t>(i0)].Group;
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (j.Win != win || !c_.InGroupOrSel(j, c_.bSelection, group)) continue;
        const int32_t l = w.Client.Left + j.X - w.ViewX, t = w.Client.Top + j.Y - w.ViewY;
        // The corners are inclusive: RotW 40 with a reach of 4 at l 100 covers 100 to 143.
        r.Include(l, t, l + j.RotW + reach - 1, t + j.RotH + reach - 1);
    }
    TMyRect out;
    if (r.IsEmpty() || !r.Intersect(w.Client, &out)) return {};
    return out;
}

void TPieceDrag::RedrawDragged(const TMyRect& before) {
    TPlayController& c = c_;
    TMyBitmap& play = c.play_;
    // Only the dragged layer moves: the cached scene is put back where it was and where it goes,
    // and the dragged pieces are drawn over it there.
    TMyRect r = before;
    const TMyRect after = DraggedRect();
    if (!after.IsEmpty()) r.Include(after.Left, after.Top, after.Right, after.Bottom);
    TMyRect all, area;
    all.InitSize(0, 0, play.Width(), play.Height());
    // With nothing to repaint inside the play area, or a cache of another width, the quick way is
    // given up for a full redraw.
    if (r.IsEmpty() || !r.Intersect(all, &area) || c.cache_.Width() != play.Width()) {
        c.RequestFull();
        return;
    }
    CopyBlock(play, area.Left, area.Top, area.Width, area.Height, c.cache_, area.Left, area.Top);
    Compose(play, area, CK_DRAGGED, c.Scene());
    if (c.glass_.Win.Visible) {
        // The glass is drawn again over the moved pieces, so its frame belongs to the changed area
        // too.
        c.DrawGlass(all);
        const TMyRect& f = c.glass_.Win.Frame;
        area.Include(f.Left, f.Top, f.Right, f.Bottom);
    }
    c.redraw_.Changed(area);
}

void TPieceDrag::DragTo(TPointerHold& h, int32_t x, int32_t y, int32_t target, bool withSelection,
                        bool draw) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    const int32_t i0 = h.iCurJig;
    if (i0 < 0) return;
    // The grab offset does not depend on a window, so the same sum works with the origin and
    // scroll of the window the pieces are entering.
    const int32_t ref = target >= 0 ? target : g.table.Wins.Current;
    if (ref < 0 || ref >= PIECE_WIN_COUNT) return;
    const TMyWin& rw = g.table.Wins[ref];
    const JIG_ITEM& cj = g.table.aJigs[static_cast<size_t>(i0)];
    const int32_t dx = x + h.grabX + rw.ViewX - rw.Client.Left - cj.X;
    const int32_t dy = y + h.grabY + rw.ViewY - rw.Client.Top - cj.Y;
    const int32_t group = cj.Group;
    // cj refers into the array the loop below changes, so the old window has to be noted first.
    const int32_t from = cj.Win;
    const TMyRect before = target >= 0 || !draw ? TMyRect{} : DraggedRect();
    for (JIG_ITEM& j : g.table.aJigs) {
        if (&j - g.table.aJigs.data() >= g.params.Cur.TotalTileNum) break;
        if (!c.InGroupOrSel(j, withSelection, group)) continue;
        j.X += dx;
        j.Y += dy;
        if (target >= 0) j.Win = static_cast<uint8_t>(target);
    }
    c_.flags_.MarkChanged();
    if (target >= 0) {
        // Both the window left and the one entered may be pockets whose count and content changed.
        for (int32_t w : {from, target})
            if (w >= MW_POCKET1 && w <= MW_POCKET4) {
                c.UpdatePocketCount(w);
                c.FitContent(w);
            }
        if (g.table.Wins[target].Kind == WK_POCKET)
            BringToFront(g.table.Wins, c.glass_.Win, target);
        else
            ActivateWin(g.table.Wins, c.glass_.Win, target);
        LayerDrag(h);
        return;
    }
    if (draw) RedrawDragged(before);
}

void TPieceDrag::Move(TPointerHold& h, int32_t x, int32_t y) {
    TGameState& g = c_.g_;
    // Without a current window or a target, DragTo would return and the pieces would stop
    // following the pointer.
    if (g.table.Wins.Current < 0 && h.iCurJig >= 0)
        ActivateWin(g.table.Wins, c_.glass_.Win, g.table.aJigs[static_cast<size_t>(h.iCurJig)].Win);
    DragTo(h, x, y, WinAt(g.table.Wins, x, y), c_.bSelection);
    c_.Redraw();
}

void TPieceDrag::Drop(TPointerHold& h, int32_t x, int32_t y, int32_t cur) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    if (c_.bSelection) {
        DragTo(h, x, y, -1, true);
        h.iCurJig = -1;
        h.iDragMode = DM_NONE;
    } else {
        // The dropped pieces are drawn once: by the join's redraw when they join, else over the
        // cached scene as during the drag.
        const TMyRect before = DraggedRect();
        DragTo(h, x, y, -1, false, false);
        TMyRect held = before; // where they were drawn last and where they lie now
        const TMyRect now = DraggedRect();
        if (!now.IsEmpty()) held.Include(now.Left, now.Top, now.Right, now.Bottom);
        if (!c.JoinDropped(held)) RedrawDragged(before);
        // Let go only after the drawing, because DraggedRect is empty once the controller's
        // iCurJig is -1, and before CheckSolved, which may open the finish dialog.
        h.iCurJig = -1;
        h.iDragMode = DM_NONE;
        c.CheckSolved();
        c_.flags_.MarkChanged();
        c.PullBack(cur, false);
        if (g.table.Wins[cur].Kind == WK_POCKET) {
            c.FitContent(cur);
            c.RequestRect(g.table.Wins[cur].Frame);
        }
    }
    h.dragGroup = -1;
    c.pointer_ = PTR_ARROW;
}

} // namespace quorl
