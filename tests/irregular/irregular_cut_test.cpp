/*
 * Runs the irregular jigsaw cutter on whole pictures and then tests its steps one at a time. The
 * whole-cut tests set up a game state, let the cutter work in a TCutJob, publish the result to the
 * game's draw state and check the picture against the piece records. Two tests drive
 * TIrregularCutter directly to read or change its cells between steps. The rest use small surfaces
 * or hand-made edges to pin down tab choice, tab drawing, clearance and the settling of stray
 * pixels.
 */
#include "cut/cut_checks.h"
#include "cut/levels.h"
#include "irregular/irregular_cut_internal.h"
#include "irregular/settle_pieces.h"
#include "raster/compositing.h"
#include "start/cut_game.h"
#include "support/recording_ui.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace quorl;

namespace {

// The cases below are brace lists, so the field order is part of their meaning: size, level,
// style, border, then random seed.
struct TCutCase {
    int32_t w, h, level;
    uint8_t style, border;
    uint32_t seed;
};

std::string Describe(const TCutCase& c) {
    return std::to_string(c.w) + "x" + std::to_string(c.h) + " level " + std::to_string(c.level) +
           " style " + std::to_string(c.style) + " border " + std::to_string(c.border) + " seed " +
           std::to_string(c.seed);
}

// ASSERT_TRUE returns from this function only. If the record can't be set up, the test is marked
// failed but the caller still goes on.
void SetUpCut(TGameState& g, const TCutCase& c) {
    g.params.Cur = JIG_P{};
    ASSERT_TRUE(SetUpCutRecord(g.params.Cur, c.w, c.h, {c.level, c.style, c.border, 0}));
    g.params.Cur.GameSeed = static_cast<int32_t>(c.seed);
    // The generator must be seeded before the cutter runs; this is what makes two cuts of the same
    // case comparable byte for byte.
    g.table.Rng.Seed(c.seed);
    g.AllocJigs(g.params.Cur.TotalTileNum + 1);
}

// The cut as CutGame makes it: the cutter's messages are shown once it is done.
void Cut(TGameState& g, IPlayerUi& ui, const TCutCase& c) {
    // The work surface lives in cx, so g.draw holds the new cut only after PublishCut; the checks
    // that read CutPic depend on that call.
    SetUpCut(g, c);
    TCutJob cx{g, nullptr, {}, {}};
    CutIrregular(cx);
    ShowCutMessages(ui, cx.messages);
    PublishCut(cx, g.draw);
}

// Every piece's seed point carries its own key.
::testing::AssertionResult SitesInsidePieces(const TGameState& g) {
    const JIG_P& p = g.params.Cur;
    // Counts the grid cells only. TotalTileNum can be larger, as a framed cut has one more piece,
    // and that extra record is not examined here.
    const int32_t pieces = p.TilePX * p.TilePY;
    for (int32_t i = 0; i < pieces; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (g.draw.CutPic[0].GetPixel(j.SiteX, j.SiteY) != CutColor(j.MaskId))
            return ::testing::AssertionFailure() << "piece " << i << " site (" << j.SiteX << ", "
                                                 << j.SiteY << ") not in the piece";
        // The cuts in these tests are made without figure assets, so no piece may be marked as
        // one, not even in style 3.
        if (j.IsFigure != 0) return ::testing::AssertionFailure() << "piece " << i << " figure";
    }
    return ::testing::AssertionSuccess();
}

// A white 300 x 200 surface with a jigsaw rectangle inside a 20-pixel frame, TileS 60.
struct TSurfaceFixture {
    JIG_P p;
    TMyBitmap work;
    // A constructor can't use ASSERT_TRUE, which returns from the enclosing function, so a failed
    // Create24 is only recorded by EXPECT_TRUE.
    TSurfaceFixture() {
        p.ImageW = 300;
        p.ImageH = 200;
        p.TileS = 60;
        p.BorderStyle = 1;
        // The rectangle is derived from the fields of p, so they have to be filled in first.
        SetJigsRect(p);
        EXPECT_TRUE(work.Create24(p.ImageW + CUT_MARGIN, p.ImageH + CUT_MARGIN));
        // Only the picture area is made white; the extra CUT_MARGIN columns and rows stay as
        // Create24 left them.
        FillBox(work, 0, 0, p.ImageW, p.ImageH, 0xFFFFFF);
    }
    // Topmost row with a pixel of colour c between columns x0 and x1.
    int32_t TopRow(TColor c, int32_t x0, int32_t x1) const {
        // Rows are scanned downwards, so the first hit is the topmost. Both x0 and x1 are
        // included, and -1 means the colour is absent.
        for (int32_t y = 0; y < p.ImageH; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                if (work.GetPixel(x, y) == c) return y;
        return -1;
    }
};

} // namespace

TEST(CutIrregular, CutsArePartitionsOfConnectedPiecesAndReproduce) {
    // Each of the styles 0 to 3 appears both with and without a frame, over several sizes and
    // levels.
    const TCutCase cases[] = {
        {300, 200, 0, 0, 0, 1},  {300, 200, 0, 1, 1, 2},   {300, 200, 0, 2, 0, 3},
        {300, 200, 0, 3, 1, 4},  {640, 480, 6, 0, 1, 5},   {640, 480, 6, 1, 0, 6},
        {640, 480, 6, 2, 1, 7},  {640, 480, 6, 3, 0, 8},   {517, 389, 3, 2, 0, 9},
        {517, 389, 3, 0, 1, 10}, {1024, 300, 9, 1, 1, 11}, {333, 777, 12, 2, 1, 12},
    };
    for (const TCutCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        TGameState g;
        test::RecordingUi ui;
        Cut(g, ui, c);
        EXPECT_TRUE(test::CheckCut(g));
        EXPECT_TRUE(SitesInsidePieces(g));
        EXPECT_TRUE(ui.messages.empty());

        // A fresh state, so that equal bytes can come only from the case and its seed and not from
        // anything the first cut left behind.
        TGameState again;
        test::RecordingUi ui2;
        Cut(again, ui2, c);
        EXPECT_EQ(test::CutBytes(g), test::CutBytes(again));
    }
}

TEST(CutIrregular, LevelZeroOfALargePicture) {
    TGameState g;
    test::RecordingUi ui;
    Cut(g, ui, {1600, 1200, 0, 0, 0, 20240601});
    // Guards the test's purpose: the checks that follow should run on thousands of pieces.
    EXPECT_GT(g.params.Cur.TotalTileNum, 3800);
    EXPECT_TRUE(test::CheckCut(g));
    EXPECT_TRUE(SitesInsidePieces(g));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(CutIrregular, ThroughTheGamesCuttingStep) {
    TGameState g;
    test::RecordingUi ui;
    g.params.Cur = JIG_P{};
    ASSERT_TRUE(SetUpCutRecord(g.params.Cur, 400, 300, {4, 2, 1, 0}));
    // Seeding and piece allocation are left to CutGame here. The direct cut below does them
    // through SetUpCut, and both must give the same fingerprint.
    ASSERT_TRUE(CutGame(g, ui, 31337, TCutAssets{}));
    EXPECT_EQ(g.params.Cur.GameSeed, 31337);
    EXPECT_TRUE(test::CheckCut(g));

    TGameState direct;
    test::RecordingUi ui2;
    Cut(direct, ui2, {400, 300, 4, 2, 1, 31337});
    EXPECT_EQ(test::CutFingerprint(g), test::CutFingerprint(direct));
}

TEST(CutIrregular, SingleCellIsTheWholeRectangleAfterTheMessage) {
    TGameState g;
    test::RecordingUi ui;
    ASSERT_TRUE(SetUpCutRecord(g.params.Cur, 60, 60, {0, 1, 1, 0}));
    ASSERT_TRUE(CutGame(g, ui, 3, TCutAssets{}));
    ASSERT_EQ(g.params.Cur.TileNum, 1);
    // Has to be an ASSERT: messages[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Finding first edge failed!");
    EXPECT_TRUE(test::CheckCut(g));
}

TEST(CutIrregular, StyleOneKnobsFollowTheEdgeDirection) {
    TGameState g;
    SetUpCut(g, {640, 480, 5, 1, 0, 99});
    TCutJob cx{g, nullptr, {}, {}};
    TIrregularCutter cutter(cx);
    cutter.Run();
    PublishCut(cx, g.draw);
    int checked = 0;
    for (const CELL_REC& c : cutter.cells) {
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            const EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            // Leaves out border edges, which have no neighbour, edges of 3 pixels or less, and the
            // second copy of a shared edge, which both cells hold: it is checked from the
            // lower-numbered cell.
            if (e.Nb < 0 || c.Cell > e.Nb || e.Len <= 3) continue;
            // An edge from (10, 10) to (20, 40) spans 30 rows and 10 columns, so it is steep and
            // expects side 1. Equal spans count as flat and expect side 0.
            const bool steep = std::abs(e.Y1 - e.Y2) > std::abs(e.X1 - e.X2);
            EXPECT_EQ(e.Side, steep ? 1 : 0) << c.Cell;
            ++checked;
        }
    }
    // Without this the loop could skip every edge and the test would still pass.
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(test::CheckCut(g));
}

TEST(CutIrregular, UnfillablePieceIsReportedAndTheCutStillCompleted) {
    TGameState g;
    test::RecordingUi ui;
    SetUpCut(g, {300, 200, 2, 0, 1, 5});
    TCutJob cx{g, nullptr, {}, {}};
    TIrregularCutter cutter(cx);
    cutter.Start();
    // The last piece's seed on the frame line, with no edges to find another seed from; its
    // neighbours, all of lower index, still draw its outline.
    const int32_t last = g.params.Cur.TileNum - 1;
    // Changed between Start and Paint, because Paint has to meet the spoilt seed.
    cutter.backup[static_cast<size_t>(last)].SiteFX = g.params.Cur.JigsL - 1;
    cutter.backup[static_cast<size_t>(last)].SiteFY = g.params.Cur.JigsT - 1;
    cutter.backup[static_cast<size_t>(last)].EdgeCount = 0;
    EXPECT_FALSE(cutter.Paint());
    // Finish is called although Paint failed: the cut must still be completed and publishable.
    cutter.Finish();
    PublishCut(cx, g.draw);
    // The cutter tells nobody itself: the messages are its caller's to show.
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(cx.messages.size(), 2u);
    // The frame is 20 pixels wide, so JigsL - 1 and JigsT - 1 are both 19, the cell position in
    // the text. The first message is a ready string, the second a key for a translated text.
    EXPECT_EQ(std::get<std::string>(cx.messages[0]),
              "PaintError: Ind = " + std::to_string(last) + ", CellX = 19, CellY = 19");
    EXPECT_EQ(std::get<TUiText>(cx.messages[1]).key, "MS_PaintError");
    EXPECT_EQ(g.draw.CutPic[0].Width(), 305);
    // The frame counts as one piece on top of the grid's.
    EXPECT_EQ(g.params.Cur.TotalTileNum, g.params.Cur.TileNum + 1);
}

TEST(TabCandidates, StyleZeroChoosesByEdgeLength) {
    JIG_P p;
    p.TileS = 60;
    // Puts the right and bottom sides far away, so that the edges below can touch only the left or
    // top side.
    p.JigsR = p.JigsB = 999;
    struct Case {
        double len;
        int32_t t;
    };
    // With TileS 60 the choice changes from 11 to 0 somewhere between lengths 25 and 50, and from
    // 0 to 1 between 72 and 80.
    for (Case c : {Case{25, 11}, Case{50, 0}, Case{72, 0}, Case{80, 1}}) {
        EDGE_REC e;
        e.X1 = e.X2 = 100;
        e.Y1 = 100;
        e.Y2 = 100 + c.len;
        e.Len = c.len;
        const TTabCandidates cand = TabCandidates(p, 0, e);
        ASSERT_EQ(cand.count, 1);
        EXPECT_EQ(cand.t[0], c.t) << c.len;
    }
    // Style 1: an edge on the left side of the rectangle gets the S-wave 4, one on the top 5.
    EDGE_REC left;
    left.X1 = 0, left.Y1 = 40, left.X2 = 30, left.Y2 = 45, left.Len = 30;
    EXPECT_EQ(TabCandidates(p, 1, left).t[0], 4);
    EDGE_REC top;
    top.X1 = 40, top.Y1 = 0, top.X2 = 45, top.Y2 = 30, top.Len = 30;
    EXPECT_EQ(TabCandidates(p, 1, top).t[0], 5);
    EXPECT_EQ(TabCandidates(p, 2, top).count, 3);
    // An edge clear of the rectangle's sides: style 2 offers it four tabs, one more than the edge
    // at the top.
    EDGE_REC inner;
    inner.X1 = 40, inner.Y1 = 40, inner.X2 = 45, inner.Y2 = 70, inner.Len = 30;
    EXPECT_EQ(TabCandidates(p, 2, inner).count, 4);
    EXPECT_EQ(TabCandidates(p, 3, inner).count, 7);
}

TEST(ArtTab, KnobStopsOnePixelShortOfTheSite) {
    TSurfaceFixture f;
    const TTabArea area = MakeTabArea(f.work, f.p);
    const TAB_TEMPLATE& dome = InitTemplates(TTemplateSet::Irregular)[13];
    // The edge is level at row 100, with one site 20 pixels above it and the other 60 below. Side
    // 1 raises the knob towards the nearer one.
    const TPointI i{100, 100}, j{228, 100}, own{164, 80}, nb{164, 160};
    TPlainRect bounds;
    const TTabEdge edge{i, j, own, nb, HeronHeight(i, j, own), HeronHeight(i, j, nb), 0x0000FF};
    ASSERT_TRUE(ArtTab(f.work, area, edge, 1, dome, false, bounds));
    // Unflattened the dome would rise 31 pixels, past the site 20 pixels above the edge.
    EXPECT_EQ(f.TopRow(0x0000FF, 0, 299), 82);
    // The knob is flattened to 18 pixels, 100 - 18 = 82, which leaves row 81 free below the site
    // in row 80. The bounds must agree with the pixels drawn and include both end points.
    EXPECT_EQ(bounds.top, 82);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.right, 228);
    EXPECT_EQ(f.work.GetPixel(100, 100), 0x0000FF);
    EXPECT_EQ(f.work.GetPixel(228, 100), 0x0000FF);
}

TEST(Clearance, KnobKeepsClearOfLinesAndSitesExceptAtItsCorners) {
    TSurfaceFixture f;
    const TAB_TEMPLATE& dome = InitTemplates(TTemplateSet::Irregular)[13];
    const TPointI i{100, 100}, j{228, 100}, own{163, 41}, nb{164, 160};
    const TEdgeFit fit = OrderEdge(i, j);
    const TTabPoints placed = PlaceTab(TakeTemplate(dome, false), dome, fit, 1, 31);
    TPlainRect bounds;
    const TTabArea area = MakeTabArea(f.work, f.p); // D = 6, Dd = 4
    // The distances chosen below only make sense with these two values, so the test stops if they
    // change.
    ASSERT_EQ(area.D, 6);
    ASSERT_EQ(area.Dd, 4);
    EXPECT_TRUE(Clearance(area, placed, dome.Count, own, nb, fit.S, fit.E, bounds));
    // A height of 31 above row 100 puts the knob's top in row 69.
    EXPECT_EQ(bounds.top, 69);

    // Lines meeting the edge's own corners are allowed near them.
    PlotLine(f.work, 100, 100, 100, 20, 0xFF0000);
    PlotLine(f.work, 228, 100, 228, 20, 0xFF0000);
    EXPECT_TRUE(Clearance(area, placed, dome.Count, own, nb, fit.S, fit.E, bounds));
    // A line within D of the knob is not.
    PlotLine(f.work, 150, 64, 180, 64, 0xFF0000);
    // The line in row 64 is 5 rows above the knob's top in row 69, which is less than D = 6.
    EXPECT_FALSE(Clearance(area, placed, dome.Count, own, nb, fit.S, fit.E, bounds));
    // Wipes columns 150 to 180 of row 64 again, so that the next refusal is due to the site alone.
    FillBox(f.work, 150, 64, 31, 1, 0xFFFFFF);
    // A site in line with two samples.
    EXPECT_FALSE(Clearance(area, placed, dome.Count, {164, 69}, nb, fit.S, fit.E, bounds));
    // A knob leaving the jigsaw rectangle.
    const TTabPoints high = PlaceTab(TakeTemplate(dome, false), dome, fit, 1, 90);
    // A height of 90 would take the knob to row 10, above the rectangle's top in row 20.
    EXPECT_FALSE(Clearance(area, high, dome.Count, own, nb, fit.S, fit.E, bounds));
}

TEST(SettlePieces, StrayPixelsJoinTheirNeighboursBoxesCoverPiecesNearListsOnlyTouchingPieces) {
    // Three 4-pixel-wide strips A | B | C on a 12 x 8 picture; A and C do not touch.
    TGameState g;
    JIG_P& p = g.params.Cur;
    p.ImageW = 12;
    p.ImageH = 8;
    p.TileNum = p.TotalTileNum = 3;
    SetJigsRect(p);
    g.AllocJigs(4);
    const uint8_t keys[3] = {25, 150, 75};
    TCutJob cx{g, nullptr, {}, {}};
    NewWorkSurface(cx);
    for (int32_t i = 0; i < 3; ++i) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        j.MaskId = keys[i];
        j.BoxX = 4 * i;
        j.BoxY = 0;
        j.BoxW = 4;
        j.BoxH = 8;
        j.SiteX = 4 * i + 1;
        j.SiteY = 3;
        // Every piece starts out listing both others, so A and C wrongly name each other; settling
        // has to remove that pair.
        j.Near = {static_cast<int16_t>((i + 1) % 3),
                  static_cast<int16_t>((i + 2) % 3),
                  -1,
                  -1,
                  -1,
                  -1,
                  -1,
                  -1,
                  -1};
        FillBox(cx.work, 4 * i, 0, 4, 8, CutColor(keys[i]));
    }
    cx.work.SetPixel(4, 2, CutColor(25));   // A reaching into B: A's, outside A's box
    cx.work.SetPixel(9, 5, CutColor(150));  // a B pixel cut off inside C
    cx.work.SetPixel(10, 6, CutColor(150)); // C's seed lost under another B pixel
    g.table.aJigs[2].SiteX = 10;
    g.table.aJigs[2].SiteY = 6;
    cx.work.SetPixel(3, 7, 0xFFFFFF); // a white pixel left over in A

    SettlePieces(cx, 3);
    EXPECT_EQ(cx.work.GetPixel(4, 2), CutColor(25));
    // A's box covered columns 0 to 3 and must grow by one to take in the pixel at column 4.
    EXPECT_EQ(g.table.aJigs[0].BoxW, 5);
    EXPECT_EQ(cx.work.GetPixel(9, 5), CutColor(75));
    EXPECT_EQ(cx.work.GetPixel(10, 6), CutColor(75));
    EXPECT_EQ(cx.work.GetPixel(3, 7), CutColor(25));
    // The seed moves to the top left pixel of C, even though its old place (10, 6) ends up in C's
    // key as well.
    EXPECT_EQ(g.table.aJigs[2].SiteX, 8); // moved into the piece
    EXPECT_EQ(g.table.aJigs[2].SiteY, 0);
    EXPECT_EQ(g.table.aJigs[0].Near[0], 1);
    EXPECT_EQ(g.table.aJigs[0].Near[1], -1);
    // Dropped neighbours leave -1 in their slot and later entries don't move up, so a valid
    // neighbour can stand behind a -1.
    EXPECT_EQ(g.table.aJigs[2].Near[0], -1);
    EXPECT_EQ(g.table.aJigs[2].Near[1], 1);
    EXPECT_EQ(g.table.aJigs[1].Near[0], 2);
    EXPECT_EQ(g.table.aJigs[1].Near[1], 0);
}
