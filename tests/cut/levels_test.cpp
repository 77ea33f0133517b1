/*
 * Tests the arithmetic that leads from a picture size and a level to a grid of cells. MakeLevelRow
 * derives one row from a cell size, BuildLevels fills the table of 14 rows, and ApplyLevel copies
 * the row chosen by the record's level into that record. LayoutCells then divides the rectangle
 * set by SetJigsRect among the pieces, so that call and AllocJigs must come first. Pictures too
 * small for a single cell are followed through to the refusal by CutGame.
 */
#include "cut/levels.h"
#include "start/cut_game.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>
#include <vector>

using namespace quorl;

namespace {

std::vector<int> CellSizes(const TLevelTable& t) {
    std::vector<int> sizes;
    for (const LEVEL_ROW& r : t)
        sizes.push_back(r.TileS);
    return sizes;
}

} // namespace

// In these cases the tab is half of mask minus cell size, rounded down: (28 - 17) / 2 = 5 and (220
// - 150) / 2 = 35. The snap distance matches half the tab but never drops below 4, so 35 gives 17
// while 5 still gives 4.
TEST(MakeLevelRow, MaskTabAndSnapFromCellSize) {
    struct Case {
        int e, mask, tab, snap;
    };
    for (Case c : {Case{17, 28, 5, 4}, Case{20, 28, 4, 4}, Case{23, 28, 2, 4}, Case{24, 34, 5, 4},
                   Case{60, 88, 14, 7}, Case{150, 220, 35, 17}}) {
        const LEVEL_ROW r = MakeLevelRow(800, 600, 0, 0, c.e);
        EXPECT_EQ(r.MaskS, c.mask) << c.e;
        EXPECT_EQ(r.TabS, c.tab) << c.e;
        EXPECT_EQ(r.SnapS, c.snap) << c.e;
    }
    // The frame takes 20 pixels on each side, so 960 / 40 = 24 columns and 660 / 40 = 16 rows
    // remain.
    const LEVEL_ROW framed = MakeLevelRow(1000, 700, 0, 1, 40);
    EXPECT_EQ(framed.TilePX, 24);
    EXPECT_EQ(framed.TilePY, 16);
    // Shape 3 adds half the columns times half the rows, both rounded down: 25 / 2 = 12 and 17 / 2
    // = 8 give 96 figures on top of the 425 cells.
    const LEVEL_ROW figures = MakeLevelRow(1000, 700, 3, 0, 40);
    EXPECT_EQ(figures.PicNum, 12 * 8);
    EXPECT_EQ(figures.TotalTileNum, 25 * 17 + 96);
}

// The largest cell is a quarter of the shorter side, 600 / 4 = 150 and 768 / 4 = 192. The sizes
// between the first and last row grow by a nearly constant factor, about 1.17 in the first table.
TEST(BuildLevels, WorkedExamples) {
    TLevelTable t{};
    BuildLevels(t, 800, 600, 0, 0);
    EXPECT_EQ(CellSizes(t),
              (std::vector<int>{20, 23, 27, 32, 37, 43, 51, 59, 69, 81, 94, 110, 128, 150}));
    EXPECT_EQ(t[0].TotalTileNum, 1200);
    EXPECT_EQ(t[13].TilePX, 5);
    EXPECT_EQ(t[13].TilePY, 4);

    BuildLevels(t, 1024, 768, 3, 1);
    EXPECT_EQ(CellSizes(t),
              (std::vector<int>{20, 24, 28, 34, 40, 48, 57, 68, 80, 96, 114, 136, 161, 192}));
    EXPECT_EQ(t[0].TilePX, 49);
    EXPECT_EQ(t[0].TilePY, 36);
    EXPECT_EQ(t[0].PicNum, 432);
    EXPECT_EQ(t[0].TotalTileNum, 2196);
}

TEST(BuildLevels, LevelZeroStaysBelowTheLimitAndEmptyPicturesChangeNothing) {
    TLevelTable t{};
    BuildLevels(t, 1600, 1200, 0, 0);
    EXPECT_LT(t[0].TotalTileNum, MAX_PIECES);
    // Row 0 must hold the smallest cell size that stays under the limit: one pixel less already
    // reaches MAX_PIECES.
    EXPECT_GE(MakeLevelRow(1600, 1200, 0, 0, t[0].TileS - 1).TotalTileNum, MAX_PIECES);
    const TLevelTable before = t;
    // A zero width must leave the previous table untouched rather than clear it.
    BuildLevels(t, 0, 500, 0, 0);
    EXPECT_EQ(t, before);
    BuildLevels(t, 3, 3, 0, 0); // tiny pictures must not hang or divide by zero
    EXPECT_GE(t[13].TileS, 1);
}

// The table row counts 2196 pieces including 432 figures, but ApplyLevel drops the figures, so the
// record holds only the 49 x 36 = 1764 grid cells.
TEST(ApplyLevel, GridFromLevelWithoutFigureCount) {
    TLevelTable t{};
    BuildLevels(t, 1024, 768, 3, 1);
    JIG_P p;
    p.BorderStyle = 1;
    p.ShapeStyle = 3;
    p.Level = 0;
    EXPECT_TRUE(ApplyLevel(t, p, 1024, 768));
    EXPECT_EQ(p.TileS, 20);
    EXPECT_EQ(p.TilePX, 49);
    EXPECT_EQ(p.TilePY, 36);
    EXPECT_EQ(p.PicPX, 0);
    EXPECT_EQ(p.PicNum, 0);
    EXPECT_EQ(p.TotalTileNum, p.TileNum);

    // A table built for a larger picture can ask for too many pieces.
    BuildLevels(t, 1600, 1200, 0, 0);
    p.BorderStyle = 0;
    // 3000 x 3000 has nearly five times the area of 1600 x 1200, so the same cell size goes far
    // over the limit.
    EXPECT_FALSE(ApplyLevel(t, p, 3000, 3000));
}

// The smaller of the two scale factors decides: for 2000 x 1000 it is 1000 / 2000, for 1000 x 1400
// it is 700 / 1400. A factor above 1 is not applied.
TEST(FitPicture, OnlyShrinksKeepingTheAspect) {
    JIG_P p;
    p.ImageW = 800, p.ImageH = 600;
    FitPicture(p, 1000, 700);
    EXPECT_EQ(p.FitW, 800);
    EXPECT_EQ(p.FitH, 600);
    p.ImageW = 2000, p.ImageH = 1000;
    FitPicture(p, 1000, 700); // limited by width
    EXPECT_EQ(p.FitW, 1000);
    EXPECT_EQ(p.FitH, 500);
    p.ImageW = 1000, p.ImageH = 1400;
    FitPicture(p, 1000, 700); // limited by height
    EXPECT_EQ(p.FitW, 500);
    EXPECT_EQ(p.FitH, 700);
}

TEST(LayoutCells, CellsTileTheJigsawRectangle) {
    TGameState g;
    g.params.Cur.ImageW = 103;
    g.params.Cur.ImageH = 60;
    g.params.Cur.TileS = 20;
    g.params.Cur.TabS = 4;
    g.params.Cur.TilePX = 5;
    g.params.Cur.TilePY = 3;
    g.params.Cur.TileNum = 15;
    SetJigsRect(g.params.Cur);
    g.AllocJigs(16);
    LayoutCells(g);
    std::vector<int> widths;
    for (int c = 0; c < 5; ++c)
        widths.push_back(g.table.aJigs[c].CellW);
    // 103 pixels over 5 columns is 20 with 3 left over, and the first three columns take one extra
    // pixel each, so the cells end exactly at column 102.
    EXPECT_EQ(widths, (std::vector<int>{21, 21, 21, 20, 20}));
    EXPECT_EQ(g.table.aJigs[4].CellX + g.table.aJigs[4].CellW - 1, 102);
    const JIG_ITEM& inner = g.table.aJigs[1 * 5 + 2];
    // An inner box grows by TabS = 4 on both sides to leave room for tabs. Piece 5 lies in column
    // 0, where no tab can stick out to the left, so its box starts at the cell itself.
    EXPECT_EQ(inner.BoxW, inner.CellW + 8);
    EXPECT_EQ(inner.BoxX, inner.CellX - 4);
    EXPECT_EQ(g.table.aJigs[5].BoxX, g.table.aJigs[5].CellX);
    EXPECT_EQ(inner.MaskId, 50);
    EXPECT_EQ(inner.Relief, 1 << (3 + 2));
    // Piece 7 does have a left neighbour, but LayoutCells leaves the list at -1; a later step has
    // to fill it.
    EXPECT_EQ(inner.Near[0], -1);
    // Neighbouring keys differ within any 3 x 3 block.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int r2 = 0; r2 < 3; ++r2)
                for (int c2 = 0; c2 < 3; ++c2)
                    if (r != r2 || c != c2) {
                        EXPECT_NE(CellMaskId(r, c), CellMaskId(r2, c2));
                    }
}

TEST(LayoutCells, FigureCellsOfShapeThree) {
    TGameState g;
    g.params.Cur.ImageW = g.params.Cur.ImageH = 140;
    g.params.Cur.TileS = 20;
    g.params.Cur.TilePX = g.params.Cur.TilePY = 7;
    g.params.Cur.TileNum = 49;
    g.params.Cur.ShapeStyle = 3;
    g.params.Cur.BorderStyle = 1;
    g.params.Cur.ImageW = g.params.Cur.ImageH = 180;
    SetJigsRect(g.params.Cur);
    // 180 minus 20 on each side leaves 140 pixels, exactly 7 cells of 20, with an inclusive right
    // edge at 159.
    EXPECT_EQ(g.params.Cur.JigsL, 20);
    EXPECT_EQ(g.params.Cur.JigsR, 159);
    g.AllocJigs(50);
    LayoutCells(g);
    std::vector<std::pair<int, int>> figures;
    for (int i = 0; i < 49; ++i)
        if (g.table.aJigs[i].IsFigure) figures.emplace_back(i / 7, i % 7);
    // Figures sit on odd rows and shift by one column on every second such row, which gives 3 + 2
    // + 3 = 8.
    EXPECT_EQ(figures, (std::vector<std::pair<int, int>>{
                           {1, 1}, {1, 3}, {1, 5}, {3, 2}, {3, 4}, {5, 1}, {5, 3}, {5, 5}}));
    EXPECT_EQ(g.table.aJigs[0].CellX, 20);
}

// A picture narrower or lower than the frame leaves no room for a cell: rows of 0 pieces, never
// negative counts, and such a level is refused as having no pieces.
TEST(Levels, PicturesTooSmallForACellGiveLevelsWithoutPieces) {
    TLevelTable levels{};
    // A 30-pixel width minus 40 for the frame would be negative, so the column count has to be
    // held at 0.
    BuildLevels(levels, 30, 1000, 0, 1);
    for (const LEVEL_ROW& r : levels) {
        EXPECT_EQ(r.TilePX, 0);
        EXPECT_GE(r.TilePY, 0);
        EXPECT_EQ(r.TotalTileNum, 0);
    }
    TGameState g;
    EXPECT_TRUE(SetUpCutRecord(g.params.Cur, 30, 1000, {13, 0, 1, 0}));
    EXPECT_EQ(g.params.Cur.TotalTileNum, 0);
    test::RecordingUi ui;
    // Setting up the record still succeeds; the refusal comes from CutGame, before any pieces are
    // allocated, and the empty assets do not change the message.
    EXPECT_EQ(CutGame(g, ui, 1, TCutAssets{}).message, CUT_NO_PIECES_TEXT);
    EXPECT_TRUE(g.table.aJigs.empty());
    EXPECT_EQ(CUT_NO_PIECES_TEXT.find("more pieces"), std::string_view::npos);
}
