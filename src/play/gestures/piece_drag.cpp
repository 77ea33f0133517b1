#include "play/gestures/piece_drag.h"

#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

namespace quorl {

void TPieceDrag::PickUp(TPointerHold& h, int32_t x, int32_t y, bool withSelection) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    c.RaiseGroup();
    const TMyWin& w = g.table.Wins[g.table.Wins.Current];
    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(h.iCurJig)];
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
    if (h.iCurJig >= 0)
        h.dragGroup = c_.bSelection ? -1 : g.table.aJigs[static_cast<size_t>(h.iCurJig)].Group;
    c_.Layer(CK_NO_DRAGGED);
}

TMyRect TPieceDrag::HeldBoxes(std::vector<THeldPiece>* drawn) const {
    const TGameState& g = c_.g_;
    TMyRect r;
    if (drawn) drawn->clear();
    const int32_t i0 = c_.hold_.iCurJig;
    if (i0 < 0 || i0 >= g.params.Cur.TotalTileNum) return r;
    const JIG_ITEM& a = g.table.aJigs[static_cast<size_t>(i0)];
    const int32_t win = a.Win;
    if (win >= PIECE_WIN_COUNT) return r;
    const TMyWin& w = g.table.Wins[win];
    const int32_t reach = JigReach(c_.Paint());
    const int32_t dragGroup = c_.hold_.dragGroup;
    // Drawing order, so that the pieces drawn come in the order they are drawn.
    for (const ORDER_ITEM& o : g.draw.aOrder) {
        if (o.Index < 0 || o.Index >= g.params.Cur.TotalTileNum) continue;
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(o.Index)];
        if (j.Win != win) continue;
        if (c_.InGroupOrSel(j, c_.bSelection, a.Group)) {
            const int32_t l = w.Client.Left + j.X - w.ViewX, t = w.Client.Top + j.Y - w.ViewY;
            r.Include(l, t, l + j.RotW + reach - 1, t + j.RotH + reach - 1);
        }
        if (drawn && (j.Selected || (dragGroup >= 0 && j.Group == dragGroup)))
            drawn->push_back({o.Index, j.X - a.X, j.Y - a.Y, j.Rot, j.Selected});
    }
    return r;
}

TMyRect TPieceDrag::InClient(const TMyRect& r) const {
    const TGameState& g = c_.g_;
    TMyRect out;
    if (r.IsEmpty() || c_.hold_.iCurJig < 0) return out;
    if (!r.Intersect(g.table.Wins[g.table.aJigs[static_cast<size_t>(c_.hold_.iCurJig)].Win].Client,
                     &out))
        return {};
    return out;
}

TMyRect TPieceDrag::DraggedRect() const {
    return InClient(HeldBoxes(nullptr));
}

void TPieceDrag::RedrawDragged(const TMyRect& before) {
    Repaint(&before, 0, 0);
}

void TPieceDrag::Repaint(const TMyRect* before, int32_t dx, int32_t dy) {
    TPlayController& c = c_;
    TMyBitmap& play = c.play_;
    // Only the dragged layer moves: the cached scene is put back where it was and where it goes,
    // and the dragged pieces are drawn over it there. Without `before`, the held pieces were
    // all moved by (dx, dy) since they were drawn: where they were is where they are, moved back.
    const TMyRect boxes = HeldBoxes(&held_);
    const TMyRect after = InClient(boxes);
    TMyRect r = before ? *before : TMyRect{};
    if (!before && !boxes.IsEmpty()) {
        TMyRect was;
        was.Init(boxes.Left - dx, boxes.Top - dy, boxes.Right - dx, boxes.Bottom - dy);
        r = InClient(was);
    }
    if (!after.IsEmpty()) r.Include(after.Left, after.Top, after.Right, after.Bottom);
    TMyRect all, area;
    all.InitSize(0, 0, play.Width(), play.Height());
    if (r.IsEmpty() || !r.Intersect(all, &area) || c.cache_.Width() != play.Width()) {
        c.RequestFull();
        return;
    }
    if (!DrawHeld(play, area, &c.cache_, true)) {
        CopyBlock(play, area.Left, area.Top, area.Width, area.Height, c.cache_, area.Left,
                  area.Top);
        Compose(play, area, CK_DRAGGED, c.Scene());
    }
    if (c.glass_.Win.Visible) {
        c.DrawGlass(all);
        const TMyRect& f = c.glass_.Win.Frame;
        area.Include(f.Left, f.Top, f.Right, f.Bottom);
    }
    c.redraw_.Changed(area);
}

bool TPieceDrag::DrawHeld(TMyBitmap& play, const TMyRect& area, const TMyBitmap* below,
                          bool surveyed) {
    const TGameState& g = c_.g_;
    const TRenderScene s = c_.Scene();
    if (!s.loaded || s.dragWin < 0 || s.dragWin >= PIECE_WIN_COUNT || c_.hold_.iCurJig < 0 ||
        play.bytesPerPixel() != 4)
        return false;
    // What composing the dragged layer would draw, in drawing order, placed relative to the
    // piece under the pointer: while that stays the same, the sprite shows it.
    const JIG_ITEM& a = g.table.aJigs[static_cast<size_t>(c_.hold_.iCurJig)];
    if (!surveyed) HeldBoxes(&held_);
    if (held_.empty()) {
        if (below)
            CopyBlock(play, area.Left, area.Top, area.Width, area.Height, *below, area.Left,
                      area.Top);
        return true;
    }
    if (!sprite_.Shows(c_.hold_.iCurJig, s.paint, held_) &&
        !sprite_.Build(g, s.paint, c_.hold_.iCurJig, held_))
        return false;
    const TMyWin& w = g.table.Wins[s.dragWin];
    const int32_t x = w.Client.Left + a.X - w.ViewX, y = w.Client.Top + a.Y - w.ViewY;
    TMyRect clip;
    if (!w.Client.Intersect(area, &clip)) clip.Clear();
    if (below)
        sprite_.DrawOver(play, *below, area, clip, x, y);
    else
        sprite_.Draw(play, clip, x, y);
    return true;
}

void TPieceDrag::DragTo(TPointerHold& h, int32_t x, int32_t y, int32_t target, bool withSelection,
                        bool draw) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    const int32_t i0 = h.iCurJig;
    if (i0 < 0) return;
    const int32_t ref = target >= 0 ? target : g.table.Wins.Current;
    if (ref < 0 || ref >= PIECE_WIN_COUNT) return;
    const TMyWin& rw = g.table.Wins[ref];
    const JIG_ITEM& cj = g.table.aJigs[static_cast<size_t>(i0)];
    const int32_t dx = x + h.grabX + rw.ViewX - rw.Client.Left - cj.X;
    const int32_t dy = y + h.grabY + rw.ViewY - rw.Client.Top - cj.Y;
    const int32_t group = cj.Group;
    const int32_t from = cj.Win;
    // A plain move keeps which pieces are held: where they were drawn follows from where they go.
    const bool shifted = target < 0 && draw && withSelection == c_.bSelection;
    const TMyRect before = target >= 0 || !draw || shifted ? TMyRect{} : DraggedRect();
    for (JIG_ITEM& j : g.table.aJigs) {
        if (&j - g.table.aJigs.data() >= g.params.Cur.TotalTileNum) break;
        if (!c.InGroupOrSel(j, withSelection, group)) continue;
        j.X += dx;
        j.Y += dy;
        if (target >= 0) j.Win = static_cast<uint8_t>(target);
    }
    c_.flags_.MarkChanged();
    if (target >= 0) {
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
    if (shifted)
        Repaint(nullptr, dx, dy);
    else if (draw)
        RedrawDragged(before);
}

void TPieceDrag::Move(TPointerHold& h, int32_t x, int32_t y) {
    TGameState& g = c_.g_;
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
    Forget();
}

} // namespace quorl
