// Where a piece's box lies in the picture and cut picture of one orientation.
#pragma once

#include "game/jig_records.h"

#include <cstdint>

namespace quorl {

// Width of the black margin at the right and bottom of every cut picture.
inline constexpr int32_t CUT_MARGIN = 5;

// A piece of the picture's outer edge: its box touches the jigsaw rectangle's border (the
// pieces the frame takes).
inline bool IsEdgePiece(const JIG_P& c, const JIG_ITEM& p) {
    return p.BoxX == c.JigsL || p.BoxY == c.JigsT || p.BoxX + p.BoxW - 1 == c.JigsR ||
           p.BoxY + p.BoxH - 1 == c.JigsB;
}

struct TJigBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool Contains(int32_t px, int32_t py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

// The box of piece j inside the picture and cut picture of orientation r, whatever its own Rot.
// Orientation r + 1 turns orientation r clockwise keeping the cut picture's margin at the right
// and bottom, so the margin width stands in every formula.
inline TJigBox JigBoxIn(const JIG_P& cur, const JIG_ITEM& j, int32_t r) {
    r &= 3;
    const int32_t w0 = cur.ImageW + CUT_MARGIN, h0 = cur.ImageH + CUT_MARGIN;
    const int32_t wr = (r & 1) ? h0 : w0, hr = (r & 1) ? w0 : h0;
    TJigBox b;
    b.w = (r & 1) ? j.BoxH : j.BoxW;
    b.h = (r & 1) ? j.BoxW : j.BoxH;
    switch (r) {
    case 0:
        b.x = j.BoxX;
        b.y = j.BoxY;
        break;
    case 1:
        b.x = wr - b.w - j.BoxY - CUT_MARGIN;
        b.y = j.BoxX;
        break;
    case 2:
        b.x = wr - b.w - j.BoxX - CUT_MARGIN;
        b.y = hr - b.h - j.BoxY - CUT_MARGIN;
        break;
    default:
        b.x = j.BoxY;
        b.y = hr - b.h - j.BoxX - CUT_MARGIN;
        break;
    }
    return b;
}

} // namespace quorl
