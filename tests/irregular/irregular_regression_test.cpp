// Irregular cuts that once broke the cut checks: pieces with the same key brought together by
// relaxed cells, and neighbour lists that named a neighbour on one side only.
#include "cut/cut_checks.h"
#include "cut/levels.h"
#include "figures/figure_fixtures.h"
#include "irregular/irregular_cut_internal.h"
#include "irregular/piece_keys.h"
#include "irregular/settle_pieces.h"
#include "raster/compositing.h"
#include "start/cut_game.h"
#include "support/recording_ui.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace quorl;

namespace {

struct TSeedCase {
    int32_t w, h, level;
    uint8_t style, border;
    uint32_t seed;
    bool repainted; // the clash shows only once painted: the cut is painted again
    const char* what;
};

// Pieces whose key is not the grid's.
int32_t Rekeyed(const TGameState& g) {
    int32_t n = 0;
    for (int32_t i = 0; i < g.params.Cur.TileNum; ++i)
        n += g.table.aJigs[static_cast<size_t>(i)].MaskId !=
             CellMaskId(i / g.params.Cur.TilePX, i % g.params.Cur.TilePX);
    return n;
}

// Every piece's seed point carries its own key.
::testing::AssertionResult SitesOnTheirKeys(const TGameState& g) {
    for (int32_t i = 0; i < g.params.Cur.TileNum; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (g.draw.CutPic.GetPixel(j.SiteX, j.SiteY) != CutColor(j.MaskId))
            return ::testing::AssertionFailure() << "piece " << i << " site not on its key";
    }
    return ::testing::AssertionSuccess();
}

// The smallest piece's pixel count.
int64_t SmallestPiece(const TGameState& g) {
    std::vector<int64_t> area(static_cast<size_t>(g.params.Cur.TotalTileNum), 0);
    for (const int32_t o : test::PixelOwners(g))
        if (o >= 0) ++area[static_cast<size_t>(o)];
    return *std::min_element(area.begin(), area.begin() + g.params.Cur.TileNum);
}

// A picture of w x h without a frame, its pieces' keys, boxes and seeds set by the caller.
struct TPieceFixture {
    TGameState g;
    TCutJob cx{g, nullptr, {}, {}};
    TPieceFixture(int32_t w, int32_t h, int32_t pieces) {
        JIG_P& p = g.params.Cur;
        p.ImageW = w;
        p.ImageH = h;
        p.TileNum = p.TotalTileNum = pieces;
        SetJigsRect(p);
        g.AllocJigs(pieces + 1);
        NewWorkSurface(cx);
    }
    // Piece i as the rectangle x, y, w, h in its key, its seed inside.
    void Piece(int32_t i, uint8_t key, int32_t x, int32_t y, int32_t w, int32_t h) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        j.MaskId = key;
        j.BoxX = x, j.BoxY = y, j.BoxW = w, j.BoxH = h;
        j.SiteX = x + w / 2, j.SiteY = y + h / 2;
        j.Near.fill(-1);
        FillBox(cx.work, x, y, w, h, CutColor(key));
    }
};

} // namespace

TEST(IrregularRegression, SeedsThatBroughtKeysTogetherOrListedNeighboursOneWay) {
    const TSeedCase cases[] = {
        {300, 200, 2, 0, 0, 1010, true, "same-key cells became Voronoi neighbours"},
        {300, 200, 2, 2, 1, 1010, true, "the same, framed, style 2"},
        {300, 200, 13, 1, 1, 1283, true, "same-key neighbours at the largest pieces"},
        {640, 480, 0, 0, 0, 142542, true, "same-key neighbours; a piece left without pixels"},
        {640, 480, 0, 0, 0, 1006, true, "two same-key lines meeting across a 1-pixel edge"},
        {517, 389, 5, 3, 1, 1010, true, "same-key neighbours around a figure"},
        {640, 480, 0, 0, 1, 1287, false, "a tab's pixels inside a same-key box"},
        {300, 200, 0, 0, 0, 1178, false, "a tenth long edge: the neighbour listed one way"},
        {640, 480, 2, 3, 0, 1012, false, "the same with a slot freed by settling"},
        {1024, 768, 5, 3, 1, 79190, false, "a tenth long edge, framed figure cut"},
        {1024, 768, 0, 3, 0, 2055, false, "no attempt with figures could fill every piece"},
    };
    for (const TSeedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " level " +
                     std::to_string(c.level) + " style " + std::to_string(c.style) + " frame " +
                     std::to_string(c.border) + " seed " + std::to_string(c.seed) + ": " + c.what);
        TGameState g;
        g.params.Cur = JIG_P{};
        ASSERT_TRUE(SetUpCutRecord(g.params.Cur, c.w, c.h, {c.level, c.style, c.border, 0}));
        g.table.Rng.Seed(c.seed);
        g.AllocJigs(g.params.Cur.TotalTileNum + 1);
        TCutJob cx{g, nullptr, {}, {}};
        TIrregularCutter cutter(cx, test::ShippedFigures());
        cutter.Run();
        PublishCut(cx, g.draw);
        EXPECT_TRUE(test::CheckCut(g));
        EXPECT_TRUE(SitesOnTheirKeys(g));
        // Not a scrap left of a piece whose pixels another one took.
        EXPECT_GE(SmallestPiece(g), g.params.Cur.TileS);
        EXPECT_TRUE(cx.messages.empty());
        EXPECT_EQ(cutter.repaints, c.repainted ? 1 : 0);
        if (c.repainted) {
            EXPECT_EQ(Rekeyed(g), 1);
        }
    }
}

// A repeated painting is drawn again from the first one's lines, tabs and fills: the cut, the
// pieces and the random numbers left over must be those of painting it anew.
TEST(IrregularRegression, RedrawnRepaintIsPaintingAnew) {
    struct TCase {
        int32_t w, h, level;
        uint8_t style, border;
        uint32_t seed;
    };
    const TCase cases[] = {
        {300, 200, 2, 0, 0, 1010}, {300, 200, 2, 2, 1, 1010},   {300, 200, 13, 1, 1, 1283},
        {640, 480, 0, 0, 0, 1006}, {640, 480, 0, 0, 0, 142542},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " level " +
                     std::to_string(c.level) + " style " + std::to_string(c.style) + " frame " +
                     std::to_string(c.border) + " seed " + std::to_string(c.seed));
        struct TCut {
            TGameState g;
            int32_t repaints = 0;
            std::vector<TCutMessage> messages;
        };
        const auto cut = [&](bool redraw) {
            auto out = std::make_unique<TCut>();
            TGameState& g = out->g;
            g.params.Cur = JIG_P{};
            EXPECT_TRUE(SetUpCutRecord(g.params.Cur, c.w, c.h, {c.level, c.style, c.border, 0}));
            g.table.Rng.Seed(c.seed);
            g.AllocJigs(g.params.Cur.TotalTileNum + 1);
            TCutJob cx{g, nullptr, {}, {}};
            TIrregularCutter cutter(cx);
            cutter.redrawRepaints = redraw;
            cutter.Run();
            PublishCut(cx, g.draw);
            out->repaints = cutter.repaints;
            out->messages = cx.messages;
            return out;
        };
        const auto redrawn = cut(true), anew = cut(false);
        EXPECT_GT(anew->repaints, 0);
        EXPECT_EQ(redrawn->repaints, anew->repaints);
        const TMyBitmap &a = redrawn->g.draw.CutPic, &b = anew->g.draw.CutPic;
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        int64_t differing = 0;
        for (int32_t y = 0; y < a.Height(); ++y)
            differing += !std::equal(a.RowPtr(y), a.RowPtr(y) + 3 * a.Width(), b.RowPtr(y));
        EXPECT_EQ(differing, 0) << "rows differ";
        EXPECT_EQ(redrawn->g.table.aJigs, anew->g.table.aJigs);
        EXPECT_EQ(redrawn->g.table.Rng.State(), anew->g.table.Rng.State());
        EXPECT_EQ(redrawn->g.params.Cur.TotalTileNum, anew->g.params.Cur.TotalTileNum);
        EXPECT_EQ(redrawn->messages.size(), anew->messages.size());
    }
}

TEST(SettlePieces, NeighbourListsAgree) {
    // Piece 0 is a bar over ten columns 1..10, each touching it and the columns beside it.
    TPieceFixture f(30, 12, 11);
    f.Piece(0, 25, 0, 0, 30, 4);
    for (int16_t k = 1; k <= 10; ++k) {
        f.Piece(k, k % 2 ? 150 : 75, 3 * (k - 1), 4, 3, 8);
        auto& near = f.g.table.aJigs[static_cast<size_t>(k)].Near;
        near[0] = 0;
        if (k > 1) near[1] = static_cast<int16_t>(k - 1);
        if (k < 10) near[2] = static_cast<int16_t>(k + 1);
    }
    // The bar's slots are full with columns 1..9; column 2 forgets column 1.
    f.g.table.aJigs[0].Near = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    f.g.table.aJigs[2].Near[1] = -1;

    EXPECT_TRUE(SettlePieces(f.cx, 11).empty());
    const auto& bar = f.g.table.aJigs[0].Near;
    EXPECT_EQ(std::count(bar.begin(), bar.end(), 10), 0);
    // Column 10 cannot be listed back by the full bar: it drops the bar.
    EXPECT_EQ(f.g.table.aJigs[10].Near[0], -1);
    EXPECT_EQ(f.g.table.aJigs[10].Near[1], 9);
    // Column 2 has room: column 1 goes into its first free slot.
    EXPECT_EQ(f.g.table.aJigs[2].Near[1], 1);
    EXPECT_EQ(f.g.table.aJigs[2].Near[2], 3);
}

TEST(SettlePieces, ReportsAPieceWhosePixelsRanIntoAnEarlierOnesWithTheSameKey) {
    // Pieces 0 and 2 share key 25; a line of 25 across piece 1 joins them into one region.
    TPieceFixture f(12, 8, 3);
    f.Piece(0, 25, 0, 0, 4, 8);
    f.Piece(1, 150, 4, 0, 4, 8);
    f.Piece(2, 25, 8, 0, 4, 8);
    FillBox(f.cx.work, 4, 6, 4, 1, CutColor(25));
    EXPECT_EQ(SettlePieces(f.cx, 3), std::vector<int32_t>{2});
}

TEST(SeparateKeys, RecoloursALaterPieceInAnotherBoxButNotOneRunIntoIt) {
    // Strips 0 | 1 | 2 with keys 25, 150, 25; piece 0's box reaches over a pixel of piece 2
    // that juts into strip 1.
    TPieceFixture apart(12, 8, 3);
    apart.Piece(0, 25, 0, 0, 4, 8);
    apart.Piece(1, 150, 4, 0, 4, 8);
    apart.Piece(2, 25, 8, 0, 4, 8);
    apart.cx.work.SetPixel(7, 3, CutColor(25));
    apart.g.table.aJigs[2].BoxX = 7;
    apart.g.table.aJigs[2].BoxW = 5;
    apart.g.table.aJigs[0].BoxW = 8;
    EXPECT_TRUE(SeparateKeys(apart.cx, 3).empty());
    EXPECT_EQ(apart.g.table.aJigs[2].MaskId, 50); // the first key no overlapping box has
    EXPECT_EQ(apart.cx.work.GetPixel(7, 3), CutColor(50));
    EXPECT_EQ(apart.cx.work.GetPixel(11, 7), CutColor(50));
    EXPECT_EQ(apart.cx.work.GetPixel(3, 3), CutColor(25));

    // The same strips joined by a line of 25 across strip 1, piece 0 settled over both: no
    // recolouring can part them.
    TPieceFixture joined(12, 8, 3);
    joined.Piece(0, 25, 0, 0, 4, 8);
    joined.Piece(1, 150, 4, 0, 4, 8);
    joined.Piece(2, 25, 8, 0, 4, 8);
    FillBox(joined.cx.work, 4, 6, 4, 1, CutColor(25));
    joined.g.table.aJigs[0].BoxW = 12;
    EXPECT_EQ(SeparateKeys(joined.cx, 3), std::vector<int32_t>{2});
    EXPECT_EQ(joined.g.table.aJigs[2].MaskId, 25);
    EXPECT_EQ(joined.cx.work.GetPixel(10, 3), CutColor(25));
}
