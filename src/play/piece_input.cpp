// Pieces under the pointer: picking, dragging within and between windows, rotating about the
// pointer, sending to the other side, the selection rectangle and the selection itself.
#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

#include <algorithm>
#include <cstdlib>

namespace quorl {

namespace {

bool IsTableWin(int32_t win) {
    return win == MW_SIDE0 || win == MW_SIDE1;
}

} // namespace

int32_t TPlayController::HitJig(int32_t x, int32_t y) const {
    const int32_t cur = g_.Wins.Current;
    if (!g_.bGameLoaded || cur < 0 || cur >= PIECE_WIN_COUNT) return -1;
    const TMyWin& w = g_.Wins[cur];
    const int32_t tx = x - w.Client.Left + w.ViewX, ty = y - w.Client.Top + w.ViewY;
    // Top first: the draw order read backwards. Transparent parts of a box let the pieces
    // underneath be hit.
    for (size_t k = g_.aOrder.size(); k-- > 0;) {
        const int32_t i = g_.aOrder[k].Index;
        if (i < 0 || i >= g_.Cur.TotalTileNum) continue;
        const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
        if (j.Win != cur || tx < j.X || ty < j.Y || tx >= j.X + j.RotW || ty >= j.Y + j.RotH)
            continue;
        const TMyBitmap& cut = g_.CutPic[j.Rot & 3];
        const int32_t px = tx + j.SrcX - j.X, py = ty + j.SrcY - j.Y;
        if (cut.Width == 0 || px < 0 || py < 0 || px >= cut.Width || py >= cut.Height) continue;
        if (cut.PixelPtr(px, py)[0] == j.MaskId) return i;
    }
    return -1;
}

bool TPlayController::InWeightGroup(int32_t i) const {
    return weight_ >= 0 && i >= 0 && i < g_.Cur.TotalTileNum &&
           g_.aJigs[static_cast<size_t>(i)].Group == g_.aJigs[static_cast<size_t>(weight_)].Group;
}

bool TPlayController::InGroupOrSel(const JIG_ITEM& j, bool withSelection, int32_t group) const {
    return withSelection ? j.Selected != 0 : j.Group == group;
}

void TPlayController::PiecePress(TMouseButton button, uint32_t mods, int32_t x, int32_t y,
                                 bool fromWheel) {
    mods &= MOD_SHIFT | MOD_ALT | MOD_CTRL;
    const int32_t cur = g_.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) return;
    TMyWin& w = g_.Wins[cur];
    if (placingWeight_) return;
    const PLAY_P& pp = params_.Play;
    const bool dragging = g_.iDragMode == DM_PIECES;
    if (button == MB_RIGHT && !fromWheel && !dragging && HitJig(x, y) < 0) {
        // A right press on empty table pans it when there is anything to scroll.
        if (w.HBar || w.VBar) {
            StartPan(x, y);
            pointer_ = PTR_PAN;
        }
        return;
    }
    if (g_.Cur.Rotate) {
        // Counter-clockwise first: with both set alike, a press turns counter-clockwise.
        if (button == pp.RotCCWButton() && mods == pp.RotCCW_Shift) {
            RotateAt(x, y, false);
            Redraw();
            return;
        }
        if (button == pp.RotCWButton() && mods == pp.RotCW_Shift) {
            RotateAt(x, y, true);
            Redraw();
            return;
        }
    }
    if (button != MB_LEFT || mods != 0 || fromWheel) return;
    if (pp.bClickToDrag) {
        if (dragging) return;
        clickPending_ = true;
        pressX_ = x;
        pressY_ = y;
    }
    g_.iCurJig = HitJig(x, y);
    if (InWeightGroup(g_.iCurJig)) {
        // The weighted group stays where it is.
        g_.iCurJig = -1;
        return;
    }
    if (g_.iCurJig < 0) {
        if (g_.bSelection) ClearSelection();
        const int32_t tx = x - w.Client.Left + w.ViewX, ty = y - w.Client.Top + w.ViewY;
        selRect_.Init(tx, ty, tx, ty);
        g_.iDragMode = DM_RUBBER_BAND;
        LayerFromShown(CK_NO_SELRECT);
        Redraw();
        return;
    }
    const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(g_.iCurJig)];
    if (g_.bSelection && j.Selected) {
        PickUp(x, y, true);
    } else {
        if (g_.bSelection) ClearSelection();
        PickUp(x, y, false);
    }
    Redraw();
}

void TPlayController::PickUp(int32_t x, int32_t y, bool withSelection) {
    RaiseGroup();
    const TMyWin& w = g_.Wins[g_.Wins.Current];
    const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(g_.iCurJig)];
    grabX_ = j.X + w.Client.Left - x - w.ViewX;
    grabY_ = j.Y + w.Client.Top - y - w.ViewY;
    g_.iDragMode = DM_PIECES;
    g_.bSelection = withSelection;
    dragGroup_ = withSelection ? -1 : j.Group;
    pointer_ = PTR_DRAG;
    LayerFromShown(CK_NO_DRAGGED);
}

void TPlayController::LayerDrag() {
    if (g_.iCurJig >= 0)
        dragGroup_ = g_.bSelection ? -1 : g_.aJigs[static_cast<size_t>(g_.iCurJig)].Group;
    Layer(CK_NO_DRAGGED);
}

TMyRect TPlayController::DraggedRect() const {
    TMyRect r;
    const int32_t i0 = g_.iCurJig;
    if (i0 < 0) return r;
    const int32_t win = g_.aJigs[static_cast<size_t>(i0)].Win;
    if (win >= PIECE_WIN_COUNT) return r;
    const TMyWin& w = g_.Wins[win];
    const int32_t reach = JigReach(Paint());
    const int32_t group = g_.aJigs[static_cast<size_t>(i0)].Group;
    for (int32_t i = 0; i < g_.Cur.TotalTileNum; ++i) {
        const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
        if (j.Win != win || !InGroupOrSel(j, g_.bSelection, group)) continue;
        const int32_t l = w.Client.Left + j.X - w.ViewX, t = w.Client.Top + j.Y - w.ViewY;
        r.Include(l, t, l + j.RotW + reach - 1, t + j.RotH + reach - 1);
    }
    TMyRect out;
    if (r.IsEmpty() || !r.Intersect(w.Client, &out)) return {};
    return out;
}

void TPlayController::RedrawDragged(const TMyRect& before) {
    // Only the dragged layer moves: the cached scene is put back where it was and where it goes,
    // and the dragged pieces are drawn over it there.
    TMyRect r = before;
    const TMyRect after = DraggedRect();
    if (!after.IsEmpty()) r.Include(after.Left, after.Top, after.Right, after.Bottom);
    TMyRect all, area;
    all.InitSize(0, 0, play_.Width, play_.Height);
    if (r.IsEmpty() || !r.Intersect(all, &area) || cache_.Width != play_.Width) {
        RequestFull();
        return;
    }
    CopyBlock(play_, area.Left, area.Top, area.Width, area.Height, cache_, area.Left, area.Top);
    Compose(play_, area, CK_DRAGGED, Scene());
    if (glass_.Win.Visible) {
        DrawGlass(all);
        const TMyRect& f = glass_.Win.Frame;
        area.Include(f.Left, f.Top, f.Right, f.Bottom);
    }
    redraw_.Changed(area);
}

void TPlayController::DragTo(int32_t x, int32_t y, int32_t target, bool withSelection, bool draw) {
    const int32_t i0 = g_.iCurJig;
    if (i0 < 0) return;
    const int32_t ref = target >= 0 ? target : g_.Wins.Current;
    if (ref < 0 || ref >= PIECE_WIN_COUNT) return;
    const TMyWin& rw = g_.Wins[ref];
    const JIG_ITEM& cj = g_.aJigs[static_cast<size_t>(i0)];
    const int32_t dx = x + grabX_ + rw.ViewX - rw.Client.Left - cj.X;
    const int32_t dy = y + grabY_ + rw.ViewY - rw.Client.Top - cj.Y;
    const int32_t group = cj.Group;
    const int32_t from = cj.Win;
    const TMyRect before = target >= 0 || !draw ? TMyRect{} : DraggedRect();
    for (JIG_ITEM& j : g_.aJigs) {
        if (&j - g_.aJigs.data() >= g_.Cur.TotalTileNum) break;
        if (!InGroupOrSel(j, withSelection, group)) continue;
        j.X += dx;
        j.Y += dy;
        if (target >= 0) j.Win = static_cast<uint8_t>(target);
    }
    g_.bModified = g_.bAutoDirty = true;
    if (target >= 0) {
        for (int32_t w : {from, target})
            if (w >= MW_POCKET1 && w <= MW_POCKET4) {
                UpdatePocketCount(w);
                FitContent(w);
            }
        if (g_.Wins[target].Kind == WK_POCKET)
            BringToFront(g_.Wins, glass_.Win, target);
        else
            ActivateWin(g_.Wins, glass_.Win, target);
        LayerDrag();
        return;
    }
    if (draw) RedrawDragged(before);
}

void TPlayController::RotateAt(int32_t x, int32_t y, bool clockwise) {
    const bool dragging = g_.iDragMode == DM_PIECES;
    if (g_.bSelection) {
        for (JIG_ITEM& j : g_.aJigs)
            j.Selected = 0;
        g_.bSelection = false;
        RequestFull();
        if (dragging) LayerDrag();
    }
    if (!dragging) {
        g_.iCurJig = HitJig(x, y);
        if (g_.iCurJig < 0) return;
    }
    const int32_t cur = g_.Wins.Current;
    const int32_t group = g_.aJigs[static_cast<size_t>(g_.iCurJig)].Group;
    const int32_t n = g_.Cur.TotalTileNum;
    if (g_.IsFramed() && group == g_.aJigs[static_cast<size_t>(n - 1)].Group) {
        if (!dragging) g_.iCurJig = -1;
        return;
    }
    if (!dragging) RaiseGroup();
    const int32_t group2 = g_.aJigs[static_cast<size_t>(g_.iCurJig)].Group;
    const TMyRect before = dragging ? DraggedRect() : GroupRect(group2, cur);
    const int32_t rot = g_.aJigs[static_cast<size_t>(g_.iCurJig)].Rot;
    const uint8_t nr = static_cast<uint8_t>(clockwise ? (rot + 1) & 3 : (rot + 3) & 3);
    const TMyWin& w = g_.Wins[cur];
    const int32_t px = x - w.Client.Left + w.ViewX, py = y - w.Client.Top + w.ViewY;
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
        if (j.Group != group2) continue;
        const int32_t ox = j.X, oy = j.Y;
        if (clockwise) {
            j.X = px + py - oy - j.RotH + 1;
            j.Y = py + ox - px;
        } else {
            j.X = px + oy - py;
            j.Y = py + px - ox - j.RotW + 1;
        }
        j.Rot = nr;
        g_.UpdateJigGeometry(i);
    }
    if (dragging) {
        const JIG_ITEM& cj = g_.aJigs[static_cast<size_t>(g_.iCurJig)];
        grabX_ = cj.X - px;
        grabY_ = cj.Y - py;
        RedrawDragged(before);
    } else {
        // Only the turned group changes on screen: where it was and where it is now.
        TMyRect area = before;
        const TMyRect now = GroupRect(group2, cur);
        if (!now.IsEmpty()) area.Include(now.Left, now.Top, now.Right, now.Bottom);
        TMyRect client;
        if (area.Intersect(w.Client, &client)) RequestRect(client);
        g_.iCurJig = -1;
    }
    g_.bModified = g_.bAutoDirty = true;
    CheckSolved();
}

void TPlayController::SendToOtherSide(bool withSelection) {
    const int32_t cur = g_.Wins.Current;
    if (!IsTableWin(cur)) return;
    const auto other = static_cast<uint8_t>(1 - cur);
    if (withSelection) {
        for (JIG_ITEM& j : g_.aJigs)
            if (j.Selected) j.Win = other;
    } else if (g_.iCurJig >= 0) {
        RaiseGroup();
        const int32_t group = g_.aJigs[static_cast<size_t>(g_.iCurJig)].Group;
        for (int32_t i = 0; i < g_.Cur.TotalTileNum; ++i)
            if (g_.aJigs[static_cast<size_t>(i)].Group == group)
                g_.aJigs[static_cast<size_t>(i)].Win = other;
    }
    g_.iCurJig = -1;
    g_.bModified = g_.bAutoDirty = true;
}

void TPlayController::RaiseGroup() {
    const int32_t i0 = g_.iCurJig;
    if (i0 < 0 || InWeightGroup(i0)) return;
    const int32_t n = g_.Cur.TotalTileNum;
    const int32_t g = g_.aJigs[static_cast<size_t>(i0)].Group;
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
        if (j.Group == g)
            j.Group = -1;
        else if (j.Group > g)
            --j.Group;
    }
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
        if (j.Group == -1) j.Group = n - 1;
    }
    g_.SortOrder();
}

void TPlayController::RaiseSelection() {
    g_.SortOrder();
    if (g_.aOrder.empty()) return;
    // The selected pieces go above all others, each part keeping its stacking order; then the
    // groups are numbered 0, 1, 2, ... from the bottom. Reordering instead of lifting the
    // selection's group numbers by an offset cannot overflow, whatever the numbers are.
    auto selected = [this](const ORDER_ITEM& o) {
        return g_.aJigs[static_cast<size_t>(o.Index)].Selected != 0;
    };
    std::stable_partition(g_.aOrder.begin(), g_.aOrder.end(),
                          [&](const ORDER_ITEM& o) { return !selected(o); });
    int32_t next = -1, last = 0;
    bool first = true, lastSelected = false;
    for (const ORDER_ITEM& o : g_.aOrder) {
        if (first || o.Group != last || selected(o) != lastSelected) ++next;
        first = false;
        last = o.Group;
        lastSelected = selected(o);
        g_.aJigs[static_cast<size_t>(o.Index)].Group = next;
    }
    g_.SortOrder();
}

void TPlayController::SelectInRect() {
    const int32_t cur = g_.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) return;
    g_.SortOrder();
    const int32_t frame = g_.IsFramed() ? g_.Cur.TotalTileNum - 1 : -1;
    const TMyRect& s = selRect_;
    bool any = false;
    const size_t n = g_.aOrder.size();
    for (size_t k = 0; k < n;) {
        size_t e = k + 1;
        while (e < n && g_.aOrder[e].Group == g_.aOrder[k].Group)
            ++e;
        const JIG_ITEM& first = g_.aJigs[static_cast<size_t>(g_.aOrder[k].Index)];
        if (first.Win == cur && !InWeightGroup(g_.aOrder[k].Index)) {
            bool inside = true;
            for (size_t m = k; m < e && inside; ++m) {
                const int32_t i = g_.aOrder[m].Index;
                const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
                const int32_t f = i == frame ? 20 : j.RotW / 3, gg = i == frame ? 20 : j.RotH / 3;
                inside = j.X + f >= s.Left && j.Y + gg >= s.Top &&
                         s.Left + s.Width >= j.X + j.RotW - f &&
                         s.Top + s.Height >= j.Y + j.RotH - gg;
            }
            if (inside) {
                for (size_t m = k; m < e; ++m)
                    g_.aJigs[static_cast<size_t>(g_.aOrder[m].Index)].Selected = 1;
                any = true;
            }
        }
        k = e;
    }
    if (any) {
        g_.bSelection = true;
        RaiseSelection();
    } else {
        g_.SortOrder();
    }
    RequestFull();
}

void TPlayController::SelectAll() {
    int32_t cur = g_.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) {
        ActivateWin(g_.Wins, glass_.Win, CurrentPlayWin(g_.Wins));
        cur = g_.Wins.Current;
    }
    bool any = false;
    for (int32_t i = 0; i < g_.Cur.TotalTileNum; ++i) {
        JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
        if (j.Win == cur && !InWeightGroup(i)) {
            j.Selected = 1;
            any = true;
        }
    }
    if (any) {
        g_.bSelection = true;
        RaiseSelection();
    } else {
        g_.SortOrder();
    }
    RequestFull();
}

void TPlayController::ClearSelection() {
    for (JIG_ITEM& j : g_.aJigs)
        j.Selected = 0;
    g_.bSelection = false;
    const int32_t cur = g_.Wins.Current;
    if (cur >= 0 && cur < PIECE_WIN_COUNT) PullBack(cur, false);
    RequestFull();
}

bool TPlayController::PieceMove(uint32_t, int32_t x, int32_t y) {
    if (placingWeight_) {
        // The weight follows the pointer; the window under it becomes current.
        RequestRect(WeightRect());
        weightX_ = x;
        weightY_ = y;
        RequestRect(WeightRect());
        const int32_t win = TopWinAt(x, y);
        if (win >= 0 && g_.Wins[win].IsPieceWin() && win != g_.Wins.Current) {
            ActivateWin(g_.Wins, glass_.Win, win);
            RequestFull();
        }
        Redraw();
        return true;
    }
    if (g_.iDragMode == DM_PIECES) {
        if (g_.Wins.Current < 0 && g_.iCurJig >= 0)
            ActivateWin(g_.Wins, glass_.Win, g_.aJigs[static_cast<size_t>(g_.iCurJig)].Win);
        DragTo(x, y, WinAt(g_.Wins, x, y), g_.bSelection);
        Redraw();
        return true;
    }
    if (g_.iDragMode == DM_RUBBER_BAND) {
        const int32_t cur = g_.Wins.Current;
        if (cur < 0 || cur >= PIECE_WIN_COUNT) return true;
        const TMyWin& w = g_.Wins[cur];
        selRect_.Init(selRect_.Left, selRect_.Top, x - w.Client.Left + w.ViewX,
                      y - w.Client.Top + w.ViewY);
        const TMyRect& c = w.Client;
        TMyRect all, area;
        all.InitSize(0, 0, play_.Width, play_.Height);
        if (cache_.Width == play_.Width && c.Intersect(all, &area)) {
            CopyBlock(play_, area.Left, area.Top, area.Width, area.Height, cache_, area.Left,
                      area.Top);
            Compose(play_, area, CK_SELRECT, Scene());
            redraw_.Changed(area);
        }
        return true;
    }
    return false;
}

bool TPlayController::PieceRelease(TMouseButton button, uint32_t mods, int32_t x, int32_t y) {
    if (glass_.Win.Visible) MapGlassPoint(glass_, x, y);
    const PLAY_P& pp = params_.Play;
    if (pp.bClickToDrag && g_.iDragMode == DM_PIECES && g_.Wins.Current < 0 && g_.iCurJig >= 0)
        ActivateWin(g_.Wins, glass_.Win, g_.aJigs[static_cast<size_t>(g_.iCurJig)].Win);
    const int32_t cur = g_.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) return false;
    if (button == MB_LEFT) {
        if (placingWeight_) {
            const int32_t j = HitJig(x, y);
            weight_ = j;
            EndPlacingWeight();
            RefreshWeight();
            RequestFull();
            Redraw();
            return true;
        }
        if (pp.bClickToDrag && g_.iDragMode == DM_PIECES && clickPending_) {
            clickPending_ = false;
            // A click picks up; the pieces stay on the pointer until the next click.
            if (std::abs(x - pressX_) <= 1 && std::abs(y - pressY_) <= 2) return true;
        }
        if (g_.iDragMode == DM_PIECES) {
            if (g_.bSelection) {
                DragTo(x, y, -1, true);
                g_.iCurJig = -1;
                g_.iDragMode = DM_NONE;
            } else {
                // The dropped pieces are drawn once: by the join's redraw when they join,
                // else over the cached scene as during the drag.
                const TMyRect before = DraggedRect();
                DragTo(x, y, -1, false, false);
                TMyRect held = before; // where they were drawn last and where they lie now
                const TMyRect now = DraggedRect();
                if (!now.IsEmpty()) held.Include(now.Left, now.Top, now.Right, now.Bottom);
                if (!JoinDropped(held)) RedrawDragged(before);
                g_.iCurJig = -1;
                g_.iDragMode = DM_NONE;
                CheckSolved();
                g_.bModified = g_.bAutoDirty = true;
                PullBack(cur, false);
                if (g_.Wins[cur].Kind == WK_POCKET) {
                    FitContent(cur);
                    RequestRect(g_.Wins[cur].Frame);
                }
            }
            dragGroup_ = -1;
            pointer_ = PTR_ARROW;
        } else if (g_.iDragMode == DM_RUBBER_BAND) {
            const TMyRect s = selRect_;
            selRect_.Init(MinOf(s.Left, s.Right), MinOf(s.Top, s.Bottom), MaxOf(s.Left, s.Right),
                          MaxOf(s.Top, s.Bottom));
            g_.iDragMode = DM_NONE;
            SelectInRect();
            Redraw();
            return true;
        }
    }
    mods &= MOD_SHIFT | MOD_ALT | MOD_CTRL;
    if (button == pp.MoveOWButton() && mods == pp.MoveOW_Shift && !pp.bSingleWin &&
        !params_.SingleWin && IsTableWin(cur)) {
        const int32_t j = HitJig(x, y);
        if (j >= 0) {
            // The piece under the pointer is the one sent.
            g_.iCurJig = j;
            const bool sel = g_.bSelection && g_.aJigs[static_cast<size_t>(j)].Selected;
            if (sel) {
                SendToOtherSide(true);
                ClearSelection();
            } else {
                if (g_.bSelection) ClearSelection();
                g_.iCurJig = j;
                SendToOtherSide(false);
            }
        }
        g_.iDragMode = DM_NONE;
        dragGroup_ = -1;
        RequestFull();
    }
    Redraw();
    return true;
}

void TPlayController::MouseWheel(int32_t steps, int32_t x, int32_t y) {
    if (!inputOn_ || !g_.bGameLoaded) return;
    const PLAY_P& pp = params_.Play;
    for (int32_t k = 0; k < std::abs(steps); ++k) {
        if (steps > 0)
            MouseDown(pp.RotCCWButton(), pp.RotCCW_Shift, x, y, true);
        else
            MouseDown(pp.RotCWButton(), pp.RotCW_Shift, x, y, true);
    }
}

void TPlayController::KeyUp(TGameKey key) {
    if (key != GAME_KEY_SPACE || !inputOn_ || !g_.bGameLoaded) return;
    if (params_.Play.bSingleWin || params_.SingleWin) return;
    const bool dragging = g_.iDragMode == DM_PIECES && g_.iCurJig >= 0;
    if (!dragging && g_.bSelection) ClearSelection();
    const int32_t side = 1 - g_.Wins.Side;
    if (dragging) {
        // The held pieces go along to the other side.
        const JIG_ITEM& cj = g_.aJigs[static_cast<size_t>(g_.iCurJig)];
        if (IsTableWin(cj.Win)) {
            const int32_t group = cj.Group;
            for (int32_t i = 0; i < g_.Cur.TotalTileNum; ++i) {
                JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
                if (InGroupOrSel(j, g_.bSelection, group)) j.Win = static_cast<uint8_t>(side);
            }
        }
    }
    ShowSide(g_.Wins, glass_.Win, side);
    if (dragging)
        LayerDrag();
    else
        RequestFull();
    Redraw();
}

} // namespace quorl

namespace quorl {

bool TPlayController::PressPointOf(int32_t i, int32_t& x, int32_t& y) {
    x = y = -1;
    if (!g_.bGameLoaded || i < 0 || i >= g_.Cur.TotalTileNum) return false;
    const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
    if (j.Win >= PIECE_WIN_COUNT || !g_.Wins[j.Win].Visible) return false;
    const TMyWin& w = g_.Wins[j.Win];
    const TMyBitmap& cut = g_.CutPic[j.Rot & 3];
    if (cut.Width == 0) return false;
    const int32_t saved = g_.Wins.Current;
    g_.Wins.Current = j.Win;
    bool found = false;
    // The middle first, then a coarse grid over the box.
    for (int32_t step : {0, 3}) {
        const int32_t y0 = step ? 0 : j.RotH / 2, y1 = step ? j.RotH : j.RotH / 2 + 1;
        const int32_t x0 = step ? 0 : j.RotW / 2, x1 = step ? j.RotW : j.RotW / 2 + 1;
        for (int32_t dy = y0; dy < y1 && !found; dy += MaxOf(step, 1))
            for (int32_t dx = x0; dx < x1 && !found; dx += MaxOf(step, 1)) {
                const int32_t sx = j.SrcX + dx, sy = j.SrcY + dy;
                if (sx < 0 || sy < 0 || sx >= cut.Width || sy >= cut.Height ||
                    cut.PixelPtr(sx, sy)[0] != j.MaskId)
                    continue;
                const int32_t px = w.Client.Left + j.X + dx - w.ViewX;
                const int32_t py = w.Client.Top + j.Y + dy - w.ViewY;
                if (!w.Client.Contains(px, py) || TopWinAt(px, py) != j.Win) continue;
                if (glass_.Win.Visible && glass_.Win.Frame.Contains(px, py)) continue;
                if (HitJig(px, py) != i) continue;
                x = px;
                y = py;
                found = true;
            }
        if (found) break;
    }
    g_.Wins.Current = saved;
    return found;
}

} // namespace quorl
