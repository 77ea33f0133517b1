// Small whole games for the saved-game tests: a grid of cells on a patterned picture, every
// field of every piece set to something a real game could hold, pockets, weight, backgrounds.
#pragma once

#include "game/game_state.h"
#include "game/random.h"
#include "saves/saved_game_file.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace quorl::test {

// The defaults give twelve pieces on a 96 x 72 picture. The seed drives both the random piece
// fields and the picture's red channel, so equal specs build equal games.
struct TGameSpec {
    int32_t cols = 4, rows = 3, cell = 24, tab = 5;
    bool frame = false;
    bool rotate = false;
    int32_t seed = 1234;
    std::string name = "Tulips";
};

// Fills in the parameters first, then the pieces, their derived geometry and order, and last the
// pictures and extras, because each stage uses sizes set by the one before. It returns void
// because a failed ASSERT_TRUE returns from this function only; the calling test goes on.
inline void MakeSavedGame(TGameState& g, TSavedExtras& x, const TGameSpec& s) {
    const int32_t edge = s.frame ? 20 : 0;
    JIG_P& p = g.params.Cur;
    p = JIG_P{};
    p.GameSeed = s.seed;
    p.TileS = s.cell;
    p.TabS = s.tab;
    p.MaskS = s.cell + 2 * s.tab;
    // The snap distance never drops below 4: a tab of 5 gives 2 and is raised to 4, while a tab of
    // 10 gives 5.
    p.SnapS = std::max(s.tab / 2, 4);
    p.TilePX = s.cols;
    p.TilePY = s.rows;
    p.TileNum = s.cols * s.rows;
    // The frame counts as one extra piece, stored right after the cells at index TileNum.
    p.TotalTileNum = p.TileNum + (s.frame ? 1 : 0);
    p.ImageW = p.FitW = s.cols * s.cell + 2 * edge;
    p.ImageH = p.FitH = s.rows * s.cell + 2 * edge;
    p.JigsL = p.JigsT = edge;
    // The right and bottom edges are inclusive. With a frame the default picture is 136 wide and
    // the cells cover 20..115.
    p.JigsR = p.ImageW - edge - 1;
    p.JigsB = p.ImageH - edge - 1;
    p.Level = 7;
    p.Rotate = s.rotate ? 1 : 0;
    p.BorderStyle = s.frame ? 1 : 0;
    p.ShapeStyle = 4;
    p.SpreadOut = 1;
    p.FitToScreen = 1;
    p.SideNum = 1;
    p.SideOffset[1] = 777; // bookkeeping of the file the game came from
    p.JigCode = 'x';
    g.table.sJigName = s.name;

    TRandom rng;
    rng.Seed(static_cast<uint32_t>(s.seed));
    g.AllocJigs(p.TotalTileNum + 1);
    for (int32_t i = 0; i < p.TileNum; ++i) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        const int32_t col = i % s.cols, row = i / s.cols;
        j.CellX = edge + col * s.cell;
        j.CellY = edge + row * s.cell;
        j.CellW = j.CellH = s.cell;
        j.CellR = j.CellX + s.cell - 1;
        j.CellB = j.CellY + s.cell - 1;
        // The box widens the cell by one tab on each side that has a neighbour. With the defaults,
        // piece 0 gets a width of 24 + 5 = 29, and piece 1 starts at 19 and is 34 wide, the same
        // as MaskS.
        j.BoxX = j.CellX - (col > 0 ? s.tab : 0);
        j.BoxY = j.CellY - (row > 0 ? s.tab : 0);
        j.BoxW = j.CellX + s.cell + (col < s.cols - 1 ? s.tab : 0) - j.BoxX;
        j.BoxH = j.CellY + s.cell + (row < s.rows - 1 ? s.tab : 0) - j.BoxY;
        // The cast comes before the subtraction, so X can turn negative and the tests cover pieces
        // lying left of zero.
        j.X = static_cast<int32_t>(rng.Random(900)) - 100;
        j.Y = static_cast<int32_t>(rng.Random(700));
        j.Group = static_cast<int32_t>(rng.Random(static_cast<uint32_t>(p.TileNum)));
        j.Win = static_cast<uint8_t>(rng.Random(6));
        // No number is drawn when rotation is off, so switching it on also changes the random
        // values that follow.
        j.Rot = static_cast<uint8_t>(s.rotate ? rng.Random(4) : 0);
        j.Selected = static_cast<uint8_t>(rng.Random(2));
        // The classes 0 to 8 repeat every three columns and rows, so no two touching cells share
        // one. Column 4 in row 2 gets 2 * 3 + 1 = 7 and the bit 128.
        j.WoodClass = (row % 3) * 3 + col % 3;
        j.WoodBit = 1 << j.WoodClass;
        j.SiteX = j.CellX + s.cell / 2;
        j.SiteY = j.CellY + s.cell / 2;
        j.IsFigure = static_cast<uint8_t>(i % 5 == 0);
        // This stays within 10..209, which fits a byte and keeps clear of the frame's 5; the
        // values repeat after 200 pieces.
        j.MaskId = static_cast<uint8_t>(10 + i % 200);
        j.Relief = static_cast<uint8_t>(rng.Random(256));
        // The order is left, top, right, bottom. An outer side points to the frame's index, or
        // holds -1 without a frame: piece 0 of the default grid gets -1, -1, 1, 4.
        j.Near[0] = static_cast<int16_t>(col > 0 ? i - 1 : (s.frame ? p.TileNum : -1));
        j.Near[1] = static_cast<int16_t>(row > 0 ? i - s.cols : (s.frame ? p.TileNum : -1));
        j.Near[2] = static_cast<int16_t>(col < s.cols - 1 ? i + 1 : (s.frame ? p.TileNum : -1));
        j.Near[3] =
            static_cast<int16_t>(row < s.rows - 1 ? i + s.cols : (s.frame ? p.TileNum : -1));
    }
    if (s.frame) {
        JIG_ITEM& f = g.table.aJigs[static_cast<size_t>(p.TileNum)];
        f.BoxW = p.ImageW;
        f.BoxH = p.ImageH;
        f.MaskId = 5;
        f.Relief = 128;
        f.WoodClass = 9;
        f.Group = p.TileNum;
        f.X = 30;
        f.Y = 40;
    }
    // Runs once every piece has its position, and includes the frame.
    for (int32_t i = 0; i < p.TotalTileNum; ++i)
        g.UpdateJigGeometry(i);
    g.SortOrder();

    ASSERT_TRUE(g.draw.Picture[0].Create24(p.ImageW, p.ImageH));
    // The cut picture is five pixels larger each way, so the loops below run over its size and
    // write to Picture only where that has pixels.
    ASSERT_TRUE(g.draw.CutPic[0].Create24(p.ImageW + 5, p.ImageH + 5));
    for (int32_t y = 0; y < p.ImageH + 5; ++y)
        for (int32_t x0 = 0; x0 < p.ImageW + 5; ++x0) {
            if (y < p.ImageH && x0 < p.ImageW) {
                // MakeColor does not mask its parts, so each is cut to a byte here.
                g.draw.Picture[0].SetPixel(
                    x0, y, MakeColor((x0 * 7 + s.seed) & 255, (y * 5) & 255, (x0 + y) & 255));
                g.draw.CutPic[0].SetPixel(x0, y, MakeColor(128 + (x0 % 3), 0, 10 + (x0 / s.cell)));
            } else {
                g.draw.CutPic[0].SetPixel(x0, y, 0);
            }
        }

    ASSERT_TRUE(x.Thumb.Create24(40, 30));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x0 = 0; x0 < 40; ++x0)
            x.Thumb.SetPixel(x0, y, MakeColor(x0 * 6, y * 8, 99));
    // Holds multi-byte UTF-8 characters and a line break, so a load that changes either is
    // noticed.
    x.Info = "Tulips at Keukenhof \xE2\x80\x94 \xC3\xA9t\xC3\xA9\nsecond line";
    x.Play.BkgSettings = {3, -7};
    x.Play.lBkg = 0x123456;
    x.Play.WinBkg = {0x989898, 0x101010, -2, 0x00FF00, 7, 0};
    x.Play.PlayP = {1, 0, 1, 1, 2, 4, 0, 1};
    // Pocket values depend on k, so swapped pockets show: pocket 1 is 0, 1, 10, 21, 310, 201, 5,
    // 7.
    for (int k = 0; k < SAVED_POCKETS; ++k)
        x.Play.Pockets[static_cast<size_t>(k)] = {
            0, static_cast<uint8_t>(k % 2), 10 * k, 20 + k, 300 + 10 * k, 200 + k, 5 * k, 7 * k};
    x.Play.WeightPiece = p.TileNum / 2;
}

// The fields a load must bring back exactly (the file bookkeeping aside).
inline void ExpectSameGame(const TGameState& a, const TSavedExtras& xa, const TGameState& b,
                           const TSavedExtras& xb) {
    // Works on copies, because the bookkeeping fields are zeroed on both sides before the whole
    // structure is compared.
    JIG_P pa = a.params.Cur, pb = b.params.Cur;
    pa.SideNum = pb.SideNum = 0;
    pa.SideIndex = pb.SideIndex = 0;
    pa.SideOffset = pb.SideOffset = {};
    EXPECT_EQ(pa, pb);
    EXPECT_EQ(a.table.sJigName, b.table.sJigName);
    // The array may be longer than the piece count, so the sizes are not required to match.
    ASSERT_GE(b.table.aJigs.size(), static_cast<size_t>(b.PieceCount()));
    for (int32_t i = 0; i < a.PieceCount(); ++i)
        EXPECT_EQ(a.table.aJigs[static_cast<size_t>(i)], b.table.aJigs[static_cast<size_t>(i)])
            << "piece " << i;
    // Compares three bytes per pixel and leaves out the row padding. The sizes are checked first,
    // since otherwise rows of the smaller picture would be read past their end.
    const auto samePixels = [](const TMyBitmap& s, const TMyBitmap& t) {
        if (s.Width() != t.Width() || s.Height() != t.Height()) return false;
        for (int32_t y = 0; y < s.Height(); ++y)
            if (!std::equal(s.RowPtr(y), s.RowPtr(y) + 3 * s.Width(), t.RowPtr(y))) return false;
        return true;
    };
    EXPECT_TRUE(samePixels(a.draw.Picture[0], b.draw.Picture[0]));
    EXPECT_TRUE(samePixels(a.draw.CutPic[0], b.draw.CutPic[0]));
    EXPECT_TRUE(samePixels(xa.Thumb, xb.Thumb));
    EXPECT_EQ(xa.Info, xb.Info);
    EXPECT_EQ(xa.Play, xb.Play);
}

// The saved game at `path` loads as the game `a` with `xa`.
inline void ExpectFileHoldsGame(const std::string& path, const TGameState& a,
                                const TSavedExtras& xa) {
    // The load goes into fresh objects, so a field the reader fails to set cannot pass by holding
    // an old value.
    TGameState back;
    TSavedExtras xb;
    const auto r = ReadSavedGame(back, path, xb);
    ASSERT_TRUE(r) << path << ": " << r.message;
    ExpectSameGame(a, xa, back, xb);
}

} // namespace quorl::test
