#include "cut/grid_cutter_internal.h"
#include "cut/levels.h"
#include "game/shape_styles.h"
#include "raster/compositing.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quorl {

namespace {

constexpr std::array<int32_t, 6> kAllGridShapes{0, 1, 2, 3, 4, 5};
static_assert(std::ranges::all_of(SHAPE_STYLES, [](const TShapeStyle& s) {
    return s.gridTabs <= kAllGridShapes.size();
}));

// Copies the sheet's tab for a side of n pixels starting at s. The knob points down (or right)
// for side 1, which takes the inner outline, and up (or left) for side 0, which takes the outer
// one; either way the copied line lies on the side of cell c, which it joins.
void CopySheetTab(TMyBitmap& surface, const TTabSheet& sheet, const TSheetKeys& keys, int32_t band,
                  int32_t n, int32_t side, bool mirror, TPointI s, bool horizontal, TColor c) {
    const int32_t q = keys.Start(n), x0 = SheetBlockX(n);
    const uint8_t marker = side == 1 ? keys.inner : keys.outer;
    const int32_t firstRow = TAB_BAND_H * band + (side == 1 ? 1 : 0);
    const int32_t firstCol = mirror ? x0 + n - 1 : x0;
    const int32_t step = mirror ? -1 : 1;
    const int32_t rows = n / 2 + q;
    // Along the side: the part of 0 .. n - 1 that lies on the surface.
    const int32_t along0 = horizontal ? s.x : s.y;
    const int32_t alongLimit = horizontal ? surface.Width() : surface.Height();
    const int32_t iFrom = std::max(0, -along0), iTo = std::min(n, alongLimit - along0);
    const int32_t acrossLimit = horizontal ? surface.Height() : surface.Width();
    const uint8_t b0 = static_cast<uint8_t>(c >> 16), b1 = static_cast<uint8_t>(c >> 8),
                  b2 = static_cast<uint8_t>(c);
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t sheetRow = firstRow + k;
        if (sheetRow >= sheet.pixels.Height()) break;
        const uint8_t* src = sheet.pixels.RowPtr(sheetRow);
        if (src[firstCol] == keys.stop) break;
        const int32_t across = (horizontal ? s.y : s.x) + (side == 1 ? q - k : k - q);
        if (across < 0 || across >= acrossLimit) continue;
        const uint8_t* from = src + firstCol;
        if (horizontal) {
            uint8_t* dst = surface.PixelPtr(along0, across);
            for (int32_t i = iFrom; i < iTo; ++i) {
                if (from[i * step] != marker) continue;
                uint8_t* px = dst + 3 * static_cast<ptrdiff_t>(i);
                px[0] = b0;
                px[1] = b1;
                px[2] = b2;
            }
        } else {
            for (int32_t i = iFrom; i < iTo; ++i) {
                if (from[i * step] != marker) continue;
                uint8_t* px = surface.PixelPtr(across, along0 + i);
                px[0] = b0;
                px[1] = b1;
                px[2] = b2;
            }
        }
    }
}

} // namespace

std::span<const int32_t> GridCandidates(int32_t shapeStyle) {
    // Only the grid styles reach the grid cutter; anything else keeps to the first shape.
    const size_t count = UsesGridCutter(shapeStyle) ? ShapeStyleOf(shapeStyle).gridTabs : 1;
    return std::span<const int32_t>(kAllGridShapes).first(count);
}

TGridSetup PrepareGrid(const TCutJob& cx) {
    TGridSetup setup;
    setup.candidates = GridCandidates(cx.pieces.Cur.ShapeStyle);
    setup.templates = InitTemplates(TTemplateSet::Grid);
    setup.useSheet = cx.sheet != nullptr && cx.sheet->Loaded();
    // Without a loaded sheet the keys stay unmeasured; GridSide reads them only when useSheet is
    // set.
    if (setup.useSheet) setup.keys = MeasureSheet(*cx.sheet);
    return setup;
}

bool GridSide(TCutJob& cx, const TGridSetup& setup, TPointI a, TPointI b, int32_t side, TColor c) {
    TRandom& rng = cx.pieces.Rng;
    const int32_t t = setup.candidates[static_cast<size_t>(
        rng.Random(static_cast<int32_t>(setup.candidates.size())))];
    // Both draws come before the choice between sheet and curve, so a side takes the same two
    // draws either way.
    const bool mirror = rng.Random(2) == 1;
    const TAB_TEMPLATE& tpl = setup.templates[static_cast<size_t>(t)];

    const TEdgeFit e = OrderEdge(a, b);
    double f = cx.pieces.Cur.TabS;
    TPointI tip = TabTip(e, f, side);
    // ClampTip shortens f when the tip would leave the picture. A sheet tab is copied at its fixed
    // height, so a moved tip forces the curve, which PlaceTab scales to the new f.
    const bool moved = ClampTip(e.M, tip, side, cx.pieces.Cur.ImageW, cx.pieces.Cur.ImageH, f);

    if (setup.useSheet && t <= 5 && !moved) {
        const bool horizontal = e.S.y == e.E.y;
        const bool vertical = e.S.x == e.E.x;
        // Both corners belong to the side: x from 20 to 49 gives n = 30.
        const int32_t n = horizontal ? e.E.x - e.S.x + 1 : e.E.y - e.S.y + 1;
        if ((horizontal || vertical) && n >= SHEET_MIN_SIDE && n <= SHEET_MAX_SIDE) {
            CopySheetTab(cx.work, *cx.sheet, setup.keys, t, n, side, mirror, e.S, horizontal, c);
            return true;
        }
    }
    const TTabPoints placed = PlaceTab(TakeTemplate(tpl, mirror), tpl, e, side, f);
    DrawTab(cx.work, placed, tpl.Count, c);
    return false;
}

namespace {

JIG_ITEM& Cell(TCutPieces& g, int32_t i) {
    return g.aJigs[static_cast<size_t>(i)];
}
TPointI Corner0(const JIG_ITEM& j) {
    return {j.CellX, j.CellY};
}
TPointI Corner1(const JIG_ITEM& j) {
    return {j.CellR, j.CellY};
}
TPointI Corner2(const JIG_ITEM& j) {
    return {j.CellX, j.CellB};
}
TPointI Corner3(const JIG_ITEM& j) {
    return {j.CellR, j.CellB};
}

// Cell rectangles of the grid and each cell's neighbours inside it.
void LinkCells(TCutPieces& g, int32_t cols, int32_t rows) {
    // The layout comes first: it sets the rectangles read below and resets each Near entry to -1,
    // which stays on sides without a neighbour.
    LayoutCells(g);
    for (int32_t i = 0; i < cols * rows; ++i) {
        JIG_ITEM& j = Cell(g, i);
        const int32_t row = i / cols, col = i % cols;
        j.CellR = j.CellX + j.CellW - 1;
        j.CellB = j.CellY + j.CellH - 1;
        if (col > 0) j.Near[NEAR_LEFT] = static_cast<int16_t>(i - 1);
        if (row > 0) j.Near[NEAR_UP] = static_cast<int16_t>(i - cols);
        if (col < cols - 1) j.Near[NEAR_RIGHT] = static_cast<int16_t>(i + 1);
        if (row < rows - 1) j.Near[NEAR_DOWN] = static_cast<int16_t>(i + cols);
    }
}

// Every inner side with its tab: which way each cell's right and bottom knobs point is drawn
// before any side is drawn, then the vertical sides column by column, then the horizontal ones.
void DrawSides(TCutJob& cx, const TGridSetup& setup, int32_t cols, int32_t rows) {
    TCutPieces& g = cx.pieces;
    const int32_t cells = cols * rows;
    std::vector<uint8_t> rightSide(static_cast<size_t>(cells)),
        bottomSide(static_cast<size_t>(cells));
    for (int32_t i = 0; i < cells; ++i) {
        if (i % cols < cols - 1)
            rightSide[static_cast<size_t>(i)] = static_cast<uint8_t>(g.Rng.Random(2));
        if (i / cols < rows - 1)
            bottomSide[static_cast<size_t>(i)] = static_cast<uint8_t>(g.Rng.Random(2));
    }
    for (int32_t col = 0; col < cols - 1; ++col) {
        for (int32_t row = 0; row < rows; ++row) {
            // The side runs along this cell's own last pixel column in its own colour, so it
            // already belongs to this piece and is a wall to the neighbour's fill.
            const JIG_ITEM& j = Cell(g, row * cols + col);
            GridSide(cx, setup, Corner1(j), Corner3(j),
                     rightSide[static_cast<size_t>(row * cols + col)], CutColor(j.MaskId));
        }
    }
    for (int32_t row = 0; row < rows - 1; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            const JIG_ITEM& j = Cell(g, row * cols + col);
            GridSide(cx, setup, Corner2(j), Corner3(j),
                     bottomSide[static_cast<size_t>(row * cols + col)], CutColor(j.MaskId));
        }
    }
}

// With a frame the outer sides are walled off so the fills stay out of the frame.
void WallOffFrame(TCutJob& cx, int32_t cols, int32_t rows) {
    TCutPieces& g = cx.pieces;
    auto line = [&](const JIG_ITEM& j, TPointI a, TPointI b) {
        PlotLine(cx.work, a.x, a.y, b.x, b.y, CutColor(j.MaskId));
    };
    for (int32_t row = 0; row < rows; ++row) {
        const JIG_ITEM& first = Cell(g, row * cols);
        const JIG_ITEM& last = Cell(g, row * cols + cols - 1);
        line(first, Corner0(first), Corner2(first));
        line(last, Corner1(last), Corner3(last));
    }
    for (int32_t col = 0; col < cols; ++col) {
        const JIG_ITEM& top = Cell(g, col);
        const JIG_ITEM& bottom = Cell(g, (rows - 1) * cols + col);
        line(top, Corner0(top), Corner1(top));
        line(bottom, Corner2(bottom), Corner3(bottom));
    }
}

// Only the last failure is kept, so the player gets one report however many pieces fail.
struct TFailedFill {
    int32_t piece = -1; // the last piece whose centre was not white
    int32_t x = 0, y = 0;
};

// Each piece is filled from its cell's centre, where the diagonals cross.
TFailedFill FillCells(TCutJob& cx, int32_t cells) {
    TFailedFill failed;
    for (int32_t i = 0; i < cells; ++i) {
        JIG_ITEM& j = Cell(cx.pieces, i);
        const double x1 = j.CellX, y1 = j.CellY, x2 = j.CellR, y2 = j.CellB; // C0 - C3
        const double x3 = j.CellR, y3 = j.CellY, x4 = j.CellX, y4 = j.CellB; // C1 - C2
        // Crossing of two lines by determinants. A cell from 20 to 59 both ways has den = 3042, a
        // = 0 and b = 3081, which puts both coordinates at 39.5; RoundHalfEven then makes the site
        // (40, 40).
        const double den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
        double cx0 = (x1 + x2) / 2, cy0 = (y1 + y2) / 2; // a one-pixel-thin cell has no crossing
        if (den != 0) {
            const double a = x1 * y2 - y1 * x2, b = x3 * y4 - y3 * x4;
            cx0 = (a * (x3 - x4) - (x1 - x2) * b) / den;
            cy0 = (a * (y3 - y4) - (y1 - y2) * b) / den;
        }
        j.SiteX = RoundHalfEven(cx0);
        j.SiteY = RoundHalfEven(cy0);
        // A centre that is already coloured, for instance by a tab reaching that far, cannot start
        // a fill; the cell is noted and the cut goes on.
        if (cx.work.GetPixel(j.SiteX, j.SiteY) == CUT_WHITE)
            FillPiece(cx, i, false);
        else
            failed = {i, j.SiteX, j.SiteY};
    }
    return failed;
}

// White pockets left around each piece join it, and its box grows to take them in.
void AbsorbCellPockets(TCutJob& cx, int32_t cells) {
    // The box already has one TabS of room at inner sides, so the search reaches about three TabS
    // past the cell. Two other cells lie between cells of the same key: at TileS 20 and TabS 4
    // that is some 12 pixels of search against 40 of distance, so the other piece stays out of the
    // box.
    const int32_t m = 2 * cx.pieces.Cur.TabS;
    for (int32_t i = 0; i < cells; ++i) {
        JIG_ITEM& j = Cell(cx.pieces, i);
        const TPlainRect r =
            AbsorbPockets(cx, {j.BoxX - m, j.BoxY - m, j.BoxX + j.BoxW + m, j.BoxY + j.BoxH + m},
                          CutColor(j.MaskId));
        // The box becomes the extent of the pixels met, so it may shrink as well as grow. When
        // none were met, left is 10000 and right -10000, and the laid-out box stays.
        if (r.left <= r.right) {
            j.BoxX = r.left;
            j.BoxY = r.top;
            j.BoxW = r.right - r.left + 1;
            j.BoxH = r.bottom - r.top + 1;
        }
    }
}

// The outer cells' missing neighbours become the frame piece.
void LinkFrame(TCutPieces& g, int32_t cols, int32_t rows) {
    // Until AddFramePiece counts the frame, TotalTileNum is the index the frame piece will get, so
    // this has to run first.
    const auto frame = static_cast<int16_t>(g.Cur.TotalTileNum);
    for (int32_t i = 0; i < cols * rows; ++i) {
        JIG_ITEM& j = Cell(g, i);
        const int32_t row = i / cols, col = i % cols;
        if (row == 0) j.Near[NEAR_UP] = frame;
        if (row == rows - 1) j.Near[NEAR_DOWN] = frame;
        if (col == 0) j.Near[NEAR_LEFT] = frame;
        if (col == cols - 1) j.Near[NEAR_RIGHT] = frame;
    }
}

} // namespace

void CutGrid(TCutJob& cx) {
    TCutPieces& g = cx.pieces;
    JIG_P& p = g.Cur;
    const TGridSetup setup = PrepareGrid(cx);
    NewWorkSurface(cx);
    SetJigsRect(p);

    const int32_t cols = std::max(p.TilePX, 0), rows = std::max(p.TilePY, 0);
    const int32_t cells = cols * rows;
    if (g.aJigs.size() < static_cast<size_t>(cells) + 1)
        g.aJigs.resize(static_cast<size_t>(cells) + 1);
    LinkCells(g, cols, rows);
    DrawSides(cx, setup, cols, rows);
    if (g.IsFramed() && cells > 0) WallOffFrame(cx, cols, rows);
    const TFailedFill failed = FillCells(cx, cells);
    FillFrame(cx);
    AbsorbCellPockets(cx, cells);
    if (g.IsFramed()) {
        LinkFrame(g, cols, rows);
        AddFramePiece(cx);
    }
    if (failed.piece >= 0)
        AddPaintError(cx, failed.piece, failed.x, failed.y, std::string(GRID_PAINT_ERROR));
}

} // namespace quorl
