#include "shell/layout.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(PlayArea, ThreeModesOnAScreenWithAPanel) {
    // 1280 x 1024 with a 30-pixel panel at the bottom, caption 19, frame 4 x 4.
    const TScreenMetrics m{1280, 1024, 0, 0, 1280, 994, 19, 4, 4};
    const TPlayArea win = ComputePlayArea(m, TWindowMode::Windowed, 0, 0);
    EXPECT_EQ(win.fieldW, 1272);
    EXPECT_EQ(win.fieldH, 932);
    EXPECT_EQ(win.largestW, 1280);
    EXPECT_EQ(win.largestH, 994 - 19 - 35);
    EXPECT_EQ(win.maxW, 1280);
    EXPECT_EQ(win.maxH, 994);
    EXPECT_EQ(win.tableMinW, 1272);
    EXPECT_EQ(win.tableMinH, 932);

    const TPlayArea max = ComputePlayArea(m, TWindowMode::Maximised, 0, 0);
    EXPECT_EQ(max.fieldW, 1280);
    EXPECT_EQ(max.fieldH, 994 - 19 - 35);

    const TPlayArea full = ComputePlayArea(m, TWindowMode::FullScreen, 1280, 1024);
    EXPECT_EQ(full.fieldW, 1280);
    EXPECT_EQ(full.fieldH, 989);
    EXPECT_EQ(full.largestW, 1288);
    EXPECT_EQ(full.largestH, 997);
    EXPECT_EQ(full.maxW, 0); // no limit
    EXPECT_EQ(full.tableMinH, 989);
}

TEST(PlayArea, LeavingFullScreenFillsTheWorkArea) {
    const TScreenMetrics m{1280, 1024, 0, 0, 1280, 994, 19, 4, 4};
    EXPECT_EQ(WindowedClientRect(m), (TClientRect{4, 23, 1272, 994 - 8 - 19}));
    // A panel at the top moves the work area down; no window manager means no frame.
    const TScreenMetrics bare{1024, 768, 0, 30, 1024, 738, 0, 0, 0};
    EXPECT_EQ(WindowedClientRect(bare), (TClientRect{0, 30, 1024, 738}));
}

TEST(Toolbar, GapsChangeAtTheTableEdges) {
    struct Case {
        int32_t w;
        bool full;
        TGaps want;
    } const cases[] = {
        {500, false, {10, 1}},  {640, false, {10, 1}}, {641, false, {12, 2}},
        {641, true, {8, 2}},    {800, false, {12, 2}}, {801, false, {24, 8}},
        {1024, false, {24, 8}}, {1024, true, {20, 8}}, {1025, false, {26, 10}},
        {1920, true, {26, 10}},
    };
    for (const Case& c : cases) {
        const TGaps g = ToolbarGaps(c.w, c.full);
        EXPECT_EQ(g.a, c.want.a) << c.w << (c.full ? " full" : "");
        EXPECT_EQ(g.b, c.want.b) << c.w << (c.full ? " full" : "");
    }
}

TEST(Toolbar, ButtonsFollowEachOtherWithTheirGaps) {
    // At 800 windowed: a = 12, b = 2; every button 29 wide.
    const auto p = LayoutToolbar(800, false);
    EXPECT_EQ(p[BI_App].left, 4);
    EXPECT_EQ(p[BI_Open].left, 4 + 29 + 12);
    EXPECT_EQ(p[BI_Save].left, 45 + 29 + 2);
    EXPECT_EQ(p[BI_Download].left, 76 + 29 + 12);
    // 20 buttons follow App: 13 group gaps and 7 inner ones (Save, BkgCur, Win2, Pocket2..4,
    // Arrange).
    EXPECT_EQ(p[BI_Help].left, 4 + 20 * 29 + 13 * 12 + 7 * 2);
    EXPECT_FALSE(p[BI_Close].visible);
    EXPECT_FALSE(p[BI_Min].visible);
    for (const auto& b : p)
        EXPECT_EQ(b.top, 2);

    // Full screen at 1024: Close at the right edge, Min before it, both 25 wide.
    const auto f = LayoutToolbar(1024, true);
    EXPECT_TRUE(f[BI_Close].visible);
    EXPECT_EQ(f[BI_Close].left, 994);
    EXPECT_EQ(f[BI_Close].width, 25);
    EXPECT_EQ(f[BI_Min].left, 994 - 8 - 25);
    EXPECT_LT(f[BI_Help].left + 29, f[BI_Min].left); // the row fits in front of them
    EXPECT_EQ(f[BI_Open].left, 4 + 29 + 20);
}

// Buttons that do not fit go, from the end of the row, into one overflow button placed after
// the last that fits; nothing visible crosses the window's edge or full screen's Min button.
TEST(Toolbar, ButtonsThatDoNotFitGoIntoTheOverflowButton) {
    struct Case {
        int32_t w;
        bool full;
        size_t hidden; // how many buttons the overflow button lists
    };
    const Case cases[] = {
        {787, false, 0}, // Help ends at 783, 4 pixels inside
        {786, false, 2}, // Help and Options make room for the overflow button
        {640, false, 4}, {500, false, 8}, {801, false, 5}, // the wider gaps from 801 on
        {985, false, 0}, {984, false, 2}, {1024, false, 0}, {1920, false, 0},
        {1024, true, 0}, {800, true, 0},  {640, true, 6},   {500, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + (c.full ? " full" : ""));
        auto p = LayoutToolbar(c.w, c.full);
        const TToolbarOverflow o = FitToolbar(p, c.w, c.full);
        ASSERT_EQ(o.buttons.size(), c.hidden);
        const int32_t end = c.full ? p[BI_Min].left - ToolbarGaps(c.w, c.full).a : c.w - 4;
        int32_t lastRight = 0;
        for (int i = 0; i < TOOL_BUTTON_COUNT; ++i) {
            const bool listed =
                std::find(o.buttons.begin(), o.buttons.end(), TButton(i)) != o.buttons.end();
            if (i == BI_Min || i == BI_Close) continue;
            EXPECT_EQ(p[i].visible, !listed) << i;
            if (p[i].visible) {
                EXPECT_LE(p[i].left + p[i].width, end) << i;
                lastRight = std::max(lastRight, p[i].left + p[i].width);
            }
        }
        if (c.hidden == 0) continue;
        // The listed ones are the end of the row, in its order.
        EXPECT_EQ(o.buttons.back(), BI_Help);
        for (size_t k = 1; k < o.buttons.size(); ++k)
            EXPECT_LT(p[o.buttons[k - 1]].left, p[o.buttons[k]].left);
        EXPECT_EQ(o.place.left, lastRight + ToolbarGaps(c.w, c.full).a);
        EXPECT_LE(o.place.left + o.place.width, end);
    }
}

TEST(Toolbar, SheetRowsAndProgressFill) {
    EXPECT_EQ(ButtonSheetY(true, false, false), 1);
    EXPECT_EQ(ButtonSheetY(true, true, false), 31);
    EXPECT_EQ(ButtonSheetY(true, false, true), 31);
    EXPECT_EQ(ButtonSheetY(false, true, true), 61);
    EXPECT_EQ(ButtonSheetX(21), 631);
    EXPECT_EQ(ProgressFill(3, 6, 230), 115);
    EXPECT_EQ(ProgressFill(0, 100, 230), 0);
    EXPECT_EQ(ProgressFill(7, 6, 230), 230); // an overshooting caller never overdraws
    EXPECT_EQ(ProgressFill(1, 0, 230), 0);
}

} // namespace
} // namespace quorl
