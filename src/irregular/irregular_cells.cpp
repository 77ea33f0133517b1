/*
 * Turns the grid of pieces into Voronoi cells and restores those cells whenever painting starts
 * afresh. RelaxAndBuild sizes the table, places a random site per piece, builds the regions, moves
 * the sites towards the middle of their regions in two rounds and stores the exact edges in a
 * backup. PrepareEdges reads sites and edges from that backup alone, which undoes what painting
 * did to them, then rounds the edges to pixels, sorts them and links the two records of each
 * shared side. Pieces must be laid out before sites are placed, and the backup filled before edges
 * are prepared.
 */
#include "irregular/irregular_cells.h"

#include "game/shape_styles.h"
#include "irregular/voronoi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace quorl {

namespace {

// A cell too small to keep its site clear of its neighbours' would redraw for ever; after this
// many draws the site is taken as it falls.
constexpr int kMaxSiteDraws = 100000;

// Whether (x, y) is within 2 pixels in both directions of an earlier site that lies up to two
// rows up and two columns aside.
bool CrowdsEarlierSite(const TCellTable& cells, int32_t i, int32_t cols, int32_t x, int32_t y) {
    for (int32_t e = -2; e <= 0; ++e) {
        for (int32_t k = -2; k <= 2; ++k) {
            const int32_t o = e * cols + k;
            // Offset 0 is the site being drawn, and later ones have no site yet. Every earlier
            // offset in reach has been compared by now, even in a grid one column wide, where the
            // first row already runs from -4 to -1.
            if (o >= 0) return false;
            if (i + o < 0) continue;
            const CELL_REC& q = cells[static_cast<size_t>(i + o)];
            if (std::abs(x - q.SiteIX) <= 2 && std::abs(y - q.SiteIY) <= 2) return true;
        }
    }
    return false;
}

void OrderEnds(EDGE_REC& e) {
    if (e.Y1 > e.Y2 || (e.Y1 == e.Y2 && e.X1 > e.X2)) {
        std::swap(e.X1, e.X2);
        std::swap(e.Y1, e.Y2);
    }
}

} // namespace

// Sites are settled in index order because each is compared only with those before it, and x is
// drawn before y. Changing either order changes the cut that a given generator state yields.
void PlaceSites(TCutPieces g, TCellTable& cells) {
    const JIG_P& p = g.Cur;
    const auto n = static_cast<int32_t>(cells.size());
    for (int32_t i = 0; i < n; ++i) {
        const JIG_ITEM& piece = g.aJigs[static_cast<size_t>(i)];
        int32_t x = 0, y = 0;
        // One budget covers all three loops: a rejected coordinate costs one draw and so does a
        // crowded pair. Once it is spent the last x and y are kept, even if they lie outside the
        // rectangle or crowd another site.
        for (int draws = 0; draws < kMaxSiteDraws; ++draws) {
            do {
                x = piece.CellX + g.Rng.Random(piece.CellW);
            } while (!(p.JigsL < x && x < p.JigsR) && ++draws < kMaxSiteDraws);
            do {
                y = piece.CellY + g.Rng.Random(piece.CellH);
            } while (!(p.JigsT < y && y < p.JigsB) && ++draws < kMaxSiteDraws);
            if (!CrowdsEarlierSite(cells, i, p.TilePX, x, y)) break;
        }
        cells[static_cast<size_t>(i)].SiteIX = x;
        cells[static_cast<size_t>(i)].SiteIY = y;
    }
}

namespace {

// BuildCells with the caller's scratch space, so that repeated builds reuse their memory.
bool BuildCellsWith(const JIG_P& p, TCellTable& cells, std::vector<TSite>& sites, TVoronoi& vor) {
    // Cleared before the size test, so that a failed build leaves no edges from an earlier one.
    for (CELL_REC& c : cells)
        c.EdgeCount = 0;
    if (cells.size() < 2) return false;
    sites.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        sites[i] = {cells[i].SiteIX, cells[i].SiteIY};
    BuildVoronoi(sites, p.JigsL, p.JigsT, p.JigsR, p.JigsB, vor);
    for (size_t i = 0; i < cells.size(); ++i) {
        CELL_REC& c = cells[i];
        for (const TCellSide& s : vor.Cell(i)) {
            if (c.EdgeCount == MAX_CELL_EDGES) break;
            EDGE_REC& e = c.Edges[static_cast<size_t>(c.EdgeCount++)];
            // The slot may hold an edge of the previous round, so its twin and flags are reset
            // too.
            e = EDGE_REC{};
            e.X1 = s.x1;
            e.Y1 = s.y1;
            e.X2 = s.x2;
            e.Y2 = s.y2;
            OrderEnds(e);
            e.LineX1 = e.X1;
            e.LineY1 = e.Y1;
            e.LineX2 = e.X2;
            e.LineY2 = e.Y2;
            e.Len = std::hypot(e.X2 - e.X1, e.Y2 - e.Y1);
            e.Nb = static_cast<int16_t>(s.nb);
        }
    }
    return true;
}

} // namespace

bool BuildCells(const JIG_P& p, TCellTable& cells) {
    std::vector<TSite> sites;
    TVoronoi vor;
    return BuildCellsWith(p, cells, sites, vor);
}

// Each corner of a closed polygon ends two sides, so the mean of all side ends is the mean of the
// corners. For a square from 0 to 10 the x sum is 40 over 4 edges, and 40 / 8 gives 5. Without
// edges x and y stay as they were.
bool RelaxationPoint(const CELL_REC& c, double& x, double& y) {
    if (c.EdgeCount == 0) return false;
    double sx = 0, sy = 0;
    for (int32_t k = 0; k < c.EdgeCount; ++k) {
        const EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
        sx += e.X1 + e.X2;
        sy += e.Y1 + e.Y2;
    }
    x = sx / (2.0 * c.EdgeCount);
    y = sy / (2.0 * c.EdgeCount);
    return true;
}

bool RelaxAndBuild(TCutPieces g, TCellTable& cells, TCellBackup& backup) {
    const auto n = static_cast<size_t>(std::max(g.Cur.TileNum, 0));
    cells.assign(n, CELL_REC{});
    for (size_t i = 0; i < n; ++i)
        cells[i].Cell = static_cast<int32_t>(i);
    PlaceSites(g, cells);
    std::vector<TSite> sites;
    TVoronoi vor;
    bool built = BuildCellsWith(g.Cur, cells, sites, vor);
    // Each round ends in a rebuild, so the edges belong to the sites as they now stand. A cell
    // without edges keeps its site.
    for (int round = 0; round < 2 && built; ++round) {
        for (CELL_REC& c : cells) {
            double x = 0, y = 0;
            if (!RelaxationPoint(c, x, y)) continue;
            c.SiteIX = RoundHalfEven(x);
            c.SiteIY = RoundHalfEven(y);
        }
        built = BuildCellsWith(g.Cur, cells, sites, vor);
    }

    backup.cells.assign(n, CELL_BACKUP{});
    backup.edges.clear();
    for (size_t i = 0; i < n; ++i) {
        CELL_REC& c = cells[i];
        c.SiteFX = c.SiteIX;
        c.SiteFY = c.SiteIY;
        CELL_BACKUP& b = backup[i];
        b.SiteFX = c.SiteFX;
        b.SiteFY = c.SiteFY;
        b.EdgeCount = c.EdgeCount;
        b.FirstEdge = static_cast<int32_t>(backup.edges.size());
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            const EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            backup.edges.push_back({e.LineX1, e.LineY1, e.LineX2, e.LineY2, e.Nb});
        }
    }
    return built;
}

// Writes the line as the first point plus t times the step to the second, and keeps the range of t
// that satisfies both the horizontal and the vertical limits. The points come in by value, so the
// results may be written over the variables they were read from.
void EdgeChord(const JIG_P& p, double x1, double y1, double x2, double y2, double& cx1, double& cy1,
               double& cx2, double& cy2) {
    cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double lo = -kInf, hi = kInf;
    auto limit = [&](double start, double step, double low, double high) {
        if (step == 0) return;
        // With limits 10 and 110, start 30 and step 20, t runs from -1 to 4. A negative step gives
        // the two in reverse, hence the swap.
        double t0 = (low - start) / step, t1 = (high - start) / step;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    };
    limit(x1, dx, p.JigsL, p.JigsR);
    limit(y1, dy, p.JigsT, p.JigsB);
    // The line misses the rectangle, so the points stay as copied above.
    if (lo > hi) return;
    auto clampX = [&](double v) { return std::clamp(v, double(p.JigsL), double(p.JigsR)); };
    auto clampY = [&](double v) { return std::clamp(v, double(p.JigsT), double(p.JigsB)); };
    cx1 = clampX(x1 + lo * dx);
    cy1 = clampY(y1 + lo * dy);
    cx2 = clampX(x1 + hi * dx);
    cy2 = clampY(y1 + hi * dy);
}

// The first pass restores and sorts every cell, the second links twins. A twin is stored as cell
// and slot, so no cell may be sorted once linking has begun.
void PrepareEdges(TCutPieces g, TCellTable& cells, const TCellBackup& backup) {
    const JIG_P& p = g.Cur;
    const bool framed = p.BorderStyle == 1;
    for (size_t i = 0; i < cells.size(); ++i) {
        CELL_REC& c = cells[i];
        const CELL_BACKUP& b = backup[i];
        c.SiteFX = b.SiteFX;
        c.SiteFY = b.SiteFY;
        c.SiteIX = RoundHalfEven(b.SiteFX);
        c.SiteIY = RoundHalfEven(b.SiteFY);
        c.EdgeCount = b.EdgeCount;
        const auto saved = backup.Edges(i);
        // Goes over all slots, not only the saved ones, so that edges appended in an earlier
        // attempt are wiped.
        for (size_t k = 0; k < c.Edges.size(); ++k) {
            EDGE_REC& e = c.Edges[k];
            e = EDGE_REC{};
            if (k >= saved.size()) continue;
            const CELL_BACKUP::Edge& s = saved[k];
            e.LineX1 = s.X1;
            e.LineY1 = s.Y1;
            e.LineX2 = s.X2;
            e.LineY2 = s.Y2;
            e.X1 = RoundHalfEven(s.X1);
            e.Y1 = RoundHalfEven(s.Y1);
            e.X2 = RoundHalfEven(s.X2);
            e.Y2 = RoundHalfEven(s.Y2);
            e.Nb = s.Nb;
            e.Live = 1;
            if (HasFigures(p.ShapeStyle))
                EdgeChord(p, s.X1, s.Y1, s.X2, s.Y2, e.LineX1, e.LineY1, e.LineX2, e.LineY2);
            e.Len = std::hypot(e.X2 - e.X1, e.Y2 - e.Y1);
        }
        // Longest first; equal lengths keep no particular order.
        for (int32_t j = 0; j + 1 < c.EdgeCount; ++j)
            for (int32_t k = j + 1; k < c.EdgeCount; ++k)
                if (c.Edges[static_cast<size_t>(j)].Len < c.Edges[static_cast<size_t>(k)].Len)
                    std::swap(c.Edges[static_cast<size_t>(j)], c.Edges[static_cast<size_t>(k)]);

        JIG_ITEM& piece = g.aJigs[i];
        piece.SiteX = c.SiteIX;
        piece.SiteY = c.SiteIY;
        piece.Near.fill(-1);
        double left = 0, top = 0, right = 0, bottom = 0;
        int32_t counted = 0;
        for (; counted < c.EdgeCount; ++counted) {
            const EDGE_REC& e = c.Edges[static_cast<size_t>(counted)];
            // The edges are sorted by length, so the first short one ends the count; such sides
            // enter neither the box nor the neighbour list.
            if (e.Len <= 1) break;
            if (counted == 0) {
                // Rounding can bring two different heights to the same pixel row with X1 still
                // above X2, so X needs min and max; Y1 <= Y2 survives rounding.
                left = std::min(e.X1, e.X2);
                right = std::max(e.X1, e.X2);
                top = e.Y1;
                bottom = e.Y2;
            } else {
                left = std::min({left, e.X1, e.X2});
                right = std::max({right, e.X1, e.X2});
                top = std::min(top, e.Y1);
                bottom = std::max(bottom, e.Y2);
            }
            if (counted < NEAR_SLOTS)
                piece.Near[static_cast<size_t>(counted)] =
                    static_cast<int16_t>(e.Nb == -1 && framed ? p.TotalTileNum : e.Nb);
        }
        // Both end pixels count: 20 to 59 is 40 wide. Without a counted edge the box stays as it
        // was.
        if (counted > 0) {
            piece.BoxX = static_cast<int32_t>(left);
            piece.BoxY = static_cast<int32_t>(top);
            piece.BoxW = static_cast<int32_t>(right - left) + 1;
            piece.BoxH = static_cast<int32_t>(bottom - top) + 1;
        }
    }

    for (size_t i = 0; i < cells.size(); ++i) {
        CELL_REC& c = cells[i];
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            // Both records are linked in one go, so the later visit from the other cell finds its
            // twin set and moves on.
            if (e.Twin.IsSet() || e.Nb < 0) continue;
            CELL_REC& other = cells[static_cast<size_t>(e.Nb)];
            for (int32_t m = 0; m < other.EdgeCount; ++m) {
                EDGE_REC& t = other.Edges[static_cast<size_t>(m)];
                if (t.Nb != static_cast<int32_t>(i)) continue;
                e.Twin = {e.Nb, m};
                t.Twin = {static_cast<int32_t>(i), k};
                break;
            }
        }
    }
}

} // namespace quorl
