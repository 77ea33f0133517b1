/*
 * Draws a selection rectangle over a cached scene and selects by it at the end. Start stores the
 * press point as both corners and caches the scene without the rectangle, Stretch moves one corner
 * and repaints the client from that cache, and Release puts the corners in order and runs the
 * selection. The rectangle stays in table coordinates throughout, and Start has to come first
 * because the other two build on its corner and its cache.
 */
#include "play/gestures/rubber_band.h"

#include "play/play_controller.h"
#include "raster/compositing.h"

namespace quorl {

void TRubberBand::Start(TPointerHold& h, int32_t x, int32_t y) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    if (c_.bSelection) c.ClearSelection();
    const TMyWin& w = g.table.Wins[g.table.Wins.Current];
    const int32_t tx = x - w.Client.Left + w.ViewX, ty = y - w.Client.Top + w.ViewY;
    h.selRect.Init(tx, ty, tx, ty);
    h.iDragMode = DM_RUBBER_BAND;
    c.LayerFromShown(CK_NO_SELRECT);
    c.Redraw();
}

void TRubberBand::Stretch(TPointerHold& h, int32_t x, int32_t y) {
    TPlayController& c = c_;
    const TGameState& g = c.g_;
    const int32_t cur = g.table.Wins.Current;
    if (cur < 0 || cur >= PIECE_WIN_COUNT) return;
    const TMyWin& w = g.table.Wins[cur];
    // Left and Top remain the press point, so Right may be smaller than Left, and Bottom than Top,
    // until Release.
    h.selRect.Init(h.selRect.Left, h.selRect.Top, x - w.Client.Left + w.ViewX,
                   y - w.Client.Top + w.ViewY);
    // Only the window's client changes: the cached scene with the tint over it.
    TMyBitmap& play = c.play_;
    const TMyRect& cl = w.Client;
    TMyRect all, area;
    all.InitSize(0, 0, play.Width(), play.Height());
    // A cache of another width than the play area is not copied from; the corner is still stored,
    // but nothing is painted.
    if (c.cache_.Width() == play.Width() && cl.Intersect(all, &area)) {
        CopyBlock(play, area.Left, area.Top, area.Width, area.Height, c.cache_, area.Left,
                  area.Top);
        Compose(play, area, CK_SELRECT, c.Scene());
        c.redraw_.Changed(area);
    }
}

void TRubberBand::Release(TPointerHold& h) {
    const TMyRect s = h.selRect;
    // The corners are ordered before SelectInRect runs: a drag from (200, 150) to (120, 180) ends
    // as 120..200 by 150..180.
    h.selRect.Init(MinOf(s.Left, s.Right), MinOf(s.Top, s.Bottom), MaxOf(s.Left, s.Right),
                   MaxOf(s.Top, s.Bottom));
    c_.hold_.iDragMode = DM_NONE;
    c_.SelectInRect();
    c_.Redraw();
}

} // namespace quorl
