// Scan-line seed fill: fills the 4-connected region of the seed's colour, run by run.
#include "raster/compositing.h"

#include <vector>

namespace quorl {

void FloodFill(TMyBitmap& s, int32_t x, int32_t y, TColor c, bool trackBounds, TPlainRect& bounds) {
    if (trackBounds) bounds = {x, y, x, y};
    const TColor old = s.GetPixel(x, y);
    if (old == NO_PIXEL || old == c) return;

    const uint8_t ob = static_cast<uint8_t>(old >> 16), og = static_cast<uint8_t>(old >> 8),
                  orr = static_cast<uint8_t>(old);
    const uint8_t nb = static_cast<uint8_t>(c >> 16), ng = static_cast<uint8_t>(c >> 8),
                  nr = static_cast<uint8_t>(c);
    const int32_t width = s.Width(), height = s.Height();

    // A segment: run xl..xr on row y is filled; row y + dy is still to be explored.
    struct Segment {
        int32_t y, xl, xr, dy;
    };
    std::vector<Segment> stack;
    stack.reserve(64);
    auto push = [&](int32_t sy, int32_t xl, int32_t xr, int32_t dy) {
        if (sy + dy >= 0 && sy + dy < height) stack.push_back({sy, xl, xr, dy});
    };
    int32_t minX = x, maxX = x, minY = y, maxY = y;

    push(y, x, x, 1);
    push(y + 1, x, x, -1);
    while (!stack.empty()) {
        const Segment seg = stack.back();
        stack.pop_back();
        const int32_t dy = seg.dy, row = seg.y + dy, x1 = seg.xl, x2 = seg.xr;
        uint8_t* line = s.RowPtr(row);
        auto isOld = [&](int32_t px) {
            const uint8_t* p = line + px * 3;
            return p[0] == ob && p[1] == og && p[2] == orr;
        };
        auto set = [&](int32_t px) {
            uint8_t* p = line + px * 3;
            p[0] = nb;
            p[1] = ng;
            p[2] = nr;
        };
        auto runDone = [&](int32_t l, int32_t r) {
            push(row, l, r, dy);
            if (row < minY) minY = row;
            if (row > maxY) maxY = row;
            if (l < minX) minX = l;
            if (r > maxX) maxX = r;
        };

        // The run through the segment's left end, extended leftwards.
        int32_t px = x1;
        while (px >= 0 && isOld(px))
            set(px--);
        bool inRun = px < x1;
        int32_t l = px + 1;
        if (inRun) {
            if (l < x1) push(row, l, x1 - 1, -dy); // leaks back behind the segment
            px = x1 + 1;
        }
        for (;;) {
            if (inRun) {
                while (px < width && isOld(px))
                    set(px++);
                runDone(l, px - 1);
                if (px > x2 + 1) push(row, x2 + 1, px - 1, -dy);
            }
            // Skip to the next run that touches the segment's span.
            for (++px; px <= x2 && !isOld(px); ++px) {
            }
            if (px > x2) break;
            l = px;
            inRun = true;
        }
    }
    if (trackBounds) bounds = {minX, minY, maxX, maxY};
}

} // namespace quorl
