// Shape style 3 with the shipped figure library: whole cuts, and the figure steps one by one.
#include "cut/cut_checks.h"
#include "cut/levels.h"
#include "figures/figure_fixtures.h"
#include "irregular/figures_steps.h"
#include "irregular/irregular_cut_internal.h"
#include "metafile/emf_write.h"
#include "raster/compositing.h"
#include "start/cut_game.h"
#include "support/recording_ui.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace quorl;
using quorl::test::ShippedFigures;

namespace {

// One whole cut to make. The shape style is no field, because SetUpCut fixes it to 3.
struct TFigureCase {
    int32_t w, h, level;
    uint8_t border;
    uint32_t seed;
};

std::string Describe(const TFigureCase& c) {
    return std::to_string(c.w) + "x" + std::to_string(c.h) + " level " + std::to_string(c.level) +
           " border " + std::to_string(c.border) + " seed " + std::to_string(c.seed);
}

// The record is filled first, since its TotalTileNum sizes the piece table. The seed goes into the
// record and the generator alike. A failed ASSERT_TRUE leaves this function alone, so the caller
// carries on after it.
void SetUpCut(TGameState& g, const TFigureCase& c) {
    g.params.Cur = JIG_P{};
    ASSERT_TRUE(SetUpCutRecord(g.params.Cur, c.w, c.h, {c.level, 3, c.border, 0}));
    g.params.Cur.GameSeed = static_cast<int32_t>(c.seed);
    g.table.Rng.Seed(c.seed);
    g.AllocJigs(g.params.Cur.TotalTileNum + 1);
}

// The cut as CutGame makes it: the cutter's messages are shown once it is done.
void Cut(TGameState& g, IPlayerUi& ui, const TFigureCase& c, const TFigureLibrary& lib) {
    SetUpCut(g, c);
    TCutJob cx{g, nullptr, {}, {}};
    CutIrregular(cx, lib);
    ShowCutMessages(ui, cx.messages);
    // Takes the job's result over into the game's drawing state, so it has to follow the cutting.
    PublishCut(cx, g.draw);
}

// A cutter with its cells built and the edges of a painting attempt prepared.
struct TPrepared {
    // Declaration order matters: members are built top to bottom, and cx is initialised from g.
    // The cutter is a pointer because it is made only after SetUpCut has run in the constructor
    // body.
    TGameState g;
    TCutJob cx{g, nullptr, {}, {}};
    std::unique_ptr<TIrregularCutter> cutter;

    TPrepared(const TFigureCase& c, const TFigureLibrary& lib) {
        SetUpCut(g, c);
        cutter = std::make_unique<TIrregularCutter>(cx, lib);
        // Start, LayoutCells and PrepareEdges must keep this order, as the later calls work on
        // what the earlier ones leave. After them the figure steps can be called directly on the
        // cells.
        cutter->Start();
        LayoutCells(g);
        PrepareEdges(g, cutter->cells, cutter->backup);
    }
    TCellTable& Cells() { return cutter->cells; }
    // Searches the edges of a alone, relying on neighbouring cells listing each other.
    [[nodiscard]] bool Adjacent(int32_t a, int32_t b) {
        const CELL_REC& c = Cells()[static_cast<size_t>(a)];
        for (int32_t k = 0; k < c.EdgeCount; ++k)
            if (c.Edges[static_cast<size_t>(k)].Nb == b) return true;
        return false;
    }
    // Leaves out the two outermost rows and columns on each side: with TilePX = 10, columns 2 to 7
    // pass. A neighbour index of -1 gives column -1 and is rejected too, so edge neighbours can be
    // passed in unchecked.
    [[nodiscard]] bool Inner(int32_t i) const {
        const int32_t col = i % g.params.Cur.TilePX, row = i / g.params.Cur.TilePX;
        return col > 1 && col < g.params.Cur.TilePX - 2 && row > 1 && row < g.params.Cur.TilePY - 2;
    }
    // Removes the flags the preparation has set, so a test can choose its own figure cells.
    void ClearFigures() {
        for (JIG_ITEM& j : g.table.aJigs)
            j.IsFigure = 0;
    }
};

// A library of one figure: a drawing of w x h holding `records` after the solid brush.
TFigureLibrary OneFigure(int32_t w, int32_t h, const std::function<void(TEmfWriter&)>& records) {
    // Handle 1 is the brush and 2 the null pen. Selecting both before calling records means its
    // shapes are filled without an outline.
    TEmfWriter e(w, h);
    e.CreateBrush(1, 0, 0);
    e.SelectObject(1);
    e.CreatePen(2, EMF_PS_NULL, 0, 0);
    e.SelectObject(2);
    records(e);
    TFigureLibrary lib;
    lib.figures.push_back({{0, 0, w, h, 1, 1}, e.Finish()});
    return lib;
}

// Edge ends are doubles; the casts drop the fraction, so ends that fall on the same pixel compare
// equal.
std::array<TPointI, 2> EndPoints(const EDGE_REC& e) {
    return {TPointI{static_cast<int32_t>(e.X1), static_cast<int32_t>(e.Y1)},
            TPointI{static_cast<int32_t>(e.X2), static_cast<int32_t>(e.Y2)}};
}

int32_t FigurePieces(const TGameState& g) {
    int32_t n = 0;
    for (int32_t i = 0; i < g.params.Cur.TileNum; ++i)
        n += g.table.aJigs[static_cast<size_t>(i)].IsFigure != 0;
    return n;
}

} // namespace

// Whole cuts over sizes, levels, frames and seeds: the checks every cutter passes, figure pieces
// among the pieces, and the same seed giving the same bytes.
TEST(FigureCut, CutsArePartitionsWithWholeFiguresAndReproduce) {
    const TFigureLibrary& lib = ShippedFigures();
    const TFigureCase cases[] = {
        {300, 200, 0, 0, 1}, {300, 200, 0, 1, 2}, {640, 480, 0, 0, 3}, {640, 480, 3, 1, 4},
        {517, 389, 2, 0, 7}, {333, 777, 5, 1, 9}, {800, 600, 9, 1, 6}, {1000, 700, 13, 1, 10},
    };
    for (const TFigureCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        TGameState g;
        test::RecordingUi ui;
        Cut(g, ui, c, lib);
        EXPECT_TRUE(test::CheckCut(g, {.figureContactsListed = true}));
        // Without this, a cutter that made ordinary pieces throughout could still pass.
        EXPECT_GT(FigurePieces(g), 0);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.size() << " messages";
        // Half the cases have an odd seed (1, 3, 7, 9) and are cut twice. The second run gets its
        // own game and UI, so nothing carried over from the first can help the match.
        if (c.seed % 2 == 1) {
            TGameState again;
            test::RecordingUi ui2;
            Cut(again, ui2, c, lib);
            EXPECT_EQ(test::CutBytes(g), test::CutBytes(again));
        }
    }
}

// The game's way: the program's library from the program folder, CutGame with the seed.
TEST(FigureCut, ThroughTheGamesCuttingStep) {
    test::RecordingUi ui;
    const TResultOf<TFigureLibrary> loaded = LoadFigures(QUORL_BUILD_DATA_DIR, ui);
    ASSERT_TRUE(loaded);
    const TFigureLibrary& lib = *loaded;
    TGameState g;
    g.params.Cur = JIG_P{};
    ASSERT_TRUE(SetUpCutRecord(g.params.Cur, 400, 300, {4, 3, 1, 0}));
    ASSERT_TRUE(CutGame(g, ui, 4711, TCutAssets{nullptr, &lib}));
    EXPECT_TRUE(test::CheckCut(g));
    EXPECT_GT(FigurePieces(g), 0);

    TGameState direct;
    // The same size, level, border and seed without CutGame and with the test's own library. Equal
    // fingerprints show that neither the game's route nor its loading changes the cut.
    Cut(direct, ui, {400, 300, 4, 1, 4711}, ShippedFigures());
    EXPECT_EQ(test::CutFingerprint(g), test::CutFingerprint(direct));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(FigureSteps, FitFigureFitsIntoTheBoxThenEnlargesByAFifth) {
    // The box comes first, then the figure: 100 x 80 fits into 60 x 60 at 0.6, and a fifth more
    // makes 0.72, so 72 wide and 57.6 rounded to 58 high.
    const TFigureFit small = FitFigure(60, 60, 100, 80);
    EXPECT_EQ(small.s, 72);
    EXPECT_EQ(small.t, 58);
    EXPECT_DOUBLE_EQ(small.z, 0.72);
    // The box would allow a factor of 3, but the fit is held at 1 before the fifth is added.
    const TFigureFit large = FitFigure(300, 300, 100, 80); // never enlarged beyond a fifth
    EXPECT_EQ(large.s, 120);
    EXPECT_EQ(large.t, 96);
    EXPECT_DOUBLE_EQ(large.z, 1.2);
    // 40 / 50 = 0.8 is less than 200 / 100 = 2, and 0.8 * 1.2 = 0.96.
    const TFigureFit tall = FitFigure(40, 200, 50, 100); // the width decides
    EXPECT_EQ(tall.s, 48);
    EXPECT_EQ(tall.t, 96);
    EXPECT_DOUBLE_EQ(tall.z, 0.96);
}

TEST(FigureSteps, ScanToColourStopsNextToTheFigure) {
    JIG_P p;
    p.ImageW = 60;
    p.ImageH = 40;
    SetJigsRect(p);
    TMyBitmap work;
    ASSERT_TRUE(work.Create24(65, 45));
    FillBox(work, 0, 0, 60, 40, CUT_WHITE);
    const TColor c = CutColor(125);
    FillBox(work, 30, 10, 10, 10, c);
    const TPlainRect all{0, 0, 59, 39};
    TPointI at;
    // The square covers x 30..39 and y 10..19. The scan stops at the first point with a neighbour
    // of the colour, one short of the square.
    ASSERT_TRUE(ScanToColour(work, p, c, {5, 15}, {55, 15}, all, at));
    EXPECT_EQ(at, (TPointI{29, 15}));
    // Diagonal neighbours count.
    ASSERT_TRUE(ScanToColour(work, p, c, {5, 20}, {55, 20}, all, at));
    // Row 20 is just below the square, and (29, 20) touches (30, 19) at the corner. Row 21 is one
    // too far.
    EXPECT_EQ(at, (TPointI{29, 20}));
    EXPECT_FALSE(ScanToColour(work, p, c, {5, 21}, {55, 21}, all, at));
    // Only points inside the rectangle are tried.
    ASSERT_TRUE(ScanToColour(work, p, c, {5, 15}, {55, 15}, {32, 0, 59, 39}, at));
    // The points 29 to 31 are passed over, and the first one tried already lies in the square.
    EXPECT_EQ(at, (TPointI{32, 15}));
    EXPECT_FALSE(ScanToColour(work, p, c, {5, 30}, {55, 30}, all, at));
    // Start and end in one point: the point itself must have the colour.
    EXPECT_FALSE(ScanToColour(work, p, c, {29, 15}, {29, 15}, all, at));
    ASSERT_TRUE(ScanToColour(work, p, c, {31, 15}, {31, 15}, all, at));
    EXPECT_EQ(at, (TPointI{31, 15}));
    // Neighbours outside the jigsaw rectangle do not count.
    p.BorderStyle = 1;
    SetJigsRect(p);
    FillBox(work, 0, 0, 20, 5, c);
    EXPECT_FALSE(ScanToColour(work, p, c, {2, 20}, {2, 22}, all, at));
}

// A pair of neighbouring figure cells survives the first pass and loses its first cell in the
// second; a cell with two figure neighbours goes in the first. A dropped cell's replacement
// never has a figure neighbour.
TEST(FigureSteps, ThinningDropsCrowdedFigureCells) {
    TPrepared prep({640, 480, 3, 0, 21}, ShippedFigures());
    const int32_t n = prep.g.params.Cur.TileNum;
    int32_t a = -1, b = -1, x = -1, y = -1, z = -1;
    // Looks for two patterns among the inner cells: a neighbouring pair a, b, and a cell x with
    // neighbours y and z. Staying away from the rim avoids edges without a neighbour.
    for (int32_t i = 0; i < n && (a < 0 || x < 0); ++i) {
        if (!prep.Inner(i)) continue;
        const CELL_REC& c = prep.Cells()[static_cast<size_t>(i)];
        std::vector<int32_t> inner;
        for (int32_t k = 0; k < c.EdgeCount; ++k)
            if (prep.Inner(c.Edges[static_cast<size_t>(k)].Nb))
                inner.push_back(c.Edges[static_cast<size_t>(k)].Nb);
        // Makes a the lower index, the one expected to go in the second pass.
        if (a < 0 && !inner.empty() && inner[0] > i) a = i, b = inner[0];
        // y and z must not touch, or they too would have two figure neighbours and the outcome
        // would depend on which cell is dropped first.
        for (size_t u = 0; u < inner.size() && x < 0; ++u)
            for (size_t v = u + 1; v < inner.size() && x < 0; ++v)
                if (!prep.Adjacent(inner[u], inner[v])) x = i, y = inner[u], z = inner[v];
    }
    ASSERT_GE(a, 0);
    ASSERT_GE(x, 0);
    TFigureSteps steps(prep.cx, prep.Cells(), ShippedFigures());
    // True when no figure cell has a figure neighbour. An edge without a neighbour (Nb < 0) fails
    // as well, so figure cells at the rim are not accepted. All cells are checked, which includes
    // replacements chosen by Thin.
    auto noCrowding = [&] {
        for (int32_t i = 0; i < n; ++i) {
            if (!prep.g.table.aJigs[static_cast<size_t>(i)].IsFigure) continue;
            const CELL_REC& c = prep.Cells()[static_cast<size_t>(i)];
            for (int32_t k = 0; k < c.EdgeCount; ++k) {
                const int32_t nb = c.Edges[static_cast<size_t>(k)].Nb;
                if (nb < 0 || prep.g.table.aJigs[static_cast<size_t>(nb)].IsFigure) return false;
            }
        }
        return true;
    };

    prep.ClearFigures();
    prep.g.table.aJigs[static_cast<size_t>(a)].IsFigure =
        prep.g.table.aJigs[static_cast<size_t>(b)].IsFigure = 1;
    // The argument is the number of figure neighbours a cell may keep: with 1 the pair stays. With
    // 0 below, a goes, after which b has none left and stays.
    steps.Thin(1);
    EXPECT_TRUE(prep.g.table.aJigs[static_cast<size_t>(a)].IsFigure);
    EXPECT_TRUE(prep.g.table.aJigs[static_cast<size_t>(b)].IsFigure);
    steps.Thin(0);
    EXPECT_FALSE(prep.g.table.aJigs[static_cast<size_t>(a)].IsFigure);
    EXPECT_TRUE(prep.g.table.aJigs[static_cast<size_t>(b)].IsFigure);
    EXPECT_TRUE(noCrowding());

    prep.ClearFigures();
    for (const int32_t i : {x, y, z})
        prep.g.table.aJigs[static_cast<size_t>(i)].IsFigure = 1;
    // x has two figure neighbours, above the limit of 1; y and z have just x and stay.
    steps.Thin(1);
    EXPECT_FALSE(prep.g.table.aJigs[static_cast<size_t>(x)].IsFigure);
    EXPECT_TRUE(prep.g.table.aJigs[static_cast<size_t>(y)].IsFigure);
    EXPECT_TRUE(prep.g.table.aJigs[static_cast<size_t>(z)].IsFigure);
}

// After shortening no live edge between ordinary cells starts or ends inside a figure, and
// the edges a figure covers completely are out of the painting.
TEST(FigureSteps, EdgesUnderAFigureAreCutBackOrDropped) {
    TPrepared prep({640, 480, 0, 0, 33}, ShippedFigures());
    TFigureSteps steps(prep.cx, prep.Cells(), ShippedFigures());
    // The order counts: thinning settles which cells are figures, Place paints them into the work
    // bitmap, and Shorten needs those painted pixels to cut the extended edges against.
    steps.Thin(1);
    steps.Thin(0);
    steps.Place();
    steps.Extend();
    // An edge between two cells is stored on both sides and counts twice, which does no harm in a
    // before and after comparison.
    auto live = [&] {
        int32_t count = 0;
        for (const CELL_REC& c : prep.Cells())
            for (int32_t k = 0; k < c.EdgeCount; ++k)
                count += c.Edges[static_cast<size_t>(k)].Live;
        return count;
    };
    const int32_t before = live();
    steps.Shorten();
    EXPECT_LT(live(), before);
    for (const CELL_REC& c : prep.Cells()) {
        if (prep.g.table.aJigs[static_cast<size_t>(c.Cell)].IsFigure) continue;
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            const EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            // Edges that are dropped, have no cell behind them or border a figure are left out.
            if (!e.Live || e.Nb < 0 || prep.g.table.aJigs[static_cast<size_t>(e.Nb)].IsFigure)
                continue;
            // Figures are painted in their own cut colours, so a white pixel means that the edge
            // ends outside them.
            EXPECT_EQ(prep.cx.work.GetPixel(static_cast<int32_t>(e.X1), static_cast<int32_t>(e.Y1)),
                      CUT_WHITE);
            EXPECT_EQ(prep.cx.work.GetPixel(static_cast<int32_t>(e.X2), static_cast<int32_t>(e.Y2)),
                      CUT_WHITE);
        }
    }
}

// Figures that cover a neighbour's seed are erased again, and figures that cover nothing are
// never drawn: either way the cells become ordinary pieces.
TEST(FigureSteps, RejectedFiguresLeaveNothingBehind) {
    // The polygon fills the 10 x 10 drawing from one unit before its origin, so each figure is a
    // solid block that covers whatever lies beneath it.
    const TFigureLibrary boxes = OneFigure(10, 10, [](TEmfWriter& e) {
        e.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{-1, -1}, {10, -1}, {10, 10}, {-1, 10}});
    });
    TPrepared prep({640, 480, 2, 0, 5}, boxes);
    TFigureSteps steps(prep.cx, prep.Cells(), boxes);
    steps.Thin(1);
    steps.Thin(0);
    const JIG_P& p = prep.g.params.Cur;
    // Recorded after thinning and before Place, so a flag lost later was taken away by Place.
    std::vector<uint8_t> was;
    std::vector<int32_t> figures;
    for (int32_t i = 0; i < p.TileNum; ++i) {
        was.push_back(prep.g.table.aJigs[static_cast<size_t>(i)].IsFigure);
        if (was.back()) figures.push_back(i);
    }
    ASSERT_GT(figures.size(), 4u);
    // The first figure gets a neighbour's seed under its site; across the second runs an edge
    // of a neighbour that does not meet the figure's own edge.
    const int32_t seeded = figures[0], crossed = figures[2];
    // Adding TilePX goes one row down in the grid. The cell's site is moved onto the figure's own,
    // in the middle of the block.
    JIG_ITEM& below = prep.g.table.aJigs[static_cast<size_t>(seeded + p.TilePX)];
    below.SiteX = prep.g.table.aJigs[static_cast<size_t>(seeded)].SiteX;
    below.SiteY = prep.g.table.aJigs[static_cast<size_t>(seeded)].SiteY;
    {
        const CELL_REC& c = prep.Cells()[static_cast<size_t>(crossed)];
        const EDGE_REC& e = c.Edges[0];
        CELL_REC& n = prep.Cells()[static_cast<size_t>(e.Nb)];
        for (int32_t k = 0; k < n.EdgeCount; ++k) {
            EDGE_REC& o = n.Edges[static_cast<size_t>(k)];
            auto meets = [&](double x, double y) {
                return (x == e.X1 && y == e.Y1) || (x == e.X2 && y == e.Y2);
            };
            // Edges shared with the figure cell, or touching an end of its edge 0, are passed
            // over.
            if (o.Nb == crossed || meets(o.X1, o.Y1) || meets(o.X2, o.Y2)) continue;
            const JIG_ITEM& f = prep.g.table.aJigs[static_cast<size_t>(crossed)];
            // A level segment from 3 pixels left to 3 right of the figure's site, so it runs
            // through the middle of the block.
            o.X1 = f.SiteX - 3, o.Y1 = f.SiteY, o.X2 = f.SiteX + 3, o.Y2 = f.SiteY;
            break;
        }
    }
    steps.Place();
    EXPECT_FALSE(prep.g.table.aJigs[static_cast<size_t>(seeded)].IsFigure);
    EXPECT_FALSE(prep.g.table.aJigs[static_cast<size_t>(crossed)].IsFigure);
    int32_t kept = 0, erased = 0;
    for (int32_t i = 0; i < p.TileNum; ++i) {
        if (!was[static_cast<size_t>(i)]) continue;
        const JIG_ITEM& j = prep.g.table.aJigs[static_cast<size_t>(i)];
        // A figure is painted in the colour of its piece's MaskId, so counting that colour inside
        // the piece's box shows whether anything of it is left.
        const TColor k = CutColor(j.MaskId);
        int64_t pixels = 0;
        for (int32_t y = j.BoxY; y < j.BoxY + j.BoxH; ++y)
            for (int32_t x = j.BoxX; x < j.BoxX + j.BoxW; ++x)
                pixels += prep.cx.work.GetPixel(x, y) == k;
        if (!j.IsFigure) {
            ++erased;
            EXPECT_EQ(pixels, 0) << i;
            continue;
        }
        ++kept;
        EXPECT_GT(pixels, 0) << i;
        const int32_t col = i % p.TilePX, row = i / p.TilePX;
        // A kept figure must not cover the site of an ordinary cell up to two rows or columns
        // away. The bounds are clamped to the grid.
        for (int32_t r = std::max(row - 2, 0); r <= std::min(row + 2, p.TilePY - 1); ++r)
            for (int32_t q = std::max(col - 2, 0); q <= std::min(col + 2, p.TilePX - 1); ++q) {
                const JIG_ITEM& o = prep.g.table.aJigs[static_cast<size_t>(r * p.TilePX + q)];
                if (!o.IsFigure) {
                    EXPECT_NE(prep.cx.work.GetPixel(o.SiteX, o.SiteY), k) << i;
                }
            }
    }
    EXPECT_GT(kept, 0);
    // The two cells spoiled above are the minimum; others may be rejected as well.
    EXPECT_GE(erased, 2);

    // Brush and pen are selected but nothing is drawn, so no figure can cover a pixel. The cut
    // must still be complete, with ordinary pieces alone.
    const TFigureLibrary empty = OneFigure(10, 10, [](TEmfWriter&) {});
    TGameState g;
    test::RecordingUi ui;
    Cut(g, ui, {400, 300, 2, 1, 5}, empty);
    EXPECT_EQ(FigurePieces(g), 0);
    EXPECT_TRUE(test::CheckCut(g));
    EXPECT_TRUE(ui.messages.empty());
}

// Two extended edges of a cell that cross are cut back to the crossing on the side of the
// cell's site, and the two cells beyond them get a new edge from the crossing to the figure.
// With no figure to go to, the attempt is given up.
TEST(FigureSteps, CrossingEdgesAreCutAndTheirNeighboursMeetAtTheFigure) {
    for (const bool withFigure : {true, false}) {
        SCOPED_TRACE(withFigure);
        TPrepared prep({640, 480, 3, 0, 21}, ShippedFigures());
        prep.ClearFigures();
        const JIG_P& p = prep.g.params.Cur;
        // Row 4, column 4 for the cell and row 8, column 9 for the figure, well apart so that the
        // painted square stays clear of the crossing.
        const int32_t cell = 4 * p.TilePX + 4, figure = 8 * p.TilePX + 9;
        CELL_REC& c = prep.Cells()[static_cast<size_t>(cell)];
        ASSERT_GE(c.EdgeCount, 2);
        EDGE_REC& e = c.Edges[0];
        EDGE_REC& f = c.Edges[1];
        const TPointI site{prep.g.table.aJigs[static_cast<size_t>(cell)].SiteX,
                           prep.g.table.aJigs[static_cast<size_t>(cell)].SiteY};
        // With the site as origin, e runs level from (-10, 6) to (10, 6) and f upright from (3,
        // -4) to (3, 16), so they cross at (3, 6).
        e.X1 = site.x - 10, e.Y1 = e.Y2 = site.y + 6, e.X2 = site.x + 10;
        f.X1 = f.X2 = site.x + 3, f.Y1 = site.y - 4, f.Y2 = site.y + 16;
        // Set by hand, as Extend is not run here. FigB names the figure for the second end of the
        // edge, with -1 for none.
        e.Moved = f.Moved = 1;
        e.FigB = f.FigB = static_cast<int16_t>(withFigure ? figure : -1);
        const JIG_ITEM& fig = prep.g.table.aJigs[static_cast<size_t>(figure)];
        // The square reaches 5 pixels from the site to each side; the tip of the new edge is
        // measured against it.
        FillBox(prep.cx.work, fig.SiteX - 5, fig.SiteY - 5, 11, 11, CutColor(fig.MaskId));
        // Read before the repair, which appends an edge to u and so changes the count.
        const int32_t u = e.Nb, v = f.Nb, uEdges = prep.Cells()[static_cast<size_t>(u)].EdgeCount;

        TFigureSteps steps(prep.cx, prep.Cells(), ShippedFigures());
        if (!withFigure) {
            EXPECT_FALSE(steps.RepairCrossings());
            continue;
        }
        ASSERT_TRUE(steps.RepairCrossings());
        // The site lies left of f and above e, so both keep their first end and have the second
        // moved to the crossing.
        const TPointI cross{site.x + 3, site.y + 6};
        EXPECT_EQ(EndPoints(e), (std::array<TPointI, 2>{TPointI{site.x - 10, site.y + 6}, cross}));
        EXPECT_EQ(EndPoints(f), (std::array<TPointI, 2>{TPointI{site.x + 3, site.y - 4}, cross}));
        EXPECT_EQ(e.FigB, -1);
        EXPECT_EQ(f.FigB, -1);
        const EDGE_REC& twin =
            prep.Cells()[static_cast<size_t>(e.Twin.Cell)].Edges[static_cast<size_t>(e.Twin.Slot)];
        // The neighbour's copy of the edge has to move too, or the two cells would disagree about
        // their common border.
        EXPECT_EQ(EndPoints(twin), EndPoints(e));

        const CELL_REC& cu = prep.Cells()[static_cast<size_t>(u)];
        ASSERT_EQ(cu.EdgeCount, uEdges + 1);
        // The new edge is appended, so the old count is its slot.
        const EDGE_REC& added = cu.Edges[static_cast<size_t>(uEdges)];
        EXPECT_EQ(added.Nb, v);
        EXPECT_TRUE(added.Live && added.Moved);
        EXPECT_EQ(added.FigB, figure);
        EXPECT_EQ(EndPoints(added)[0], cross);
        // The larger of the two coordinate distances suits a square: 5 is its last pixel, 6 the
        // first one outside.
        const TPointI tip = EndPoints(added)[1];
        // Just outside the figure's square.
        EXPECT_EQ(std::max(std::abs(tip.x - fig.SiteX), std::abs(tip.y - fig.SiteY)), 6);
        const EDGE_REC& back = prep.Cells()[static_cast<size_t>(added.Twin.Cell)]
                                   .Edges[static_cast<size_t>(added.Twin.Slot)];
        // The edge is entered in v as well, with u as its neighbour and the same ends, so both
        // cells describe it alike.
        EXPECT_EQ(added.Twin.Cell, v);
        EXPECT_EQ(back.Nb, u);
        EXPECT_EQ(EndPoints(back), EndPoints(added));
    }
}
