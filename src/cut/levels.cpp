/*
 * Turns a picture size and a cell size into a cutting grid, and the grid into the cells and boxes
 * of the pieces. BuildLevels works out the rows of the level table through MakeLevelRow, and
 * ApplyLevel copies one of them into JIG_P and recounts its grid. LayoutCells reads those fields
 * and the jigsaw rectangle, so ApplyLevel and SetJigsRect have to run before it.
 */
#include "cut/levels.h"

#include "game/shape_styles.h"

#include <algorithm>
#include <cmath>

namespace quorl {

LEVEL_ROW MakeLevelRow(int32_t w, int32_t h, int32_t shapeStyle, int32_t borderStyle, int32_t e) {
    LEVEL_ROW r;
    r.TileS = e;
    // The mask grows by 6 for every full 4 pixels of cell above 20, and the tab is half of what it
    // exceeds the cell by: 20 gives mask 28 and tab 4, 48 gives 70 and 11.
    r.MaskS = ((e - 20) / 4) * 6 + 28;
    r.TabS = (r.MaskS - r.TileS) / 2;
    r.SnapS = std::max(r.TabS / 2, 4);
    if (e > 0) {
        // 40 is twice the 20-pixel margin of SetJigsRect; LayoutCells relies on the two agreeing.
        const int32_t frame = borderStyle == 1 ? 40 : 0;
        // A picture narrower than the frame has no room for a cell: 0, not a negative count.
        r.TilePX = std::max((w - frame) / e, 0);
        r.TilePY = std::max((h - frame) / e, 0);
    }
    r.TileNum = r.TilePX * r.TilePY;
    if (HasFigures(shapeStyle)) {
        r.PicPX = r.TilePX / 2;
        r.PicPY = r.TilePY / 2;
        r.PicNum = r.PicPX * r.PicPY;
    }
    r.TotalTileNum = r.TileNum + r.PicNum;
    return r;
}

void BuildLevels(TLevelTable& aLevels, int32_t w, int32_t h, int32_t s, int32_t b) {
    if (w <= 0 || h <= 0) return;
    auto row = [&](int32_t e) { return MakeLevelRow(w, h, s, b, e); };

    int32_t e = 20;
    LEVEL_ROW first = row(e);
    while (first.TotalTileNum >= MAX_PIECES)
        first = row(++e);
    aLevels[0] = first;

    // Level 13 aims at 16 pieces, taking at most one step down in piece count.
    int32_t f = std::max(std::min(w, h) / 4, 1);
    LEVEL_ROW last = row(f);
    double hf = f;
    if (last.TotalTileNum < 16) {
        while (last.TotalTileNum < 16 && f > 1) {
            hf *= 0.99;
            f = std::max(RoundHalfEven(hf), 1);
            last = row(f);
        }
    } else if (last.TotalTileNum > 16) {
        // For 800 x 600 without frame or figures, cell 150 gives 5 x 4 = 20 pieces and the next
        // size 5 x 3 = 15, so the row with 20 stays.
        for (;;) {
            hf *= 1.01;
            const LEVEL_ROW next = row(RoundHalfEven(hf));
            if (next.TotalTileNum <= 16) break;
            if (next.TotalTileNum < last.TotalTileNum) {
                last = next;
                break;
            }
        }
    }
    aLevels[LEVEL_COUNT - 1] = last;

    // The sizes between grow by a constant factor. From 20 to 150 it is about 1.168, giving 23 and
    // 27 next; m stays unrounded so that rounding errors do not add up.
    const double q = std::pow(static_cast<double>(last.TileS) / first.TileS, 1.0 / 13.0);
    double m = first.TileS;
    for (int level = 1; level < LEVEL_COUNT - 1; ++level) {
        m *= q;
        aLevels[static_cast<size_t>(level)] = row(RoundHalfEven(m));
    }
}

bool ApplyLevel(const TLevelTable& aLevels, JIG_P& p, int32_t w, int32_t h) {
    const LEVEL_ROW& r = aLevels[static_cast<size_t>(std::clamp(p.Level, 0, LEVEL_COUNT - 1))];
    p.MaskS = r.MaskS;
    p.TileS = r.TileS;
    p.TabS = r.TabS;
    p.SnapS = std::max(p.TabS / 2, 4);
    // Only the cell counts of this row are used, recounted for p's own border style; figures are
    // left out.
    const LEVEL_ROW grid = MakeLevelRow(w, h, 0, p.BorderStyle, p.TileS);
    p.TilePX = grid.TilePX;
    p.TilePY = grid.TilePY;
    p.TileNum = p.TilePX * p.TilePY;
    p.PicPX = p.PicPY = p.PicNum = 0;
    p.TotalTileNum = p.TileNum;
    return p.TotalTileNum <= MAX_PIECES;
}

// The side that limits is found by comparing proportions: 1600 x 1200 in 1000 x 900 is limited by
// width and becomes 1000 x 750.
void FitPicture(JIG_P& p, int32_t a, int32_t b) {
    if (p.ImageW <= a && p.ImageH <= b) {
        p.FitW = p.ImageW;
        p.FitH = p.ImageH;
    } else if (static_cast<double>(a) / b > static_cast<double>(p.ImageW) / p.ImageH) {
        p.FitW = static_cast<int32_t>(static_cast<int64_t>(b) * p.ImageW / p.ImageH);
        p.FitH = b;
    } else {
        p.FitW = a;
        p.FitH = static_cast<int32_t>(static_cast<int64_t>(a) * p.ImageH / p.ImageW);
    }
}

void SetJigsRect(JIG_P& p) {
    p.JigsL = p.JigsT = p.BorderStyle == 1 ? 20 : 0;
    p.JigsR = p.ImageW - p.JigsL - 1;
    p.JigsB = p.ImageH - p.JigsT - 1;
}

uint8_t CellMaskId(int32_t row, int32_t col) {
    static constexpr uint8_t kPattern[3][3] = {{25, 150, 75}, {200, 125, 50}, {175, 100, 225}};
    return kPattern[row % 3][col % 3];
}

namespace {

// Figures sit in odd inner rows, in odd columns for rows 1, 5, 9 and in even ones for rows 3, 7,
// so no two share a side.
bool IsFigureCell(int32_t row, int32_t col, int32_t cols, int32_t rows) {
    if (row <= 0 || row >= rows - 1 || col <= 0 || col >= cols - 1) return false;
    if (row % 2 == 0) return false;
    const bool oddColumns = (row - 1) % 4 == 0;
    return (col % 2 == 1) == oddColumns;
}

} // namespace

void LayoutCells(TCutPieces g) {
    const JIG_P& p = g.Cur;
    const int32_t cols = p.TilePX, rows = p.TilePY;
    if (cols <= 0 || rows <= 0) return;
    const int32_t spareW = p.ImageW - (cols * p.TileS + 2 * p.JigsL);
    const int32_t spareH = p.ImageH - (rows * p.TileS + 2 * p.JigsT);
    // Leftover pixels go to the cells so that they fill the rectangle exactly: 810 pixels in 8
    // cells of 100 leave 10, making two cells 102 wide and six 101.
    const int32_t dw = spareW / cols, extraCols = spareW % cols;
    const int32_t dh = spareH / rows, extraRows = spareH % rows;

    int32_t cellY = p.JigsT;
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t cellH = p.TileS + dh + (row < extraRows ? 1 : 0);
        int32_t cellX = p.JigsL;
        for (int32_t col = 0; col < cols; ++col) {
            const int32_t cellW = p.TileS + dw + (col < extraCols ? 1 : 0);
            JIG_ITEM& j = g.aJigs[static_cast<size_t>(row * cols + col)];
            j.CellX = cellX;
            j.CellY = cellY;
            j.CellW = cellW;
            j.CellH = cellH;
            j.BoxX = cellX;
            j.BoxY = cellY;
            j.BoxW = cellW;
            j.BoxH = cellH;
            if (col > 0) j.BoxX -= p.TabS, j.BoxW += p.TabS;
            if (col < cols - 1) j.BoxW += p.TabS;
            if (row > 0) j.BoxY -= p.TabS, j.BoxH += p.TabS;
            if (row < rows - 1) j.BoxH += p.TabS;
            j.MaskId = CellMaskId(row, col);
            // One of six bits, chosen so that a cell differs from all eight cells around it.
            j.Relief = static_cast<uint8_t>(1 << ((row % 2) * 3 + col % 3));
            j.Near.fill(-1);
            j.IsFigure = HasFigures(p.ShapeStyle) && IsFigureCell(row, col, cols, rows) ? 1 : 0;
            cellX += cellW;
        }
        cellY += cellH;
    }
}

} // namespace quorl
