/*
 * Lets the weight picture follow the pointer until it is put down. The stored pointer position is
 * the whole state: Rect derives the visible picture area from it, and that area is requested for
 * redraw before and after each move, so that the old place is wiped as well. Place looks up the
 * piece under the pointer, ends the mode and refreshes the weight.
 */
#include "play/gestures/weight_placing.h"

#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

namespace quorl {

void TWeightPlacing::Begin(int32_t x, int32_t y) {
    active_ = true;
    const bool outside = x < 0 || y < 0;
    // The bottom row of the picture lies at y_ + 3, so -100 keeps it above the play area whatever
    // its size.
    x_ = outside ? -100 : x;
    y_ = outside ? -100 : y;
    c_.RequestRect(Rect());
}

void TWeightPlacing::End() {
    if (!active_) return;
    c_.RequestRect(Rect());
    active_ = false;
}

TMyRect TWeightPlacing::Rect() const {
    const TMyBitmap& pic = c_.skins_.Weight;
    TMyRect r, all, out;
    // The picture is centred on the pointer and ends just below it: 40 x 50 at (200, 100) spans
    // 180..219 by 54..103.
    r.InitSize(x_ - pic.Width() / 2, y_ - pic.Height() + 4, pic.Width(), pic.Height());
    all.InitSize(0, 0, c_.play_.Width(), c_.play_.Height());
    if (pic.Width() == 0 || !r.Intersect(all, &out)) return {};
    return out;
}

void TWeightPlacing::Draw() {
    const TMyBitmap& pic = c_.skins_.Weight;
    const TMyRect area = Rect();
    if (area.IsEmpty()) return;
    // Rect is clipped, so the blit gets the unclipped corner; otherwise a picture cut by the left
    // or top edge would be shifted.
    const int32_t left = x_ - pic.Width() / 2, top = y_ - pic.Height() + 4;
    BlendBlit(c_.play_, left, top, pic.Width(), pic.Height(), pic, 0, 0, pic.Width(), pic.Height(),
              area);
    c_.redraw_.Changed(area);
}

void TWeightPlacing::Follow(int32_t x, int32_t y) {
    TPlayController& c = c_;
    TGameState& g = c.g_;
    c.RequestRect(Rect());
    x_ = x;
    y_ = y;
    c.RequestRect(Rect());
    const int32_t win = c.TopWinAt(x, y);
    // A change of the current window affects more than the two picture areas, hence the full
    // redraw.
    if (win >= 0 && g.table.Wins[win].IsPieceWin() && win != g.table.Wins.Current) {
        ActivateWin(g.table.Wins, c.glass_.Win, win);
        c.RequestFull();
    }
    c.Redraw();
}

void TWeightPlacing::Place(int32_t x, int32_t y) {
    TPlayController& c = c_;
    c.weight_ = c.HitJig(x, y);
    End();
    c.RefreshWeight();
    c.RequestFull();
    c.Redraw();
}

} // namespace quorl
