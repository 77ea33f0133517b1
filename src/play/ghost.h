// The ghost: a faint copy of the picture on the shown table side, behind the pieces, lying
// where the picture lies relative to the frame or, without one on that side, to the side's
// largest group; so the player sees where the next piece goes. It is only drawn: joining never
// looks at it.
#pragma once

#include "game/game_state.h"
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"
#include "settings/settings.h"

#include <cstdint>

namespace quorl {

struct TGhostPlace {
    bool shown = false;
    int32_t win = -1;     // the table window it lies on
    int32_t rot = 0;      // the picture's orientation
    int32_t x = 0, y = 0; // the picture's top-left corner in the window's table coordinates
    friend bool operator==(const TGhostPlace&, const TGhostPlace&) = default;
};

// Where the ghost lies now: by the frame on the shown side, else by the largest group there
// (two pieces at least; of equal ones, the one holding the lowest piece); not shown otherwise.
// Takes the whole game: the frame's place, the pieces, the windows, the pictures and the draw
// order.
TGhostPlace GhostPlaceOf(const TGameState& g);

// Blends the picture of the place's orientation at `opacity` per cent over window w's client,
// clipped to `rect`.
void DrawGhost(TMyBitmap& target, const TMyRect& rect, const TMyWin& w, const TDrawState& draw,
               const TGhostPlace& place, int32_t opacity);

} // namespace quorl
