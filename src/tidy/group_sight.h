// How much of each group of one piece window the player sees: its own pixels that no piece
// above it covers, that lie in the window's view and under no other game window.
#pragma once

#include "game/game_state.h"
#include "raster/my_rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

struct TGroupSight {
    int32_t group = 0;  // the group number
    int32_t first = -1; // its first piece in drawing order
    int32_t pieces = 0; // its piece count
    int64_t pixels = 0; // own pixels of its pieces
    int64_t onTop = 0;  // of those, the ones no piece above covers
    int64_t seen = 0;   // of those, the ones in view and under no window
    TMyRect box;        // table coordinates: the union of its pieces' boxes
};

// The groups of window `win` in drawing order. `view` is the part of the table the window
// shows and `covers` the table rectangles hidden by windows above it (both in the window's
// table coordinates).
std::vector<TGroupSight> GroupSights(const TGameState& g, int32_t win, const TMyRect& view,
                                     std::span<const TMyRect> covers);

// Less than a quarter of the group shows: the player will not find it by looking.
[[nodiscard]] inline bool IsHidden(const TGroupSight& s) {
    return s.pixels > 0 && s.seen * 4 < s.pixels;
}
// Hidden, and mostly because it lies outside the view rather than under something.
[[nodiscard]] inline bool IsOutOfView(const TGroupSight& s, const TMyRect& view) {
    TMyRect inView;
    return IsHidden(s) && (!s.box.Intersect(view, &inView) ||
                           static_cast<int64_t>(inView.Width) * inView.Height * 2 <
                               static_cast<int64_t>(s.box.Width) * s.box.Height);
}

// Calls fn(x, y) for every own pixel of piece i, in its window's table coordinates (the
// frame's are its four strips).
template <class Fn>
void ForEachOwnPixel(const TGameState& g, int32_t i, Fn&& fn) {
    const JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
    const TMyBitmap& cut = g.CutPic[static_cast<size_t>(j.Rot & 3)];
    if (cut.Width == 0 || cut.bytesPerPixel < 3) return;
    // Only columns and rows of the picture itself: the cut picture's margin is no piece's.
    const int32_t picW = (j.Rot & 1) ? g.Cur.ImageH : g.Cur.ImageW;
    const int32_t picH = (j.Rot & 1) ? g.Cur.ImageW : g.Cur.ImageH;
    const int32_t x0 = MaxOf(j.SrcX, 0), y0 = MaxOf(j.SrcY, 0);
    const int32_t x1 = MinOf(j.SrcX + j.RotW, MinOf(picW, cut.Width));
    const int32_t y1 = MinOf(j.SrcY + j.RotH, MinOf(picH, cut.Height));
    const int32_t bpp = cut.bytesPerPixel;
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* row = cut.RowPtr(y);
        for (int32_t x = x0; x < x1; ++x)
            if (row[static_cast<ptrdiff_t>(x) * bpp] == j.MaskId)
                fn(j.X + x - j.SrcX, j.Y + y - j.SrcY);
    }
}

} // namespace quorl
