/*
 * Turns the group under the pointer, or the pieces being held, by a quarter about the pointer and
 * asks for a redraw of what changed. The pointer is brought to the table coordinates of the
 * pieces, each piece gets a new corner from its old corner and old size, and a running drag has
 * its grab offset refreshed so that it goes on from the turned position. Without a drag the hold's
 * piece index is borrowed for the turn and set back to -1.
 */
#include "play/gestures/rotation.h"

#include "play/play_controller.h"

namespace quorl {

void TRotation::RotateAt(TPointerHold& h, int32_t x, int32_t y, bool clockwise) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    const bool dragging = h.iDragMode == DM_PIECES;
    if (c_.bSelection) {
        for (JIG_ITEM& j : g.table.aJigs)
            j.Selected = 0;
        c_.bSelection = false;
        c.RequestFull();
        if (dragging) c.pieceDrag_.LayerDrag(h);
    }
    if (!dragging) {
        h.iCurJig = c.HitJig(x, y);
        if (h.iCurJig < 0) return;
    }
    const int32_t cur = g.table.Wins.Current;
    const int32_t group = g.table.aJigs[static_cast<size_t>(h.iCurJig)].Group;
    const int32_t n = g.params.Cur.TotalTileNum;
    if (g.IsFramed() && group == g.table.aJigs[static_cast<size_t>(n - 1)].Group) {
        if (!dragging) h.iCurJig = -1;
        return;
    }
    if (!dragging) c.RaiseGroup();
    const int32_t group2 = g.table.aJigs[static_cast<size_t>(h.iCurJig)].Group;
    const TMyRect before = dragging ? c.pieceDrag_.DraggedRect() : c.GroupRect(group2, cur);
    const int32_t rot = g.table.aJigs[static_cast<size_t>(h.iCurJig)].Rot;
    // Orientations run 0 to 3 clockwise. Adding 3 is one step back without a negative value, so 0
    // turns counter-clockwise to 3.
    const uint8_t nr = static_cast<uint8_t>(clockwise ? (rot + 1) & 3 : (rot + 3) & 3);
    const TMyWin& w = g.table.Wins[cur];
    const int32_t px = x - w.Client.Left + w.ViewX, py = y - w.Client.Top + w.ViewY;
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (j.Group != group2) continue;
        const int32_t ox = j.X, oy = j.Y;
        if (clockwise) {
            // The formulas need the size from before the turn, so UpdateJigGeometry comes after
            // them. With the pointer at (100, 50), a 30 x 20 piece at (90, 45) goes to (86, 40),
            // and its pixel under the pointer stays there.
            j.X = px + py - oy - j.RotH + 1;
            j.Y = py + ox - px;
        } else {
            j.X = px + oy - py;
            j.Y = py + px - ox - j.RotW + 1;
        }
        j.Rot = nr;
        g.UpdateJigGeometry(i);
    }
    if (dragging) {
        const JIG_ITEM& cj = g.table.aJigs[static_cast<size_t>(h.iCurJig)];
        // The corner has moved relative to the pointer; in the example above the offset goes from
        // (-10, -5) to (-14, -10).
        h.grabX = cj.X - px;
        h.grabY = cj.Y - py;
        c.pieceDrag_.RedrawDragged(before);
    } else {
        // Only the turned group changes on screen: where it was and where it is now.
        TMyRect area = before;
        const TMyRect now = c.GroupRect(group2, cur);
        if (!now.IsEmpty()) area.Include(now.Left, now.Top, now.Right, now.Bottom);
        TMyRect client;
        if (area.Intersect(w.Client, &client)) c.RequestRect(client);
        h.iCurJig = -1;
    }
    c_.flags_.MarkChanged();
    c.CheckSolved();
}

} // namespace quorl
