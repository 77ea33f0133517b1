/*
 * Tests how a tab template becomes pixels on the edge between two pieces. DrawEdge runs the whole
 * path: it takes a template, puts the edge's ends in order, places the points for a side and
 * height, draws them and collects the drawn pixels as a set. The other tests check the stages
 * singly: derived template fields, mirroring, the tip and its clamping, and the number of samples
 * per curve segment. The pixel sets are then checked for end points, extent and being one
 * connected chain.
 */
#include "cut/pixel_sets.h"
#include "cut/tab_curves.h"
#include "cut/tab_templates.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

using namespace quorl;

namespace {

using test::EightConnected;
using test::TPixelSet;

// Collecting into a set drops the drawing order, so two curves compare equal when they cover the
// same pixels.
TPixelSet DrawnPixels(const TMyBitmap& s, TColor c) {
    TPixelSet out;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) == c) out.insert({x, y});
    return out;
}

// Draws template t of `set` onto the edge p-q the way the cutters do.
TPixelSet DrawEdge(TTemplateSet set, int t, TPointI p, TPointI q, int side, double f,
                   bool mirror = false) {
    // The surface must hold the edge and its whole bulge, or pixels would be missing from the set;
    // the lowest point drawn here is y = 81, well inside 150.
    TMyBitmap s;
    EXPECT_TRUE(s.Create24(300, 150));
    const TAB_TEMPLATE& tpl = InitTemplates(set)[static_cast<size_t>(t)];
    // Side is applied to the ordered edge, so swapping p and q does not flip the tab.
    const TEdgeFit e = OrderEdge(p, q);
    DrawTab(s, PlaceTab(TakeTemplate(tpl, mirror), tpl, e, side, f), tpl.Count, 0xFFFFFF);
    return DrawnPixels(s, 0xFFFFFF);
}

} // namespace

TEST(TabTemplates, DerivedFields) {
    const auto irregular = InitTemplates(TTemplateSet::Irregular);
    ASSERT_EQ(irregular.size(), 16u);
    EXPECT_EQ(irregular[2].Count, 0);
    // index: rise, fall
    const int expected[16][2] = {{32, 14}, {17, 17}, {0, 0},   {28, 28}, {16, 28}, {28, 21},
                                 {32, 17}, {42, 40}, {42, 21}, {32, 30}, {6, 12},  {14, 1},
                                 {16, 16}, {32, 1},  {26, 10}, {32, 5}};
    for (size_t i = 0; i < 16; ++i) {
        // Template 2 has no points, so it has no meaningful derived fields to compare.
        if (i == 2) continue;
        EXPECT_EQ(irregular[i].Rise, expected[i][0]) << i;
        EXPECT_EQ(irregular[i].Fall, expected[i][1]) << i;
        EXPECT_EQ(irregular[i].Span, 127) << i;
        // Consecutive cubic segments share an end point, so n segments need 3n + 1 points; 28
        // points, for example, make 9 segments.
        EXPECT_EQ(irregular[i].Count % 3, 1) << i;
    }
    EXPECT_EQ(irregular[7].BaseY, 41);
    const auto grid = InitTemplates(TTemplateSet::Grid);
    ASSERT_EQ(grid.size(), 6u);
    const int rise[6] = {31, 31, 25, 31, 24, 31};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(grid[i].Rise, rise[i]) << i;
    EXPECT_EQ(grid[1].Pts, irregular[13].Pts);
    EXPECT_EQ(grid[5].Count, 28);
}

// Mirroring replaces x by 127 - x and also reverses the point order, so the outline still runs
// from x = 0 towards 127. Heights stay as they are, so the tab remains on the same side.
TEST(TabTemplates, MirrorReflectsEndForEnd) {
    const TAB_TEMPLATE& t = InitTemplates(TTemplateSet::Grid)[4];
    const TTabPoints m = TakeTemplate(t, true);
    for (int i = 0; i < t.Count; ++i) {
        EXPECT_EQ(m[static_cast<size_t>(i)].x,
                  127.0f - t.Pts[static_cast<size_t>(t.Count - 1 - i)].x);
        EXPECT_EQ(m[static_cast<size_t>(i)].y, t.Pts[static_cast<size_t>(t.Count - 1 - i)].y);
    }
    EXPECT_EQ(m[0], (TPointF{0, 31}));
    EXPECT_EQ(TakeTemplate(t, false), t.Pts);
}

// A mostly horizontal edge starts at its left end and a mostly vertical one at its upper end,
// whichever way it was given. The midpoint is whole-numbered: y is (50 + 51) / 2 = 50.
TEST(TabCurves, OrderEdgeAndTip) {
    const TEdgeFit flat = OrderEdge({228, 50}, {100, 51});
    EXPECT_EQ(flat.S, (TPointI{100, 51}));
    EXPECT_EQ(flat.M, (TPointI{164, 50}));
    const TEdgeFit steep = OrderEdge({10, 90}, {12, 20});
    EXPECT_EQ(steep.S, (TPointI{12, 20}));
    EXPECT_EQ(steep.E, (TPointI{10, 90}));
    // Side 1 is up on a horizontal edge, right on a vertical one.
    const TEdgeFit v = OrderEdge({40, 100}, {40, 0});
    EXPECT_EQ(TabTip(v, 10, 1), (TPointI{50, 50}));
    EXPECT_EQ(TabTip(v, 10, 0), (TPointI{30, 50}));
    EXPECT_EQ(TabTip(OrderEdge({0, 5}, {20, 5}), 4, 1), (TPointI{10, 1}));
}

// A tip outside the picture slides back along the line from the edge's middle, and f becomes the
// shortened height: from y = 20 to y = 2 is 18. Only the borders that belong to the given side are
// checked, and f is both read and written, so it is set again before the next case that needs it.
TEST(TabCurves, ClampTipPullsTheTipInside) {
    double f = 31;
    TPointI tip{150, -11};
    EXPECT_TRUE(ClampTip({150, 20}, tip, 1, 300, 200, f));
    EXPECT_EQ(tip, (TPointI{150, 2}));
    EXPECT_DOUBLE_EQ(f, 18);
    // Side 0 is left alone at the top, side 1 at the bottom.
    tip = {150, -11};
    f = 31;
    EXPECT_FALSE(ClampTip({150, 20}, tip, 0, 300, 200, f));
    tip = {150, 230};
    EXPECT_FALSE(ClampTip({150, 190}, tip, 1, 300, 200, f));
    // Side 0 below the picture: onto y = ImageH - 2; side 1 beyond the right: onto x = ImageW - 2.
    tip = {150, 230};
    EXPECT_TRUE(ClampTip({150, 190}, tip, 0, 300, 200, f));
    EXPECT_EQ(tip, (TPointI{150, 198}));
    EXPECT_DOUBLE_EQ(f, 8);
    tip = {320, 110};
    EXPECT_TRUE(ClampTip({280, 100}, tip, 1, 300, 200, f));
    // Only 18 of the 40 columns from 280 to 320 are allowed, a share of 0.45, so y moves 4.5 of
    // its 10 rows.
    EXPECT_EQ(tip, (TPointI{298, 104})); // 104.5 rounds to even
    tip = {-20, 50};
    EXPECT_TRUE(ClampTip({10, 50}, tip, 0, 300, 200, f));
    EXPECT_EQ(tip, (TPointI{2, 50}));
}

TEST(TabCurves, SampleCounts) {
    auto steps = [](TPointF a, TPointF b) {
        // Doubling each end point makes the cubic a straight line whose length is the distance
        // from a to b.
        const TPointF p[4] = {a, a, b, b};
        std::vector<std::pair<int32_t, int32_t>> samples;
        SampleSegment(p, [&](int32_t x, int32_t y) { samples.push_back({x, y}); });
        // Samples arrive from the last control point back to the first, so b is reported before a.
        EXPECT_EQ(samples.front(),
                  std::make_pair(static_cast<int32_t>(b.x), static_cast<int32_t>(b.y)));
        EXPECT_EQ(samples.back(),
                  std::make_pair(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y)));
        return static_cast<int>(samples.size()) - 1;
    };
    // There is about one step per 3 pixels, with at least 1 for a segment of no length and at most
    // 150: a length of 1000 would otherwise need over 300.
    EXPECT_EQ(steps({5, 5}, {5, 5}), 1);
    EXPECT_EQ(steps({0, 0}, {30, 0}), 10);
    EXPECT_EQ(steps({0, 0}, {1000, 0}), 150);
}

TEST(TabCurves, DomeLandsOnTheEdgeEnds) {
    const TPixelSet up = DrawEdge(TTemplateSet::Irregular, 13, {100, 50}, {228, 50}, 1, 31);
    EXPECT_TRUE(up.count({100, 50}));
    EXPECT_TRUE(up.count({228, 50}));
    // The tip lies over the middle of the edge, x = 164, at y = 50 - 31 = 19.
    EXPECT_TRUE(up.count({164, 19}));
    int32_t top = 1000, bottom = 0;
    for (const auto& [x, y] : up)
        top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_EQ(top, 19);
    EXPECT_EQ(bottom, 50);
    // This fails on a gap in the outline and equally on a stray pixel away from it.
    EXPECT_TRUE(EightConnected(up));
    // Given the other way round, the same curve.
    EXPECT_EQ(DrawEdge(TTemplateSet::Irregular, 13, {228, 50}, {100, 50}, 1, 31), up);
    // Side 0 bulges downward as far.
    const TPixelSet down = DrawEdge(TTemplateSet::Irregular, 13, {100, 50}, {228, 50}, 0, 31);
    // The value of bottom carries over from the upward curve, where it was 50, and the downward
    // curve must raise it to 50 + 31 = 81.
    for (const auto& [x, y] : down)
        bottom = std::max(bottom, y);
    EXPECT_EQ(bottom, 81);
    EXPECT_TRUE(EightConnected(down));
}

// A slanted edge turns and scales the template at once, so rounding could open gaps or miss the
// ends. Both must hold for all six grid shapes, plain and mirrored, since mirroring swaps which
// template end lands on which edge end.
TEST(TabCurves, EveryGridShapeIsOneChainOnSlantedEdges) {
    for (int t = 0; t < 6; ++t) {
        for (const bool mirror : {false, true}) {
            const TPixelSet px =
                DrawEdge(TTemplateSet::Grid, t, {40, 30}, {200, 90}, 0, 14, mirror);
            EXPECT_TRUE(EightConnected(px)) << t << mirror;
            EXPECT_TRUE(px.count({40, 30}) && px.count({200, 90})) << t << mirror;
        }
    }
}
