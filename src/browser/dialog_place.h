// Where the open dialog first appears on the screen.
#pragma once

#include <cstdint>

namespace quorl {

struct TPlaceRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TPlaceRect&) const = default;
};

// The first showing: at least four fifths of the work area each way (never smaller than the
// dialog's own `w` x `h`), centred on the work area; a dialog larger than the work area starts
// at its top-left corner so its title bar stays on the screen.
TPlaceRect FirstPlacement(const TPlaceRect& workArea, int32_t w, int32_t h);

} // namespace quorl
