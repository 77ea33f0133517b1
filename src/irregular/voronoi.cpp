// Each cell is the rectangle cut down by the bisectors of nearby sites, nearest buckets first,
// until no farther site can reach the polygon (every vertex is nearer to the cell's site than
// half the distance to any site not yet looked at). Cutting is exact, so the order in which
// sites are taken changes nothing in the result.
#include "irregular/voronoi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorl {

namespace {

using i128 = __int128;

// The exact point (X / W, Y / W), W > 0, and its coordinates rounded once to double.
struct TVert {
    i128 X = 0, Y = 0, W = 1;
    double x = 0, y = 0;
};

// gen tells what the side from this vertex to the next one lies on: the bisector with site gen
// (gen >= 0) or the rectangle side -1 - gen.
struct TPolyVert {
    TVert v;
    int32_t gen = 0;
};

enum : int32_t { SIDE_TOP = 0, SIDE_RIGHT = 1, SIDE_BOTTOM = 2, SIDE_LEFT = 3 };
constexpr int32_t SideGen(int32_t side) {
    return -1 - side;
}

// Numerators and denominators stay far below 2^53 for pictures up to 32767 pixels a side, so
// both convert exactly and the division rounds the exact quotient: equal points give equal
// doubles.
TVert MakeVert(i128 x, i128 y, i128 w) {
    if (w < 0) x = -x, y = -y, w = -w;
    const double dw = static_cast<double>(w);
    return {x, y, w, static_cast<double>(x) / dw, static_cast<double>(y) / dw};
}

struct TCellCutter {
    std::span<const TSite> sites;
    int32_t left, top, right, bottom;
    int64_t ax = 0, ay = 0, a2 = 0; // the cell's site and its squared norm
    std::vector<TPolyVert> poly, next;
    std::vector<int8_t> sign;
    double maxD2 = 0; // largest squared distance from the site to a vertex

    void Start(const TSite& a) {
        ax = a.x;
        ay = a.y;
        a2 = ax * ax + ay * ay;
        poly.clear();
        poly.push_back({MakeVert(left, top, 1), SideGen(SIDE_TOP)});
        poly.push_back({MakeVert(right, top, 1), SideGen(SIDE_RIGHT)});
        poly.push_back({MakeVert(right, bottom, 1), SideGen(SIDE_BOTTOM)});
        poly.push_back({MakeVert(left, bottom, 1), SideGen(SIDE_LEFT)});
        UpdateReach();
    }

    void UpdateReach() {
        maxD2 = 0;
        for (const TPolyVert& p : poly) {
            const double dx = p.v.x - static_cast<double>(ax), dy = p.v.y - static_cast<double>(ay);
            maxD2 = std::max(maxD2, dx * dx + dy * dy);
        }
    }

    // Whether a site this far away (squared) may still cut the polygon.
    [[nodiscard]] bool InReach(double dist2) const {
        return dist2 <= 4 * maxD2 * (1 + 1e-9) + 1e-6;
    }

    // Where the side on `gen` meets the bisector of the site and d.
    [[nodiscard]] TVert Crossing(int32_t gen, int64_t dx, int64_t dy, int64_t cd) const {
        if (gen >= 0) {
            const int64_t bx = sites[static_cast<size_t>(gen)].x - ax;
            const int64_t by = sites[static_cast<size_t>(gen)].y - ay;
            const int64_t cb = static_cast<int64_t>(sites[static_cast<size_t>(gen)].x) *
                                   sites[static_cast<size_t>(gen)].x +
                               static_cast<int64_t>(sites[static_cast<size_t>(gen)].y) *
                                   sites[static_cast<size_t>(gen)].y -
                               a2;
            const i128 cross = static_cast<i128>(bx) * dy - static_cast<i128>(by) * dx;
            return MakeVert(static_cast<i128>(cb) * dy - static_cast<i128>(cd) * by,
                            static_cast<i128>(bx) * cd - static_cast<i128>(dx) * cb, 2 * cross);
        }
        const int32_t side = -1 - gen;
        if (side == SIDE_TOP || side == SIDE_BOTTOM) {
            const int64_t y0 = side == SIDE_TOP ? top : bottom;
            const i128 w = 2 * static_cast<i128>(dx);
            return MakeVert(cd - 2 * dy * y0, y0 * w, w);
        }
        const int64_t x0 = side == SIDE_LEFT ? left : right;
        const i128 w = 2 * static_cast<i128>(dy);
        return MakeVert(x0 * w, cd - 2 * dx * x0, w);
    }

    // Keeps the part of the polygon at least as near to the site as to d.
    void Cut(int32_t dIndex) {
        const TSite& d = sites[static_cast<size_t>(dIndex)];
        const int64_t dx = d.x - ax, dy = d.y - ay;
        const int64_t cd = static_cast<int64_t>(d.x) * d.x + static_cast<int64_t>(d.y) * d.y - a2;
        // f > 0: nearer to d. f = 2 (d - a) . p - (|d|^2 - |a|^2), scaled by W.
        bool anyOut = false;
        sign.resize(poly.size());
        for (size_t i = 0; i < poly.size(); ++i) {
            const TVert& v = poly[i].v;
            const i128 f = 2 * (static_cast<i128>(dx) * v.X + static_cast<i128>(dy) * v.Y) -
                           static_cast<i128>(cd) * v.W;
            sign[i] = f > 0 ? 1 : (f < 0 ? -1 : 0);
            anyOut = anyOut || f > 0;
        }
        if (!anyOut) return;

        next.clear();
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = i + 1 == n ? 0 : i + 1;
            const TPolyVert& p = poly[i];
            if (sign[i] <= 0) {
                if (sign[j] > 0) {
                    if (sign[i] < 0) {
                        next.push_back(p);
                        next.push_back({Crossing(p.gen, dx, dy, cd), dIndex});
                    } else {
                        next.push_back({p.v, dIndex});
                    }
                } else {
                    next.push_back(p);
                }
            } else if (sign[j] < 0) {
                next.push_back({Crossing(p.gen, dx, dy, cd), p.gen});
            }
        }
        poly.swap(next);
        if (poly.size() < 3) poly.clear(); // only for a site outside the rectangle
        UpdateReach();
    }
};

// Exact (y, x) order of two vertices.
bool Above(const TVert& p, const TVert& q) {
    const i128 py = p.Y * q.W, qy = q.Y * p.W;
    if (py != qy) return py < qy;
    return p.X * q.W < q.X * p.W;
}

} // namespace

void BuildVoronoi(std::span<const TSite> sites, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, TVoronoi& out) {
    const size_t n = sites.size();
    out.sides.clear();
    out.first.assign(n + 1, 0);
    if (n == 0 || right <= left || bottom <= top) return;

    // Buckets of about one site each over the rectangle and the sites.
    int32_t gx0 = left, gy0 = top, gx1 = right, gy1 = bottom;
    for (const TSite& s : sites) {
        gx0 = std::min(gx0, s.x);
        gy0 = std::min(gy0, s.y);
        gx1 = std::max(gx1, s.x);
        gy1 = std::max(gy1, s.y);
    }
    const int64_t spanW = int64_t{gx1} - gx0 + 1, spanH = int64_t{gy1} - gy0 + 1;
    const int64_t bs = std::max<int64_t>(
        1, static_cast<int64_t>(std::sqrt(static_cast<double>(spanW) * static_cast<double>(spanH) /
                                          static_cast<double>(n))));
    const int64_t nbx = spanW / bs + 1, nby = spanH / bs + 1;
    auto bucketOf = [&](const TSite& s) { return ((s.y - gy0) / bs) * nbx + (s.x - gx0) / bs; };
    std::vector<int32_t> bucketStart(static_cast<size_t>(nbx * nby + 1), 0);
    for (const TSite& s : sites)
        ++bucketStart[static_cast<size_t>(bucketOf(s) + 1)];
    for (size_t b = 1; b < bucketStart.size(); ++b)
        bucketStart[b] += bucketStart[b - 1];
    std::vector<int32_t> order(n);
    {
        std::vector<int32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
        for (size_t i = 0; i < n; ++i)
            order[static_cast<size_t>(fill[static_cast<size_t>(bucketOf(sites[i]))]++)] =
                static_cast<int32_t>(i);
    }
    // A site equal to an earlier one is left out: its region would be undefined.
    std::vector<uint8_t> hidden(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const int64_t b = bucketOf(sites[i]);
        for (int32_t k = bucketStart[static_cast<size_t>(b)];
             k < bucketStart[static_cast<size_t>(b + 1)]; ++k) {
            const auto j = static_cast<size_t>(order[static_cast<size_t>(k)]);
            if (j < i && sites[j].x == sites[i].x && sites[j].y == sites[i].y) hidden[i] = 1;
        }
    }

    TCellCutter cut{sites, left, top, right, bottom, 0, 0, 0, {}, {}, {}, 0};
    constexpr double kFar = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
        out.first[i] = static_cast<int32_t>(out.sides.size());
        if (hidden[i]) continue;
        const TSite& a = sites[i];
        cut.Start(a);
        const int64_t bx = (a.x - gx0) / bs, by = (a.y - gy0) / bs;
        for (int64_t k = 0;; ++k) {
            const int64_t x0 = bx - k, x1 = bx + k, y0 = by - k, y1 = by + k;
            auto visit = [&](int64_t x, int64_t y) {
                if (x < 0 || x >= nbx) return;
                const auto b = static_cast<size_t>(y * nbx + x);
                for (int32_t s = bucketStart[b]; s < bucketStart[b + 1]; ++s) {
                    const int32_t j = order[static_cast<size_t>(s)];
                    if (static_cast<size_t>(j) == i || hidden[static_cast<size_t>(j)]) continue;
                    const double ddx = sites[static_cast<size_t>(j)].x - a.x;
                    const double ddy = sites[static_cast<size_t>(j)].y - a.y;
                    if (cut.InReach(ddx * ddx + ddy * ddy)) cut.Cut(j);
                }
            };
            for (int64_t y = std::max<int64_t>(y0, 0); y <= std::min(y1, nby - 1); ++y) {
                if (y == y0 || y == y1) {
                    for (int64_t x = std::max<int64_t>(x0, 0); x <= std::min(x1, nbx - 1); ++x)
                        visit(x, y);
                } else {
                    visit(x0, y);
                    if (x1 != x0) visit(x1, y);
                }
            }
            if (cut.poly.empty()) break;
            // Every site outside the searched square lies at least `reach` away.
            const double reach =
                std::min({x0 <= 0 ? kFar : static_cast<double>(a.x - (gx0 + x0 * bs)),
                          x1 >= nbx - 1 ? kFar : static_cast<double>(gx0 + (x1 + 1) * bs - a.x),
                          y0 <= 0 ? kFar : static_cast<double>(a.y - (gy0 + y0 * bs)),
                          y1 >= nby - 1 ? kFar : static_cast<double>(gy0 + (y1 + 1) * bs - a.y)});
            if (reach == kFar || !cut.InReach(reach * reach)) break;
        }
        if (cut.poly.empty()) continue;

        size_t start = 0;
        for (size_t v = 1; v < cut.poly.size(); ++v)
            if (Above(cut.poly[v].v, cut.poly[start].v)) start = v;
        const size_t m = cut.poly.size();
        for (size_t v = 0; v < m; ++v) {
            const TPolyVert& p = cut.poly[(start + v) % m];
            const TPolyVert& q = cut.poly[(start + v + 1) % m];
            out.sides.push_back({p.v.x, p.v.y, q.v.x, q.v.y, p.gen >= 0 ? p.gen : -1});
        }
    }
    out.first[n] = static_cast<int32_t>(out.sides.size());
}

} // namespace quorl
