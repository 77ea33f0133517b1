/*
 * Sizes and centres a dialog's first showing: 905 x 534 on a 1920 x 1040 work area becomes 1536 x
 * 832 at 192, 104.
 */
#include "browser/dialog_place.h"

#include <algorithm>

namespace quorl {

TPlaceRect FirstPlacement(const TPlaceRect& workArea, int32_t w, int32_t h) {
    TPlaceRect r;
    r.w = std::max(w, workArea.w * 4 / 5);
    r.h = std::max(h, workArea.h * 4 / 5);
    r.x = workArea.x + std::max(0, (workArea.w - r.w) / 2);
    r.y = workArea.y + std::max(0, (workArea.h - r.h) / 2);
    return r;
}

} // namespace quorl
