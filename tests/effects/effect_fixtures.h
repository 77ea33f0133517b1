// Games to try the surface effects on: small hand-made grids of rectangular pieces, and real
// grid cuts with a patterned picture in every orientation.
#pragma once

#include "cut/levels.h"
#include "cut/shipped_sheet.h"
#include "cut/tab_sheet.h"
#include "effects/emboss.h"
#include "game/game_state.h"
#include "game/rotated_copies.h"
#include "raster/compositing.h"
#include "start/cut_game.h"
#include "support/recording_ui.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace quorl::test {

// A grid of cols x rows square cells of `cell` pixels whose boxes reach `tab` pixels into
// their neighbours (as the cutters leave them), pieces exactly their cells, every piece its
// own group; the picture a flat grey.
inline void SetUpRectGame(TGameState& g, int32_t cols, int32_t rows, int32_t cell, int32_t tab,
                          uint8_t grey = 200) {
    JIG_P& p = g.params.Cur;
    p = JIG_P{};
    p.ImageW = cols * cell;
    p.ImageH = rows * cell;
    p.TileS = cell;
    p.TabS = tab;
    p.TilePX = cols;
    p.TilePY = rows;
    p.TileNum = p.TotalTileNum = cols * rows;
    SetJigsRect(p);
    g.AllocJigs(p.TotalTileNum + 1);
    LayoutCells(g);
    ASSERT_TRUE(g.draw.CutPic.Create24(p.ImageW + CUT_MARGIN, p.ImageH + CUT_MARGIN));
    for (int32_t i = 0; i < p.TotalTileNum; ++i) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        const int32_t col = i % cols, row = i / cols;
        j.Near[NEAR_LEFT] = static_cast<int16_t>(col > 0 ? i - 1 : -1);
        j.Near[NEAR_UP] = static_cast<int16_t>(row > 0 ? i - cols : -1);
        j.Near[NEAR_RIGHT] = static_cast<int16_t>(col < cols - 1 ? i + 1 : -1);
        j.Near[NEAR_DOWN] = static_cast<int16_t>(row < rows - 1 ? i + cols : -1);
        j.Group = i;
        FillBox(g.draw.CutPic, j.CellX, j.CellY, j.CellW, j.CellH, CutColor(j.MaskId));
        g.UpdateJigGeometry(i);
    }
    ASSERT_TRUE(g.draw.Picture.Create24(p.ImageW, p.ImageH));
    FillBox(g.draw.Picture, 0, 0, p.ImageW, p.ImageH, MakeColor(grey, grey, grey));
}

// A colour that differs from pixel to pixel, so a turned or shifted picture shows.
constexpr TColor PatternColor(int32_t x, int32_t y) {
    return MakeColor((x * 7 + y) & 255, (y * 5 + 40) & 255, (x + y * 3 + 90) & 255);
}

// A real grid cut of a patterned w x h picture, with the rotated copies when `rotate`.
inline void CutRealGame(TGameState& g, int32_t w, int32_t h, int32_t level, uint8_t shape,
                        uint8_t border, bool rotate, int32_t seed) {
    RecordingUi ui;
    ASSERT_TRUE(
        SetUpCutRecord(g.params.Cur, w, h, {level, shape, border, uint8_t(rotate ? 1 : 0)}));
    ASSERT_TRUE(CutGame(g, ui, seed, ShippedSheet()));
    ASSERT_TRUE(ui.messages.empty());
    ASSERT_TRUE(g.draw.Picture.Create24(w, h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            g.draw.Picture.SetPixel(x, y, PatternColor(x, y));
    int32_t step = 0;
    MakeRotatedCopies(g.draw, g.params.Cur.Rotate != 0, ui, step);
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        g.table.aJigs[static_cast<size_t>(i)].Group = i;
        g.UpdateJigGeometry(i);
    }
}

// Orientation r's cut picture as a turned copy of the whole cut picture would hold it: keys and
// green bytes read in place (black in the margin), red the orientation's offsets.
inline TMyBitmap TurnedCut(const TDrawState& d, int32_t r) {
    TMyBitmap out;
    const TCutView c = d.CutIn(r);
    if (c.Empty() || !out.Create24(c.Width(), c.Height())) return out;
    const TTurnedView& keys = c.Keys();
    for (int32_t y = 0; y < c.Height(); ++y)
        for (int32_t x = 0; x < c.Width(); ++x) {
            uint8_t* o = out.PixelPtr(x, y);
            const bool inner = c.Turns() == 0 || (x < keys.Width() && y < keys.Height());
            const uint8_t* k = c.Turns() == 0 ? c.Cut().PixelPtr(x, y)
                               : inner        ? keys.PixelPtr(x, y)
                                              : nullptr;
            o[0] = k != nullptr ? k[0] : 0;
            o[1] = k != nullptr ? k[1] : 0;
            o[2] = c.ReliefAt(x, y);
        }
    return out;
}

// Removes the offsets of orientation r alone.
inline void ClearEmbossIn(TDrawState& d, int32_t r) {
    ClearEmboss(r == 0 ? d.CutPic : d.ReliefIn(r));
}

// Every piece in one group, as in a solved puzzle.
inline void JoinAll(TGameState& g) {
    for (JIG_ITEM& j : g.table.aJigs)
        j.Group = 0;
}

// Every piece turned to orientation r.
inline void TurnAll(TGameState& g, int32_t r) {
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        g.table.aJigs[static_cast<size_t>(i)].Rot = static_cast<uint8_t>(r);
        g.UpdateJigGeometry(i);
    }
}

} // namespace quorl::test
