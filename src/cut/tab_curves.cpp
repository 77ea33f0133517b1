/*
 * Lays a tab template over the edge between two corners and draws it as a chain of pixels.
 * OrderEdge fixes the direction and TabTip finds where the knob ends; ClampTip may pull that tip
 * back and shorten f, which PlaceTab then uses as the knob's height. DrawTab samples the placed
 * points and joins the samples with short lines.
 */
#include "cut/tab_curves.h"

#include <cstdlib>

namespace quorl {

// Gives the same S and E whichever way round the corners are passed, so side 1 means the same for
// both orders.
TEdgeFit OrderEdge(TPointI p, TPointI q) {
    TEdgeFit e;
    const bool steep = std::abs(p.x - q.x) < std::abs(p.y - q.y);
    const bool pFirst = steep ? p.y < q.y : p.x < q.x;
    e.S = pFirst ? p : q;
    e.E = pFirst ? q : p;
    const double dx = e.E.x - e.S.x, dy = e.E.y - e.S.y;
    e.Len = std::sqrt(dx * dx + dy * dy);
    if (e.Len > 0) {
        e.Cos = dx / e.Len;
        e.Sin = dy / e.Len;
    }
    e.M = {(e.S.x + e.E.x) / 2, (e.S.y + e.E.y) / 2};
    return e;
}

TPointI TabTip(const TEdgeFit& e, double f, int32_t side) {
    const int32_t nx = RoundHalfEven(f * e.Sin), ny = -RoundHalfEven(f * e.Cos);
    return side == 1 ? TPointI{e.M.x + nx, e.M.y + ny} : TPointI{e.M.x - nx, e.M.y - ny};
}

namespace {

// Where the line through m and t crosses the horizontal line y = c (or the vertical x = c).
TPointI CrossHorizontal(TPointI m, TPointI t, double c) {
    // k is the fraction of the way from m to t, so t.y must differ from m.y. With m (100, 10), t
    // (110, -10) and c = 2, k is 0.4 and the result (104, 2).
    const double k = (c - m.y) / static_cast<double>(t.y - m.y);
    return {RoundHalfEven(m.x + k * (t.x - m.x)), RoundHalfEven(c)};
}

TPointI CrossVertical(TPointI m, TPointI t, double c) {
    const double k = (c - m.x) / static_cast<double>(t.x - m.x);
    return {RoundHalfEven(c), RoundHalfEven(m.y + k * (t.y - m.y))};
}

} // namespace

// Handles one border per call: side 1 tries the top before the right, side 0 the bottom before the
// left. Moving along the line from m keeps the knob's direction and changes only its height.
bool ClampTip(TPointI m, TPointI& tip, int32_t side, int32_t imageW, int32_t imageH, double& f) {
    TPointI moved = tip;
    if (side == 1 && tip.y < 0) {
        moved = CrossHorizontal(m, tip, 2);
    } else if (tip.y < imageH || side == 1) {
        if (tip.x >= 0 || side == 1) {
            if (side == 1 && tip.x >= imageW) moved = CrossVertical(m, tip, imageW - 2);
        } else {
            moved = CrossVertical(m, tip, 2);
        }
    } else {
        moved = CrossHorizontal(m, tip, imageH - 2);
    }
    if (moved == tip) return false;
    tip = moved;
    const double dx = tip.x - m.x, dy = tip.y - m.y;
    f = std::sqrt(dx * dx + dy * dy);
    return true;
}

TTabPoints PlaceTab(const TTabPoints& pts, const TAB_TEMPLATE& t, const TEdgeFit& e, int32_t side,
                    double f) {
    // Height and width scale separately, so BaseY and Span must not be 0. With BaseY 40, Span 100,
    // f 20 and a level edge of 50 from (10, 100), template point (50, 0) lands on (35, 80) for
    // side 1.
    TTabPoints out{};
    const double a = f / t.BaseY;
    const double b = e.Len / t.Span;
    const double sgn = side == 1 ? 1.0 : -1.0;
    for (int32_t i = 0; i < t.Count; ++i) {
        const TPointF& p = pts[static_cast<size_t>(i)];
        const double l = a * (t.BaseY - static_cast<double>(p.y));
        const double k = b * static_cast<double>(p.x);
        out[static_cast<size_t>(i)] = {static_cast<float>(e.S.x + sgn * e.Sin * l + e.Cos * k),
                                       static_cast<float>(e.S.y - sgn * e.Cos * l + e.Sin * k)};
    }
    return out;
}

namespace {

// Bresenham from (x1, y1) towards (x2, y2), leaving the end point itself unset (the next
// piece of the chain starts there).
void LineToward(TMyBitmap& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor c) {
    auto set = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < s.Width() && y < s.Height()) s.SetPixel(x, y, c);
    };
    // Without this return the second loop would step past y2 at once and never meet it.
    if (x1 == x2 && y1 == y2) return;
    const int32_t dx = x2 - x1, dy = y2 - y1;
    const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int32_t ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
    int32_t x = x1, y = y1;
    set(x, y);
    if (ax > ay) {
        int32_t d = ay - ax / 2;
        for (;;) {
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
            if (x == x2) break;
            set(x, y);
        }
    } else {
        int32_t d = ax - ay / 2;
        for (;;) {
            if (d >= 0) {
                x += sx;
                d -= ay;
            }
            y += sy;
            d += ax;
            if (y == y2) break;
            set(x, y);
        }
    }
}

} // namespace

void DrawTab(TMyBitmap& s, const TTabPoints& pts, int32_t count, TColor c) {
    if (count < 1) return;
    // Neighbouring segments share a point, hence the step of 3. Each is walked from its last point
    // to its first and leaves the first unset; the segment before it starts there and sets it, so
    // only pts[0] remains for the end.
    for (int32_t k = 0; k + 3 < count; k += 3) {
        bool first = true;
        int32_t px = 0, py = 0;
        SampleSegment(&pts[static_cast<size_t>(k)], [&](int32_t x, int32_t y) {
            if (!first) LineToward(s, px, py, x, y, c);
            first = false;
            px = x;
            py = y;
        });
    }
    const int32_t sx = RoundHalfEven(pts[0].x), sy = RoundHalfEven(pts[0].y);
    if (sx >= 0 && sy >= 0 && sx < s.Width() && sy < s.Height()) s.SetPixel(sx, sy, c);
}

} // namespace quorl
