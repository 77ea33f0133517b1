#include "cut/levels.h"
#include "irregular/irregular_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace quorl;

namespace {

// A game record and laid-out cells for a w x h picture at `level`.
void SetUpGame(TGameState& g, int32_t w, int32_t h, int32_t level, uint8_t shape, uint8_t border,
               uint32_t seed) {
    JIG_P& p = g.params.Cur;
    p = JIG_P{};
    p.ImageW = w;
    p.ImageH = h;
    p.Level = level;
    p.ShapeStyle = shape;
    p.BorderStyle = border;
    TLevelTable t{};
    BuildLevels(t, w, h, shape, border);
    ApplyLevel(t, p, w, h);
    SetJigsRect(p);
    g.AllocJigs(p.TotalTileNum + 1);
    LayoutCells(g);
    g.table.Rng.Seed(seed);
}

// Nine equal 20-pixel cells with their sites at the centres.
void SetUpThreeByThree(TGameState& g, TCellTable& cells) {
    JIG_P& p = g.params.Cur;
    p = JIG_P{};
    p.ImageW = p.ImageH = 61;
    p.TileS = 20;
    p.TilePX = p.TilePY = 3;
    p.TileNum = p.TotalTileNum = 9;
    p.JigsR = p.JigsB = 60;
    g.AllocJigs(10);
    cells.assign(9, CELL_REC{});
    for (int32_t i = 0; i < 9; ++i) {
        cells[static_cast<size_t>(i)].Cell = i;
        cells[static_cast<size_t>(i)].SiteIX = 10 + 20 * (i % 3);
        cells[static_cast<size_t>(i)].SiteIY = 10 + 20 * (i / 3);
    }
}

// Packs the edges of all cells into one list, where each cell keeps its count and the index of its
// first edge. With four edges per cell, cell 2 starts at index 8. The coordinates are copied from
// the cells, so this backup agrees with them exactly.
TCellBackup BackupOf(const TCellTable& cells) {
    TCellBackup b;
    b.cells.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        b[i].SiteFX = cells[i].SiteIX;
        b[i].SiteFY = cells[i].SiteIY;
        b[i].EdgeCount = cells[i].EdgeCount;
        b[i].FirstEdge = static_cast<int32_t>(b.edges.size());
        for (int32_t k = 0; k < cells[i].EdgeCount; ++k) {
            const EDGE_REC& e = cells[i].Edges[static_cast<size_t>(k)];
            b.edges.push_back({e.X1, e.Y1, e.X2, e.Y2, e.Nb});
        }
    }
    return b;
}

} // namespace

TEST(PlaceSites, SitesLieInsideTheirOwnCellsApartFromTheirNeighbours) {
    TGameState g;
    SetUpGame(g, 800, 600, 0, 0, 0, 77);
    ASSERT_EQ(g.params.Cur.TileS, 20);
    ASSERT_EQ(g.params.Cur.TileNum, 40 * 30);
    TCellTable cells(static_cast<size_t>(g.params.Cur.TileNum));
    PlaceSites(g, cells);

    // The first site is the first two draws that lie strictly inside the rectangle.
    TRandom replica(77);
    int32_t x = 0, y = 0;
    do
        x = replica.Random(20);
    while (x <= 0);
    do
        y = replica.Random(20);
    while (y <= 0);
    EXPECT_EQ(cells[0].SiteIX, x);
    EXPECT_EQ(cells[0].SiteIY, y);

    const JIG_P& p = g.params.Cur;
    for (int32_t i = 0; i < p.TileNum; ++i) {
        const CELL_REC& c = cells[static_cast<size_t>(i)];
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        EXPECT_TRUE(p.JigsL < c.SiteIX && c.SiteIX < p.JigsR && p.JigsT < c.SiteIY &&
                    c.SiteIY < p.JigsB)
            << i;
        EXPECT_TRUE(j.CellX <= c.SiteIX && c.SiteIX < j.CellX + j.CellW && j.CellY <= c.SiteIY &&
                    c.SiteIY < j.CellY + j.CellH)
            << i;
        const int32_t row = i / p.TilePX, col = i % p.TilePX;
        for (int32_t dr = -1; dr <= 1; ++dr) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                const int32_t r = row + dr, cc = col + dc;
                if ((dr == 0 && dc == 0) || r < 0 || r >= p.TilePY || cc < 0 || cc >= p.TilePX)
                    continue;
                const CELL_REC& o = cells[static_cast<size_t>(r * p.TilePX + cc)];
                EXPECT_FALSE(std::abs(o.SiteIX - c.SiteIX) <= 2 &&
                             std::abs(o.SiteIY - c.SiteIY) <= 2)
                    << i;
            }
        }
    }
}

TEST(BuildCells, FewerThanTwoSitesCannotStart) {
    TGameState g;
    TCellTable cells(1);
    g.params.Cur.JigsR = g.params.Cur.JigsB = 50;
    cells[0].SiteIX = cells[0].SiteIY = 25;
    EXPECT_FALSE(BuildCells(g.params.Cur, cells));
    EXPECT_EQ(cells[0].EdgeCount, 0);
}

TEST(BuildCells, ThreeByThreeCellsAreTheirRectanglesAndRelaxationKeepsThem) {
    TGameState g;
    TCellTable cells;
    SetUpThreeByThree(g, cells);
    ASSERT_TRUE(BuildCells(g.params.Cur, cells));
    for (const CELL_REC& c : cells) {
        ASSERT_EQ(c.EdgeCount, 4) << c.Cell;
        double x = 0, y = 0;
        ASSERT_TRUE(RelaxationPoint(c, x, y));
        EXPECT_EQ(x, c.SiteIX) << c.Cell;
        EXPECT_EQ(y, c.SiteIY) << c.Cell;
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            const EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            EXPECT_TRUE(e.Y1 < e.Y2 || (e.Y1 == e.Y2 && e.X1 <= e.X2)) << c.Cell;
            EXPECT_EQ(e.Len, 20) << c.Cell;
        }
    }

    PrepareEdges(g, cells, BackupOf(cells));
    // The corner cell: two neighbours and two border edges meeting at the corner.
    const JIG_ITEM& corner = g.table.aJigs[0];
    EXPECT_EQ(corner.BoxX, 0);
    EXPECT_EQ(corner.BoxY, 0);
    EXPECT_EQ(corner.BoxW, 21);
    EXPECT_EQ(corner.BoxH, 21);
    int borderEdges = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const EDGE_REC& e = cells[0].Edges[static_cast<size_t>(k)];
        if (e.Nb != -1) continue;
        ++borderEdges;
        EXPECT_EQ(e.X1, 0);
        EXPECT_EQ(e.Y1, 0);
    }
    EXPECT_EQ(borderEdges, 2);
    // A cell on one side has one border edge; the middle cell has all four neighbours.
    int sideBorder = 0;
    for (int32_t k = 0; k < 4; ++k)
        sideBorder += cells[1].Edges[static_cast<size_t>(k)].Nb == -1;
    EXPECT_EQ(sideBorder, 1);
    std::array<int16_t, NEAR_SLOTS> nearMiddle = g.table.aJigs[4].Near;
    std::sort(nearMiddle.begin(), nearMiddle.begin() + 4);
    EXPECT_EQ(nearMiddle, (std::array<int16_t, NEAR_SLOTS>{1, 3, 5, 7, -1, -1, -1, -1, -1}));
}

TEST(PrepareEdges, SortsEdgesListsNeighboursAndPairsTwins) {
    for (uint8_t border : {0, 1}) {
        TGameState g;
        SetUpGame(g, 640, 480, 4, 0, border, 4242);
        TCellTable cells;
        TCellBackup backup;
        EXPECT_TRUE(RelaxAndBuild(g, cells, backup));
        PrepareEdges(g, cells, backup);
        const JIG_P& p = g.params.Cur;
        for (int32_t i = 0; i < p.TileNum; ++i) {
            const CELL_REC& c = cells[static_cast<size_t>(i)];
            const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
            ASSERT_GE(c.EdgeCount, 3) << i;
            EXPECT_EQ(j.SiteX, c.SiteIX);
            EXPECT_TRUE(j.BoxX <= j.SiteX && j.SiteX < j.BoxX + j.BoxW && j.BoxY <= j.SiteY &&
                        j.SiteY < j.BoxY + j.BoxH)
                << i;
            size_t slot = 0;
            for (int32_t k = 0; k < MAX_CELL_EDGES; ++k) {
                const EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
                EXPECT_EQ(e.Live, k < c.EdgeCount ? 1 : 0);
                if (k >= c.EdgeCount) continue;
                if (k > 0) {
                    EXPECT_GE(c.Edges[static_cast<size_t>(k - 1)].Len, e.Len);
                }
                if (e.Len > 1 && slot < NEAR_SLOTS) {
                    const int32_t expected = e.Nb == -1 && border == 1 ? p.TotalTileNum : e.Nb;
                    EXPECT_EQ(j.Near[slot++], expected) << i;
                }
                // Inside the box, inside the rectangle.
                for (double x : {e.X1, e.X2})
                    EXPECT_TRUE(p.JigsL <= x && x <= p.JigsR) << i;
                if (e.Nb < 0) {
                    EXPECT_FALSE(e.Twin.IsSet());
                    continue;
                }
                ASSERT_TRUE(e.Twin.IsSet()) << i;
                EXPECT_EQ(e.Twin.Cell, e.Nb);
                const EDGE_REC& t =
                    cells[static_cast<size_t>(e.Twin.Cell)].Edges[static_cast<size_t>(e.Twin.Slot)];
                EXPECT_EQ(t.Nb, i);
                EXPECT_EQ(t.Twin, (TEdgeRef{i, k}));
                EXPECT_TRUE(t.X1 == e.X1 && t.Y1 == e.Y1 && t.X2 == e.X2 && t.Y2 == e.Y2) << i;
            }
            for (; slot < NEAR_SLOTS; ++slot)
                EXPECT_EQ(j.Near[slot], -1) << i;
        }
    }
}

TEST(RelaxAndBuild, SameSeedGivesSameCellsAndOtherSeedsDiffer) {
    auto run = [](uint32_t seed) {
        TGameState g;
        SetUpGame(g, 500, 400, 2, 0, 0, seed);
        TCellTable cells;
        TCellBackup backup;
        RelaxAndBuild(g, cells, backup);
        std::vector<double> out;
        for (size_t i = 0; i < backup.size(); ++i) {
            out.push_back(backup[i].SiteFX);
            out.push_back(backup[i].SiteFY);
            for (const auto& e : backup.Edges(i))
                out.insert(out.end(), {e.X1, e.Y1, e.X2, e.Y2, double(e.Nb)});
        }
        return out;
    };
    const auto a = run(9), b = run(9), c = run(10);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}
