// The game windows: layout, hit codes, scrolling, placement and keeping windows reachable.
#include "play/glass.h"
#include "play/win_layout.h"
#include "play_fixtures.h"

#include <gtest/gtest.h>

namespace quorl::test {
namespace {

// A pocket at (100, 100) with a client of cw x ch (bars included) and the given content.
TMyWin Pocket(int32_t cw, int32_t ch, int32_t contentW, int32_t contentH) {
    // Content is set before PlaceWin because the layout decides from the content size which bars
    // to show. The size passed in still contains the bars, so Pocket(200, 150, 400, 100) ends up
    // with a client only 133 high.
    TMyWin w;
    InitWin(w, MW_POCKET1, WK_POCKET);
    w.Visible = true;
    w.ContentW = contentW;
    w.ContentH = contentH;
    PlaceWin(w, 100, 100, cw, ch);
    return w;
}

TEST(LayoutWin, ScrollBarsFollowTheContent) {
    struct Case {
        int32_t contentW, contentH;
        bool hBar, vBar;
        int32_t clientW, clientH, frameW, frameH;
    };
    // A bar takes 17 pixels from the client and leaves the frame alone: 200 - 17 = 183 and 150 -
    // 17 = 133. The frame adds 4 pixels left, right and below and 22 on top, hence 200 + 8 = 208
    // and 150 + 26 = 176. One pixel of excess content, as in the last row, is enough to bring up a
    // bar.
    const Case cases[] = {
        {0, 0, false, false, 200, 150, 208, 176},     // empty pocket
        {200, 150, false, false, 200, 150, 208, 176}, // exactly as large: no bars
        {400, 100, true, false, 200, 133, 208, 176},  // wider only
        {100, 400, false, true, 183, 150, 208, 176},  // taller only
        {201, 151, true, true, 183, 133, 208, 176},   // both
    };
    for (const Case& c : cases) {
        const TMyWin w = Pocket(200, 150, c.contentW, c.contentH);
        SCOPED_TRACE(testing::Message() << c.contentW << "x" << c.contentH);
        EXPECT_EQ(w.HBar, c.hBar);
        EXPECT_EQ(w.VBar, c.vBar);
        EXPECT_EQ(w.Client.Width, c.clientW);
        EXPECT_EQ(w.Client.Height, c.clientH);
        EXPECT_EQ(w.Frame.Width, c.frameW);
        EXPECT_EQ(w.Frame.Height, c.frameH);
        EXPECT_EQ(w.Client.Left, 104);
        EXPECT_EQ(w.Client.Top, 122);
        EXPECT_EQ(w.ViewX, 0);
        EXPECT_EQ(w.ViewY, 0);
    }
    // Limits: a client below the minimum grows to it.
    const TMyWin small = Pocket(10, 10, 0, 0);
    EXPECT_EQ(small.Client.Width, 78);
    EXPECT_EQ(small.Client.Height, 78);
}

TEST(LayoutWin, ThumbIsNeverNarrowerThan12AndStaysInItsTrack) {
    // 200 visible pixels out of 100000 would give a thumb narrower than one pixel, so the minimum
    // applies.
    TMyWin w = Pocket(200, 150, 100000, 100);
    const TMyRect& thumb = w.Buttons[BTN_HTHUMB].Rect;
    EXPECT_EQ(thumb.Width, 12);
    // ViewX is written directly, so PlaceThumbs has to run before the thumb's rectangle changes.
    // At this largest offset the thumb must end flush with the track although it is wider than its
    // true share.
    w.ViewX = 100000 - w.Client.Width;
    PlaceThumbs(w);
    EXPECT_EQ(thumb.Right, w.HTrack.Right);
}

TEST(HitWinElement, CodesOfAPocketsParts) {
    // Frame (100, 100) .. (307, 275), horizontal bar shown.
    TMyWin w = Pocket(200, 150, 400, 100);
    // Right and Bottom are inclusive: 100 + 208 - 1 = 307 and 100 + 176 - 1 = 275.
    ASSERT_EQ(w.Frame.Right, 307);
    ASSERT_EQ(w.Frame.Bottom, 275);
    struct Case {
        int32_t x, y, code;
    };
    // A corner wins over the two edges that meet there: (101, 101) gives HT_TOPLEFT, neither
    // HT_TOP nor HT_LEFT. The free part of the track counts as the arrow on that side. Caption,
    // client and points outside the frame all give HT_NONE, so the code alone cannot tell them
    // apart.
    const Case cases[] = {
        {100, 150, HT_LEFT},        {307, 150, HT_RIGHT},       {150, 101, HT_TOP},
        {150, 275, HT_BOTTOM},      {101, 101, HT_TOPLEFT},     {101, 274, HT_BOTTOMLEFT},
        {306, 274, HT_BOTTOMRIGHT}, {290, 260, HT_BOTTOMRIGHT}, // grip
        {300, 105, HT_CLOSE},       {110, 260, HT_LEFTARROW},   {275, 260, HT_RIGHTARROW},
        {150, 260, HT_HTHUMB},      {250, 260, HT_RIGHTARROW}, // track right of the thumb
        {200, 110, HT_NONE},        {200, 180, HT_NONE},        {99, 150, HT_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitWinElement(w, c.x, c.y, false), c.code) << c.x << "," << c.y;
    // With true as the last argument the hit test also changes state: it marks the button under
    // the point as hot and pressed.
    EXPECT_EQ(HitWinElement(w, 300, 105, true), HT_CLOSE);
    EXPECT_TRUE(w.Buttons[BTN_CLOSE].Hot);
    EXPECT_TRUE(w.Buttons[BTN_CLOSE].Pressed);
    // The same point hit the close button just before, so visibility alone turns the answer into
    // HT_NONE.
    w.Visible = false;
    EXPECT_EQ(HitWinElement(w, 300, 105, false), HT_NONE);
}

TEST(HitWinElement, TableGripAndGlassDiagonal) {
    TMyWin t;
    InitWin(t, MW_SIDE0, WK_TABLE);
    t.Visible = true;
    // Content larger than the window both ways brings up both bars, with the grip in the corner
    // where they meet.
    t.ContentW = 2000;
    t.ContentH = 2000;
    PlaceWin(t, 0, 0, 800, 600);
    EXPECT_EQ(HitWinElement(t, 790, 590, false), HT_BOTTOMRIGHT);
    EXPECT_EQ(HitWinElement(t, 400, 300, false), HT_NONE);
    EXPECT_EQ(HitWinElement(t, 400, 590, false), HT_RIGHTARROW); // track right of the thumb
    EXPECT_EQ(HitWinElement(t, 5, 590, false), HT_LEFTARROW);

    GLASS_P g;
    CreateGlass(g);
    g.Win.Visible = true;
    // The zone is a rectangle, but a hit also depends on the side of its diagonal: the lower right
    // corner belongs to the grip, the upper left corner does not.
    const TMyRect z = g.Win.Zones[ZONE_GRIP];
    EXPECT_EQ(HitWinElement(g.Win, z.Right, z.Bottom, false), HT_BOTTOMRIGHT);
    EXPECT_EQ(HitWinElement(g.Win, z.Left, z.Top, false), HT_NONE);
}

TEST(ScrollAndDrag, StepsThumbDragAndBothSidesShareTheView) {
    TWinTable t;
    CreateWindows(t);
    // Writing Frame does not lay out the window, so LayoutWin must follow before the bars, client
    // and tracks can be used.
    for (int32_t s = 0; s < 2; ++s) {
        t[s].Frame.InitSize(0, 0, 400, 300);
        t[s].ContentW = 1000;
        t[s].ContentH = 300;
        LayoutWin(t[s]);
    }
    TMyWin& w = t[MW_SIDE0];
    ASSERT_TRUE(w.HBar);
    ASSERT_FALSE(w.VBar);
    ScrollStep(w, HT_RIGHTARROW);
    EXPECT_EQ(w.ViewX, 100);
    // 21 steps of 100 would reach 2100; the view stops where its right edge meets the content's.
    // The step back then counts from that stop, not from a remembered overshoot.
    for (int k = 0; k < 20; ++k)
        ScrollStep(w, HT_RIGHTARROW);
    EXPECT_EQ(w.ViewX, 1000 - w.Client.Width);
    ScrollStep(w, HT_LEFTARROW);
    EXPECT_EQ(w.ViewX, 1000 - w.Client.Width - 100);
    // The third argument is the wanted left edge of the thumb, in the same coordinates as HTrack.
    // A position left of the track gives view 0.
    DragThumb(w, HT_HTHUMB, -50);
    EXPECT_EQ(w.ViewX, 0);
    DragThumb(w, HT_HTHUMB, w.HTrack.Left + 40);
    // 40 pixels along the track stand for 40 / HTrack.Width of the 1000 content pixels, truncated
    // to an integer.
    EXPECT_EQ(w.ViewX, 40 * 1000 / w.HTrack.Width) << w.HTrack.Width;
    // Scrolling was applied to side 0 alone. This call carries its view and thumb position over to
    // side 1, so it has to come after the scroll.
    CopyTableGeometry(t, MW_SIDE0);
    EXPECT_EQ(t[MW_SIDE1].ViewX, w.ViewX);
    EXPECT_EQ(t[MW_SIDE1].Buttons[BTN_HTHUMB].Rect.Left, w.Buttons[BTN_HTHUMB].Rect.Left);
}

TEST(Pockets, ShownEmptyPocketsCascadeFromTheRightEdge) {
    TTable t(1600, 900, "/tmp/unused");
    for (int32_t p = MW_POCKET1; p <= MW_POCKET3; ++p)
        t.play.ShowPocket(p, true);
    // The first pocket starts at 1600 - 400 = 1200. Each further one sits 40 pixels to the left
    // and 40 down, so the third is at 1200 - 80 = 1120 and 80.
    const int32_t lefts[] = {1200, 1160, 1120}, tops[] = {0, 40, 80};
    for (int32_t k = 0; k < 3; ++k) {
        const TMyWin& w = t.g.table.Wins[MW_POCKET1 + k];
        EXPECT_TRUE(w.Visible);
        EXPECT_EQ(w.Frame.Left, lefts[k]);
        EXPECT_EQ(w.Frame.Top, tops[k]);
        EXPECT_EQ(w.Frame.Width, 400);
        EXPECT_EQ(w.Frame.Height, 225);
    }
    // The last one shown is on top and active.
    EXPECT_EQ(t.g.table.Wins.Stack[WIN_COUNT - 1], MW_POCKET3);
    EXPECT_EQ(t.g.table.Wins.Current, MW_POCKET3);
    // Hiding the active pocket hands activity to the side.
    t.play.ShowPocket(MW_POCKET3, false);
    // Pockets 1 and 2 are still shown here, yet neither becomes current.
    EXPECT_EQ(t.g.table.Wins.Current, MW_SIDE0);
}

TEST(Pockets, DraggedAlmostOutComesBackOnRelease) {
    TTable t(1600, 900, "/tmp/unused");
    t.play.ShowPocket(MW_POCKET1, true);
    TMyWin& w = t.g.table.Wins[MW_POCKET1];
    // Grab the caption and drag until only the right 30 pixels remain.
    const int32_t gx = w.Frame.Left + 50, gy = w.Frame.Top + 10;
    t.play.MouseDown(MB_LEFT, 0, gx, gy);
    // The frame starts out with its right edge at 1599, so dx is -1570 and columns 0 to 29 stay in
    // view.
    const int32_t dx = -(w.Frame.Right - 29);
    t.play.MouseMove(0, gx + dx, gy + 300);
    // While the button is down the frame follows the pointer past the limit; the correction comes
    // with MouseUp.
    EXPECT_EQ(w.Frame.Right, 29);
    t.play.MouseUp(MB_LEFT, 0, gx + dx, gy + 300);
    // Twice the 22 pixels of border and caption stay in view, columns 0 to 43. The height of 300
    // was reachable already and is kept.
    EXPECT_EQ(w.Frame.Right, 2 * (4 + 18) - 1);
    EXPECT_EQ(w.Frame.Top, 300);

    // Dragged below the play area: the caption stays reachable.
    t.play.MouseDown(MB_LEFT, 0, w.Frame.Left + 60, w.Frame.Top + 10);
    t.play.MouseMove(0, w.Frame.Left + 60, 2000);
    t.play.MouseUp(MB_LEFT, 0, w.Frame.Left + 60, 2000);
    // Grabbed 10 pixels below its top, the frame would start at 1990. It is held at 878, which
    // leaves its upper 22 rows inside the area.
    EXPECT_EQ(w.Frame.Top, 900 - 22);
}

TEST(Pockets, CloseButtonAndResizeByTheGrip) {
    TTable t(1600, 900, "/tmp/unused");
    t.play.ShowPocket(MW_POCKET2, true);
    TMyWin& w = t.g.table.Wins[MW_POCKET2];
    // This is a copy because w.Frame changes with each drag and the later checks need the starting
    // edges.
    const TMyRect f = w.Frame;
    // The bottom-right corner follows the pointer, the top-left stays.
    t.play.MouseDown(MB_LEFT, 0, f.Right, f.Bottom);
    t.play.MouseMove(0, f.Right - 100, f.Bottom + 50);
    t.play.MouseUp(MB_LEFT, 0, f.Right - 100, f.Bottom + 50);
    EXPECT_EQ(w.Frame.Left, f.Left);
    EXPECT_EQ(w.Frame.Top, f.Top);
    EXPECT_EQ(w.Frame.Right, f.Right - 100);
    EXPECT_EQ(w.Frame.Bottom, f.Bottom + 50);
    // The left edge: the right edge stays, the client never gets below its minimum.
    t.play.MouseDown(MB_LEFT, 0, w.Frame.Left, w.Frame.Top + 60);
    // Pulling the left edge onto the right one asks for no width at all, so the minimum of 78
    // takes effect.
    t.play.MouseMove(0, w.Frame.Right, w.Frame.Top + 60);
    t.play.MouseUp(MB_LEFT, 0, w.Frame.Right, w.Frame.Top + 60);
    EXPECT_EQ(w.Frame.Right, f.Right - 100);
    EXPECT_EQ(w.Client.Width, 78);

    // The reference gives the button's place after both resizes. Pressing leaves the pocket open;
    // the release over the button hides it.
    const TMyRect& close = w.Buttons[BTN_CLOSE].Rect;
    t.play.MouseDown(MB_LEFT, 0, close.Left + 5, close.Top + 5);
    EXPECT_TRUE(w.Visible);
    t.play.MouseUp(MB_LEFT, 0, close.Left + 5, close.Top + 5);
    EXPECT_FALSE(w.Visible);
}

TEST(WinAt, PiecesMoveIntoPocketsButNeverIntoTheHiddenSide) {
    TTable t(1600, 900, "/tmp/unused");
    t.play.ShowPocket(MW_POCKET1, true);
    // ShowPocket made the pocket current, and WinAt passes over the current window, so the side is
    // activated again before the pocket can be found.
    ActivateWin(t.g.table.Wins, t.play.Glass().Win, MW_SIDE0);
    const TMyRect& c = t.g.table.Wins[MW_POCKET1].Client;
    EXPECT_EQ(WinAt(t.g.table.Wins, c.Left + 5, c.Top + 5), MW_POCKET1);
    EXPECT_EQ(WinAt(t.g.table.Wins, 10, 10), -1); // the current window itself
    t.g.table.Wins[MW_SIDE1].Visible = true;      // even a shown second side is not a target
    EXPECT_EQ(WinAt(t.g.table.Wins, 10, 10), -1);
    ActivateWin(t.g.table.Wins, t.play.Glass().Win, MW_POCKET1);
    t.g.table.Wins[MW_SIDE1].Visible = false;
    EXPECT_EQ(WinAt(t.g.table.Wins, 10, 10), MW_SIDE0);
}

TEST(Glass, PointsInsideTheLensMapToWhatTheyShow) {
    GLASS_P g;
    CreateGlass(g);
    g.Win.Visible = true;
    struct Case {
        int32_t zoom, x, y;
        bool inside;
        int32_t mx, my;
    };
    // The distance from the centre (120, 120) is divided by the zoom: x 60 at zoom 2 gives 120 -
    // 60 / 2 = 90, and x 239 at zoom 3 gives 120 + 119 / 3 = 159. The point (5, 5) is in the
    // corner outside the lens and comes back unchanged.
    const Case cases[] = {
        {2, 120, 120, true, 120, 120}, {2, 60, 120, true, 90, 120},   {2, 200, 60, true, 160, 90},
        {3, 60, 120, true, 100, 120},  {3, 239, 120, true, 159, 120}, {2, 5, 5, false, 5, 5},
    };
    for (const Case& c : cases) {
        SetGlassZoom(g, c.zoom);
        // MapGlassPoint writes its result into these arguments, so it is given copies.
        int32_t x = c.x, y = c.y;
        EXPECT_EQ(MapGlassPoint(g, x, y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(x, c.mx);
        EXPECT_EQ(y, c.my);
    }
    // The zoom buttons swap.
    SetGlassZoom(g, 3);
    EXPECT_FALSE(g.Win.Buttons[BTN_ZOOM3].Visible);
    EXPECT_TRUE(g.Win.Buttons[BTN_ZOOM2].Visible);
    // Moved to the far right, the glass comes back to keep 38 pixels in reach.
    g.Win.Frame.MoveTo(5000, -1000);
    ClampWin(g.Win, 1600, 900);
    EXPECT_EQ(g.Win.Frame.Left, 1600 - 38);
    // Bottom is inclusive: rows 0 to 37 are the 38 that stay.
    EXPECT_EQ(g.Win.Frame.Bottom, 37);
}

} // namespace
} // namespace quorl::test

namespace quorl::test {
namespace {

TEST(Pan, TheTableFollowsTheHandOnBothSides) {
    TTable t(400, 300, "/tmp/unused");
    t.play.SetUpTable(1000, 900);
    const TMyWin& w = t.g.table.Wins[MW_SIDE0];
    ASSERT_TRUE(w.HBar && w.VBar);
    // Show the middle first, then drag the table 30 pixels right and 20 down.
    DragThumb(t.g.table.Wins[MW_SIDE0], HT_HTHUMB, w.HTrack.Left + 100);
    // Both thumbs are moved off the start of their tracks because the pan pushes them back, by 30
    // of 100 pixels across and 20 of 80 down.
    DragThumb(t.g.table.Wins[MW_SIDE0], HT_VTHUMB, w.VTrack.Top + 80);
    const int32_t vx = w.ViewX, vy = w.ViewY, tx = w.Buttons[BTN_HTHUMB].Rect.Left;
    t.play.StartPan(200, 150);
    t.play.MouseMove(0, 230, 170);
    // The thumb moves pixel for pixel against the hand, and the view follows from the thumb in the
    // ratio of content to track. That is why the view is tested for its direction and the thumb
    // for its exact place.
    EXPECT_EQ(w.Buttons[BTN_HTHUMB].Rect.Left, tx - 30);
    EXPECT_LT(w.ViewX, vx);
    EXPECT_LT(w.ViewY, vy);
    t.play.MouseUp(MB_RIGHT, 0, 230, 170);
    EXPECT_EQ(t.g.table.Wins[MW_SIDE1].ViewX, w.ViewX);
    EXPECT_EQ(t.g.table.Wins[MW_SIDE1].ViewY, w.ViewY);
    t.play.MouseMove(0, 300, 300); // released: nothing follows any more
    EXPECT_EQ(t.g.table.Wins[MW_SIDE1].ViewX, w.ViewX);
    // A pan still running would have moved the thumb again on the way to (300, 300).
    EXPECT_EQ(w.Buttons[BTN_HTHUMB].Rect.Left, tx - 30);
}

} // namespace
} // namespace quorl::test
