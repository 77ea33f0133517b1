// Laying out the loose pieces of a window at the start of a game.
#include "start/game_start.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace quorl {
namespace {

// n separate pieces in window 0 on a table of w x h (the play area the same size).
TGameState Loose(int32_t n, int32_t w, int32_t h, int32_t tabS = 10, int32_t tileS = 40) {
    TGameState g;
    g.params.Cur.TotalTileNum = n;
    g.params.Cur.TabS = tabS;
    g.params.Cur.TileS = tileS;
    g.table.FieldW = g.table.TableW = w;
    g.table.FieldH = g.table.TableH = h;
    g.AllocJigs(n + 1);
    for (int32_t i = 0; i < n; ++i) {
        g.table.aJigs[static_cast<size_t>(i)].Group = i;
        g.table.aJigs[static_cast<size_t>(i)].X = -1;
        g.table.aJigs[static_cast<size_t>(i)].Y = -1;
    }
    return g;
}

std::set<std::pair<int32_t, int32_t>> Places(const TGameState& g, int32_t n) {
    std::set<std::pair<int32_t, int32_t>> s;
    for (int32_t i = 0; i < n; ++i)
        s.insert(
            {g.table.aJigs[static_cast<size_t>(i)].X, g.table.aJigs[static_cast<size_t>(i)].Y});
    return s;
}

TEST(ScatterPieces, SpreadGridGrowsTheSideThatWastesLess) {
    // 10 pieces on 1600 x 900: q = 17, 4 columns and 2 rows are too few; 2 x 5 = 10 beats
    // 4 x 3 = 12, so 5 columns of 2 rows.
    TGameState g = Loose(10, 1600, 900);
    g.table.Rng.Seed(99);
    ScatterPieces(g, 0, true);
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t j = 0; j < 10; ++j)
        expected.insert({(j % 5) * 1580 / 5 + 10, (j / 5) * 880 / 2 + 10});
    EXPECT_EQ(Places(g, 10), expected);

    // The order comes from a swap shuffle of n draws of Random(n).
    TRandom r(99);
    std::vector<int32_t> order(10);
    for (int32_t i = 0; i < 10; ++i)
        order[static_cast<size_t>(i)] = i;
    for (int32_t j = 0; j < 10; ++j)
        std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(r.Random(10))]);
    for (int32_t j = 0; j < 10; ++j) {
        const JIG_ITEM& p = g.table.aJigs[static_cast<size_t>(order[static_cast<size_t>(j)])];
        EXPECT_EQ(p.X, (j % 5) * 1580 / 5 + 10);
        EXPECT_EQ(p.Y, (j / 5) * 880 / 2 + 10);
    }
    EXPECT_EQ(g.table.Rng.State(), r.State());
}

TEST(ScatterPieces, RandomPlacesDrawXThenYPerPieceInIndexOrder) {
    TGameState g = Loose(6, 800, 600, 8, 30);
    g.table.Rng.Seed(5);
    ScatterPieces(g, 0, false);
    TRandom r(5);
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t x = r.Random(800 - 16 - 30 - 16) + 8;
        const int32_t y = r.Random(600 - 16 - 30 - 16) + 8;
        EXPECT_EQ(g.table.aJigs[static_cast<size_t>(i)].X, x) << i;
        EXPECT_EQ(g.table.aJigs[static_cast<size_t>(i)].Y, y) << i;
    }
}

TEST(ScatterPieces, OnlyLoosePiecesOfTheWindowMoveAndNeverTheFrame) {
    TGameState g = Loose(6, 800, 600);
    g.params.Cur.BorderStyle = 1; // piece 5 is the frame
    g.table.aJigs[1].Group = 2;   // 1 and 2 are joined
    g.table.aJigs[3].Win = 2;     // 3 lies in a pocket
    ScatterPieces(g, 0, true);
    for (int32_t i : {1, 2, 3, 5}) {
        EXPECT_EQ(g.table.aJigs[static_cast<size_t>(i)].X, -1) << i;
        EXPECT_EQ(g.table.aJigs[static_cast<size_t>(i)].Y, -1) << i;
    }
    for (int32_t i : {0, 4})
        EXPECT_GE(g.table.aJigs[static_cast<size_t>(i)].X, 10) << i;

    // Nothing to do draws nothing.
    TGameState none = Loose(3, 800, 600);
    for (auto& j : none.table.aJigs)
        j.Win = 1;
    const uint32_t before = none.table.Rng.State();
    ScatterPieces(none, 0, true);
    EXPECT_EQ(none.table.Rng.State(), before);
}

TEST(ScatterPieces, NarrowOrTinyTablesStillPlaceEveryPieceOnIt) {
    // A play area much taller than wide would give no column; a table smaller than a piece an
    // empty random range.
    TGameState tall = Loose(1, 100, 900);
    ScatterPieces(tall, 0, true);
    EXPECT_EQ(tall.table.aJigs[0].X, 10);
    EXPECT_EQ(tall.table.aJigs[0].Y, 10);
    TGameState tiny = Loose(4, 60, 60, 10, 40);
    ScatterPieces(tiny, 0, false);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(tiny.table.aJigs[static_cast<size_t>(i)].X, 10);
}

} // namespace
} // namespace quorl
