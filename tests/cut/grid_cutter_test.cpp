#include "cut/cut_checks.h"
#include "cut/grid_cutter_internal.h"
#include "cut/levels.h"
#include "cut/shipped_sheet.h"
#include "start/cut_game.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>

using namespace quorl;

namespace {

struct CutCase {
    int32_t w, h, level;
    uint8_t shape, border;
    int32_t seed;
};

std::ostream& operator<<(std::ostream& os, const CutCase& c) {
    return os << c.w << "x" << c.h << " level " << c.level << " shape " << int{c.shape}
              << " border " << int{c.border} << " seed " << c.seed;
}

// Cuts as a game start does; the UI records any failure report.
struct Cut {
    TGameState g;
    test::RecordingUi ui;
    explicit Cut(const CutCase& c) {
        EXPECT_TRUE(SetUpCutRecord(g.params.Cur, c.w, c.h, {c.level, c.shape, c.border, 0}));
        EXPECT_TRUE(CutGame(g, ui, c.seed, test::ShippedSheet()));
    }
};

} // namespace

TEST(CutGrid, CutsPartitionThePicture) {
    const CutCase cases[] = {
        {640, 480, 0, 4, 0, 1},        // the smallest pieces: every side from the sheet
        {641, 479, 0, 6, 1, 7},        // odd sizes, a frame
        {800, 600, 3, 5, 0, 12345},    //
        {1000, 700, 6, 6, 1, -5},      // sides of 49 and more: curves
        {333, 250, 13, 4, 1, 99},      // few big pieces in a frame
        {500, 380, 9, 6, 0, 2026},     //
        {30, 300, 0, 5, 0, 3},         // one column: no vertical sides
        {260, 90, 2, 6, 1, 77},        // one row inside a frame
        {1600, 1200, 0, 6, 1, 424242}, // the largest piece count
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c);
        Cut cut(c);
        EXPECT_TRUE(cut.ui.messages.empty());
        EXPECT_TRUE(test::CheckCut(cut.g, {.tightBoxes = true}));
        EXPECT_EQ(cut.g.params.Cur.GameSeed, c.seed);
        const JIG_P& p = cut.g.params.Cur;
        // Near follows the grid: left, up, right, down; the frame stands in at the border.
        const int16_t none = c.border ? static_cast<int16_t>(p.TotalTileNum - 1) : -1;
        for (int32_t i = 0; i < p.TilePX * p.TilePY; ++i) {
            const auto& nb = cut.g.table.aJigs[static_cast<size_t>(i)].Near;
            const int32_t col = i % p.TilePX, row = i / p.TilePX;
            ASSERT_EQ(nb[0], col > 0 ? i - 1 : none) << i;
            ASSERT_EQ(nb[1], row > 0 ? i - p.TilePX : none) << i;
            ASSERT_EQ(nb[2], col < p.TilePX - 1 ? i + 1 : none) << i;
            ASSERT_EQ(nb[3], row < p.TilePY - 1 ? i + p.TilePX : none) << i;
            for (size_t s = 4; s < 9; ++s)
                ASSERT_EQ(nb[s], -1);
        }
        // With a frame the jigsaw rectangle's corner pixels belong to the corner pieces.
        if (c.border) {
            const TColor first = CutColor(cut.g.table.aJigs[0].MaskId);
            EXPECT_EQ(cut.g.draw.CutPic[0].GetPixel(p.JigsL, p.JigsT), first);
        }
    }
}

TEST(CutGrid, SameSeedSameBytes) {
    const CutCase c{777, 555, 1, 6, 1, 31337};
    Cut a(c), b(c);
    EXPECT_EQ(test::CutBytes(a.g), test::CutBytes(b.g));
    CutCase other = c;
    other.seed = 31338;
    Cut d(other);
    EXPECT_NE(test::CutBytes(a.g), test::CutBytes(d.g));
}

// Fingerprints of fixed cuts. They change only when the cut itself changes (template data,
// tab sheet artwork, drawing or fill rules); such a change breaks every saved game's
// reproducibility and needs a deliberate update here.
TEST(CutGrid, KnownCutsStayTheSame) {
    EXPECT_EQ(test::CutFingerprint(Cut({640, 480, 0, 6, 0, 1}).g), 1724138159728932385u);
    EXPECT_EQ(test::CutFingerprint(Cut({1000, 700, 8, 6, 1, 2}).g), 11616879207056645843u);
}

// The checks themselves must catch broken cuts, since every cutter leans on them.
TEST(CutChecks, CatchBrokenCuts) {
    const CutCase c{300, 220, 2, 6, 1, 8};
    auto broken = [&](auto&& breakIt) {
        Cut cut(c);
        EXPECT_TRUE(test::CheckCut(cut.g, {.tightBoxes = true}));
        breakIt(cut.g);
        return !test::CheckCut(cut.g, {.tightBoxes = true});
    };
    const JIG_ITEM probe = Cut(c).g.table.aJigs[5];
    const int32_t cx = probe.SiteX, cy = probe.SiteY;
    EXPECT_TRUE(broken([&](TGameState& g) { g.draw.CutPic[0].SetPixel(cx, cy, 0xFFFFFF); }));
    // A stray pixel of a far piece's key: nobody owns it, or it splits that piece.
    EXPECT_TRUE(broken([&](TGameState& g) {
        g.draw.CutPic[0].SetPixel(cx, cy, CutColor(g.table.aJigs[20].MaskId));
    }));
    EXPECT_TRUE(broken([&](TGameState& g) { g.table.aJigs[5].BoxW += 1; }));
    EXPECT_TRUE(broken([&](TGameState& g) { g.table.aJigs[5].Near[4] = 30; }));
    EXPECT_TRUE(broken([&](TGameState& g) {
        g.draw.CutPic[0].SetPixel(2, 2, CutColor(g.table.aJigs[0].MaskId));
    }));
    EXPECT_TRUE(broken(
        [&](TGameState& g) { g.draw.CutPic[0].SetPixel(g.params.Cur.ImageW + 1, 3, CUT_WHITE); }));
}

TEST(CutGrid, RandomDrawsForAFourByThreeGrid) {
    TGameState g;
    JIG_P& p = g.params.Cur;
    p.ImageW = 120;
    p.ImageH = 90;
    p.TileS = 30;
    p.MaskS = 40;
    p.TabS = 5;
    p.TilePX = 4;
    p.TilePY = 3;
    p.TileNum = p.TotalTileNum = 12;
    p.ShapeStyle = 4;
    g.AllocJigs(13);
    g.table.Rng.Seed(99);
    TCutJob cx{g, &test::ShippedSheet(), {}, {}};
    CutGrid(cx);
    PublishCut(cx, g.draw);
    // 9 right and 8 bottom side choices, then two draws for each of the 17 sides.
    TRandom expected(99);
    for (int i = 0; i < 17 + 34; ++i)
        expected.Random(2);
    EXPECT_EQ(g.table.Rng.State(), expected.State());
    EXPECT_TRUE(test::CheckCut(g, {.tightBoxes = true}));
}

TEST(GridSide, SheetUpTo48PixelsCurvesBeyond) {
    TGameState g;
    g.params.Cur.ImageW = g.params.Cur.ImageH = 200;
    g.params.Cur.TabS = 11;
    g.params.Cur.ShapeStyle = 6;
    TCutJob cx{g, &test::ShippedSheet(), {}, {}};
    NewWorkSurface(cx);
    const TGridSetup setup = PrepareGrid(cx);
    EXPECT_TRUE(GridSide(cx, setup, {100, 10}, {100, 57}, 1, CutColor(25)));
    EXPECT_FALSE(GridSide(cx, setup, {150, 10}, {150, 58}, 1, CutColor(25)));
    EXPECT_TRUE(GridSide(cx, setup, {10, 120}, {57, 120}, 0, CutColor(25)));
    // The copied outline lands on the side's end points.
    EXPECT_EQ(cx.work.GetPixel(100, 10), CutColor(25));
    EXPECT_EQ(cx.work.GetPixel(100, 57), CutColor(25));
    EXPECT_EQ(cx.work.GetPixel(10, 120), CutColor(25));
    EXPECT_EQ(cx.work.GetPixel(57, 120), CutColor(25));
}

TEST(CutGame, RefusesWhatItCannotCut) {
    TGameState g;
    test::RecordingUi ui;
    ASSERT_TRUE(SetUpCutRecord(g.params.Cur, 400, 300, {0, 7, 0, 0}));
    EXPECT_EQ(CutGame(g, ui, 5, test::ShippedSheet()).message, "the shape style has no cutter");
    g.params.Cur.ShapeStyle = 4;
    EXPECT_EQ(CutGame(g, ui, 5, TTabSheet{}).message, "the tab sheet is not loaded");
    EXPECT_TRUE(g.table.aJigs.empty());
    EXPECT_EQ(g.params.Cur.GameSeed, 0);
    // Without a seed the game takes the generator's current state as its seed.
    g.table.Rng.Seed(4711);
    EXPECT_TRUE(CutGame(g, ui, std::nullopt, test::ShippedSheet()));
    EXPECT_EQ(g.params.Cur.GameSeed, 4711);
}

// The pieces' start after a cut, as the game start and quorl-tool run it.
TEST(SetUpCutPieces, TurnsThePiecesAsAskedOrFromTheGenerator) {
    struct Start {
        TGameState g;
        test::RecordingUi ui;
        int32_t step = 0;
        Start(uint8_t rotate, std::optional<uint8_t> turn) {
            EXPECT_TRUE(SetUpCutRecord(g.params.Cur, 400, 300, {9, 4, 1, rotate}));
            EXPECT_TRUE(CutGame(g, ui, 31, test::ShippedSheet()));
            EXPECT_TRUE(g.draw.Picture[0].Create24(400, 300));
            SetUpCutPieces(g, ui, step, turn);
        }
    };
    Start random(1, std::nullopt), again(1, std::nullopt), fixed(1, uint8_t{3}), flat(0, {});
    EXPECT_EQ(random.step, 6);
    EXPECT_EQ(flat.step, 0);
    EXPECT_EQ(random.g.draw.CutPic[3].Width(), random.g.draw.CutPic[0].Height());
    EXPECT_EQ(flat.g.draw.CutPic[1].Width(), 0);
    std::set<int> turns;
    for (int32_t i = 0; i < random.g.params.Cur.TotalTileNum; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<size_t>(i);
        const JIG_ITEM& j = random.g.table.aJigs[k];
        EXPECT_EQ(j.Group, i);
        EXPECT_EQ(j.Win, 0);
        EXPECT_EQ(j.Rot, again.g.table.aJigs[k].Rot); // the seed decides
        turns.insert(j.Rot);
        EXPECT_EQ(fixed.g.table.aJigs[k].Rot, 3);
        EXPECT_EQ(flat.g.table.aJigs[k].Rot, 0);
        // Geometry follows the turn: a quarter turn swaps the box's sides.
        EXPECT_EQ((j.Rot & 1) != 0 ? j.RotW : j.RotH, j.BoxH);
    }
    EXPECT_EQ(turns.size(), 4u);
}
