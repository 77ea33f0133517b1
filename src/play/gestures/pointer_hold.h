// What one pointer holds. The play area has one pointer today; everything a press starts and a
// release ends is kept here rather than in the controller, so that a second pointer could hold
// pieces or move a window at the same time.
#pragma once

#include "game/my_win.h"
#include "raster/my_rect.h"

#include <cstdint>

namespace quorl {

// What the pointer holds: nothing, pieces, or the corner of a selection rectangle.
enum TDragMode : uint8_t { DM_NONE = 0, DM_PIECES = 1, DM_RUBBER_BAND = 2 };

// A window being moved, resized, scrolled or panned.
struct TWinDrag {
    int32_t win = -1; // 0..6, WIN_GLASS
    THitCode code = HT_NONE;
    int32_t hotButton = -1;
    int32_t grabX = 0, grabY = 0;
    TMyRect startFrame;
    bool layered = false; // the window is drawn over a cached scene without it
};

struct TPointerHold {
    int32_t iCurJig = -1;        // the piece under the pointer or held
    uint8_t iDragMode = DM_NONE; // TDragMode
    TWinDrag window;
    // The held piece's place minus the pointer, in table coordinates, so that it keeps its place
    // under the pointer.
    int32_t grabX = 0, grabY = 0;
    int32_t dragGroup = -1; // the group drawn as held; -1 while the selection is held
    TMyRect selRect;        // the rubber band, table coordinates of the current window
    // Click-to-drag: a press picked pieces up and its release has not come yet.
    bool clickPending = false;
    int32_t pressX = 0, pressY = 0;
};

} // namespace quorl
