// The Bresenham walk every line of the game is drawn with, for any target.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace quorl {

// Calls fn(x, y) for every pixel of the line from (x1, y1) to (x2, y2), both ends included,
// until fn returns true; returns whether it did. On a tie the minor coordinate steps, so a
// line's pixels depend only on its end points.
template <class Fn>
bool WalkLineUntil(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Fn&& fn) {
    const int32_t sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    const int32_t ax = 2 * std::abs(x2 - x1), ay = 2 * std::abs(y2 - y1);
    int32_t x = x1, y = y1;
    if (fn(x, y)) return true;
    if (ax > ay) {
        int32_t d = ay - ax / 2;
        while (x != x2) {
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
            if (fn(x, y)) return true;
        }
    } else {
        int32_t d = ax - ay / 2;
        while (y != y2) {
            if (d >= 0) {
                x += sx;
                d -= ay;
            }
            y += sy;
            d += ax;
            if (fn(x, y)) return true;
        }
    }
    return false;
}

// Calls plot(x, y) for every pixel of the line, both ends included.
template <class Plot>
void WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot&& plot) {
    WalkLineUntil(x1, y1, x2, y2, [&](int32_t x, int32_t y) {
        plot(x, y);
        return false;
    });
}

} // namespace quorl
