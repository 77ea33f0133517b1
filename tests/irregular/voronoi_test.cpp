#include "irregular/voronoi.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace quorl;

namespace {

struct TRect {
    int32_t l, t, r, b;
};

double Area(std::span<const TCellSide> sides) {
    double a = 0;
    for (const TCellSide& s : sides)
        a += s.x1 * s.y2 - s.x2 * s.y1;
    return a / 2;
}

// Inside or on the border of a clockwise (on screen) convex polygon.
bool Inside(std::span<const TCellSide> sides, double x, double y) {
    for (const TCellSide& s : sides)
        if ((s.x2 - s.x1) * (y - s.y1) - (s.y2 - s.y1) * (x - s.x1) < -1e-9) return false;
    return true;
}

// The diagram against its definition: closed polygons that tile the rectangle, contain their
// sites and every point nearest to them, and share each boundary bit for bit with the cell
// across it.
void ExpectValidDiagram(const std::vector<TSite>& sites, TRect r) {
    TVoronoi v;
    BuildVoronoi(sites, r.l, r.t, r.r, r.b, v);
    ASSERT_EQ(v.first.size(), sites.size() + 1);
    double total = 0;
    for (size_t i = 0; i < sites.size(); ++i) {
        const auto cell = v.Cell(i);
        ASSERT_GE(cell.size(), 3u) << "cell " << i;
        total += Area(cell);
        EXPECT_GT(Area(cell), 0) << "cell " << i;
        EXPECT_TRUE(Inside(cell, sites[i].x, sites[i].y)) << "cell " << i;
        for (size_t k = 0; k < cell.size(); ++k) {
            const TCellSide& s = cell[k];
            const TCellSide& next = cell[(k + 1) % cell.size()];
            EXPECT_TRUE(s.x2 == next.x1 && s.y2 == next.y1) << "cell " << i << " not closed";
            EXPECT_FALSE(s.x1 == s.x2 && s.y1 == s.y2) << "cell " << i << " zero-length side";
            if (s.nb < 0) {
                const bool onBorder = (s.x1 == r.l && s.x2 == r.l) ||
                                      (s.x1 == r.r && s.x2 == r.r) ||
                                      (s.y1 == r.t && s.y2 == r.t) || (s.y1 == r.b && s.y2 == r.b);
                EXPECT_TRUE(onBorder) << "cell " << i << " border side off the border";
                continue;
            }
            int matches = 0;
            for (const TCellSide& t : v.Cell(static_cast<size_t>(s.nb)))
                if (t.nb == static_cast<int32_t>(i) && t.x1 == s.x2 && t.y1 == s.y2 &&
                    t.x2 == s.x1 && t.y2 == s.y1)
                    ++matches;
            EXPECT_EQ(matches, 1) << "cells " << i << " and " << s.nb;
        }
    }
    EXPECT_NEAR(total, double(r.r - r.l) * (r.b - r.t), 1e-6);

    // Points with a unique nearest site lie in that site's cell.
    for (double y = r.t + 0.37; y < r.b; y += 1.9) {
        for (double x = r.l + 0.21; x < r.r; x += 1.7) {
            size_t best = 0;
            double bestD = 1e300, second = 1e300;
            for (size_t i = 0; i < sites.size(); ++i) {
                const double d = std::hypot(x - sites[i].x, y - sites[i].y);
                if (d < bestD) {
                    second = bestD;
                    bestD = d;
                    best = i;
                } else if (d < second) {
                    second = d;
                }
            }
            if (second - bestD < 1e-6) continue;
            ASSERT_TRUE(Inside(v.Cell(best), x, y)) << x << "," << y << " site " << best;
        }
    }
}

std::vector<TSite> Lattice(int32_t x0, int32_t y0, int32_t step, int32_t cols, int32_t rows) {
    std::vector<TSite> s;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            s.push_back({x0 + c * step, y0 + r * step});
    return s;
}

} // namespace

TEST(BuildVoronoi, RegularThreeByThreeGivesNineRectangles) {
    const std::vector<TSite> sites = Lattice(10, 10, 20, 3, 3);
    TVoronoi v;
    BuildVoronoi(sites, 0, 0, 60, 60, v);
    for (size_t i = 0; i < 9; ++i) {
        const auto cell = v.Cell(i);
        ASSERT_EQ(cell.size(), 4u) << i; // no zero-length sides at the four-cell corners
        const double cx = sites[i].x, cy = sites[i].y;
        int border = 0;
        for (const TCellSide& s : cell) {
            for (double x : {s.x1, s.x2})
                EXPECT_TRUE(x == cx - 10 || x == cx + 10) << i;
            for (double y : {s.y1, s.y2})
                EXPECT_TRUE(y == cy - 10 || y == cy + 10) << i;
            border += s.nb < 0;
        }
        const int col = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        EXPECT_EQ(border, (col != 1) + (row != 1)) << i;
    }
    // The corner cell's two border sides meet at the rectangle's corner.
    const auto corner = v.Cell(0);
    EXPECT_EQ(corner[0].x1, 0);
    EXPECT_EQ(corner[0].y1, 0);
    EXPECT_EQ(corner[0].nb, -1);
    EXPECT_EQ(corner[3].nb, -1);
    EXPECT_EQ(corner[1].nb, 1);
    EXPECT_EQ(corner[2].nb, 3);
}

TEST(BuildVoronoi, DegenerateSiteSetsGiveExactDiagrams) {
    // Rows and columns of collinear sites with four on every circle.
    ExpectValidDiagram(Lattice(5, 7, 10, 9, 6), {0, 0, 95, 66});
    // Eight sites on one circle around a ninth: every circumcentre coincides.
    ExpectValidDiagram(
        {{50, 50}, {80, 50}, {20, 50}, {50, 80}, {50, 20}, {68, 74}, {32, 74}, {68, 26}, {32, 26}},
        {0, 0, 100, 100});
    // All sites on one line: parallel strips.
    ExpectValidDiagram({{10, 20}, {30, 20}, {55, 20}, {90, 20}}, {0, 0, 100, 40});
    // All sites on a diagonal line, and two sites only.
    ExpectValidDiagram({{5, 5}, {15, 15}, {25, 25}, {35, 35}}, {0, 0, 40, 40});
    ExpectValidDiagram({{3, 4}, {30, 7}}, {0, 0, 40, 40});
    // A circumcentre exactly on the rectangle's side, and sites next to the border.
    ExpectValidDiagram({{8, 5}, {32, 5}, {20, 13}, {1, 39}, {39, 39}}, {0, 0, 40, 40});
}

TEST(BuildVoronoi, RandomSitesMatchNearestSite) {
    uint32_t s = 12345;
    auto next = [&](int32_t n) {
        s = s * 134775813u + 1u;
        return static_cast<int32_t>((static_cast<uint64_t>(s) * static_cast<uint32_t>(n)) >> 32);
    };
    for (int round = 0; round < 3; ++round) {
        std::vector<TSite> sites;
        for (int i = 0; i < 60; ++i)
            sites.push_back({20 + next(159), 20 + next(99)});
        // Drop exact repeats (tested separately).
        std::vector<TSite> unique;
        for (const TSite& a : sites) {
            bool seen = false;
            for (const TSite& b : unique)
                seen = seen || (a.x == b.x && a.y == b.y);
            if (!seen) unique.push_back(a);
        }
        ExpectValidDiagram(unique, {20, 20, 179, 119});
    }
}

TEST(BuildVoronoi, RepeatedSiteGetsNoCell) {
    const std::vector<TSite> sites{{10, 10}, {30, 10}, {10, 10}};
    TVoronoi v;
    BuildVoronoi(sites, 0, 0, 40, 20, v);
    EXPECT_EQ(v.Cell(2).size(), 0u);
    ASSERT_EQ(v.Cell(0).size(), 4u);
    for (const TCellSide& side : v.Cell(0))
        EXPECT_NE(side.nb, 2);
}
