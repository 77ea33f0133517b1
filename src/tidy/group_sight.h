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
// table coordinates). Takes the whole game: the picture size, the pieces, the table's size and the
// cut pictures.
std::vector<TGroupSight> GroupSights(const TGameState& g, int32_t win, const TMyRect& view,
                                     std::span<const TMyRect> covers);

// Less than a quarter of the group shows: the player will not find it by looking.
[[nodiscard]] inline bool IsHidden(const TGroupSight& s) {
    return s.pixels > 0 && s.seen * 4 < s.pixels;
}
// Less than half of the group's box lies in the view: whatever shows of it is a sliver at
// the window's edge.
[[nodiscard]] inline bool IsMostlyOutOfView(const TGroupSight& s, const TMyRect& view) {
    TMyRect inView;
    return s.pixels > 0 && (!s.box.Intersect(view, &inView) ||
                            static_cast<int64_t>(inView.Width) * inView.Height * 2 <
                                static_cast<int64_t>(s.box.Width) * s.box.Height);
}

} // namespace quorl
