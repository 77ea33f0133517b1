// Drawing the play area: layers over the cached scene, the dragged group's sprite, clipping,
// the frame piece, the selection tint, the glass, and a golden picture of a small table with every
// window shown.
#include "play/drag_sprite.h"
#include "play/play_render.h"
#include "play/win_layout.h"
#include "play_fixtures.h"
#include "raster/compositing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace quorl::test {
namespace {

bool SameSurface(const TMyBitmap& a, const TMyBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int32_t y = 0; y < a.Height(); ++y) {
        const uint8_t* p = a.RowPtr(y);
        const uint8_t* q = b.RowPtr(y);
        for (int32_t x = 0; x < a.Width(); ++x, p += a.bytesPerPixel(), q += b.bytesPerPixel())
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) return false;
    }
    return true;
}

// A started game of 18 pieces plus the frame, with shadows and emboss, on 640 x 400.
struct TStarted : TTable {
    TTempDir& dir;
    explicit TStarted(TTempDir& d,
                      TEffectOptions fx = {EMBOSS_FAT_CARD, WOOD_SHADOWS, DEFAULT_WOOD_COLOR},
                      int32_t fieldW = 640, int32_t fieldH = 400)
        : TTable(fieldW, fieldH, d / "t.tmp"), dir(d) {
        MakeTestJigsaw(d / "pic.qrl", 240, 160);
        TPlayParams p;
        p.Effects = fx;
        play.SetParams(p);
        job.options.Effects = fx;
        EXPECT_TRUE(Start(d / "pic.qrl", {13, 0, 1, 1, 1, 1}, 31));
    }
    TRenderScene Scene(int32_t dragGroup, int32_t dragWin, const TMyBitmap& cache) {
        return {g,         play.Glass(), skins, play.Thumb(),     cache, nullptr, play.Paint(),
                dragGroup, dragWin,      {},    flags.bGameLoaded};
    }
    TSkins skins = [] {
        TSkins s;
        MakePlainSkins(s);
        return s;
    }();
};

TEST(Compose, DraggedLayerOverTheCachedSceneEqualsTheWholeScene) {
    TTempDir dir;
    TStarted t(dir);
    // The top group and a selected piece below it are lifted.
    t.g.SortOrder();
    const int32_t top = t.g.draw.aOrder.back().Index;
    const int32_t sel = t.g.draw.aOrder[t.g.draw.aOrder.size() - 2].Index;
    t.g.table.aJigs[static_cast<size_t>(sel)].Selected = 1;
    // Keep the selected piece drawn on top of the rest, as a drag raises it.
    t.g.table.aJigs[static_cast<size_t>(sel)].Group = t.g.params.Cur.TotalTileNum + 5;
    t.g.SortOrder();
    TMyBitmap whole, cache, layered;
    for (TMyBitmap* s : {&whole, &cache, &layered})
        ASSERT_TRUE(s->Create32(640, 400));
    TMyRect all;
    all.InitSize(0, 0, 640, 400);
    Compose(whole, all, CK_ALL, t.Scene(t.g.table.aJigs[static_cast<size_t>(top)].Group, 0, cache));
    Compose(cache, all, CK_NO_DRAGGED,
            t.Scene(t.g.table.aJigs[static_cast<size_t>(top)].Group, 0, cache));
    EXPECT_FALSE(SameSurface(whole, cache));
    Compose(layered, all, CK_CACHE, t.Scene(-1, 0, cache));
    Compose(layered, all, CK_DRAGGED,
            t.Scene(t.g.table.aJigs[static_cast<size_t>(top)].Group, 0, cache));
    EXPECT_TRUE(SameSurface(whole, layered));
    // A selected piece shows inverted.
    EXPECT_FALSE(SameSurface(t.play.Surface(), whole));
}

TEST(Compose, MovingTheTopWindowKeepsTheSceneBehindIt) {
    TTempDir dir;
    TStarted t(dir);
    t.play.ShowPocket(MW_POCKET1, true);
    t.play.CmdToggleThumb();
    TMyBitmap expected;
    ASSERT_TRUE(expected.Create32(640, 400));
    TMyRect all;
    all.InitSize(0, 0, 640, 400);
    Compose(expected, all, CK_ALL, t.Scene(-1, -1, expected));
    // Press on the thumbnail's client (it drags by its client): layered, nothing changes.
    const TMyRect c = t.g.table.Wins[MW_THUMB].Client;
    t.play.MouseDown(MB_LEFT, 0, c.Left + 5, c.Top + 5);
    EXPECT_TRUE(SameSurface(t.play.Surface(), expected));
    t.play.MouseMove(0, c.Left + 105, c.Top + 45);
    t.play.MouseUp(MB_LEFT, 0, c.Left + 105, c.Top + 45);
    EXPECT_EQ(t.g.table.Wins[MW_THUMB].Frame.Left, 100);
    Compose(expected, all, CK_ALL, t.Scene(-1, -1, expected));
    EXPECT_TRUE(SameSurface(t.play.Surface(), expected));
}

// Pieces of the picture's top rows lying together as in the picture, corner at (x, y) of the
// first side, on top of everything: the shadows fall on each other and on what lies below.
std::vector<int32_t> JoinTopRows(TGameState& g, size_t n, int32_t x, int32_t y) {
    std::vector<int32_t> members;
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i)
        if (!g.IsFramed() || i != g.params.Cur.TotalTileNum - 1) members.push_back(i);
    std::sort(members.begin(), members.end(), [&](int32_t a, int32_t b) {
        const JIG_ITEM &ja = g.table.aJigs[static_cast<size_t>(a)],
                       &jb = g.table.aJigs[static_cast<size_t>(b)];
        return ja.CellY != jb.CellY ? ja.CellY < jb.CellY : ja.CellX < jb.CellX;
    });
    members.resize(n);
    for (int32_t i : members) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        j.Rot = 0;
        g.UpdateJigGeometry(i);
        j.X = x + j.BoxX;
        j.Y = y + j.BoxY;
        j.Win = MW_SIDE0;
        j.Group = g.params.Cur.TotalTileNum + 10;
    }
    // Group numbers 0, 1, 2, ... in drawing order, as the game keeps them.
    g.SortOrder();
    int32_t next = -1, last = -1;
    for (const ORDER_ITEM& o : g.draw.aOrder) {
        if (o.Group != last) ++next;
        last = o.Group;
        g.table.aJigs[static_cast<size_t>(o.Index)].Group = next;
    }
    g.SortOrder();
    return members;
}

// The sprite of a dragged group shows, over any background and within any clip, exactly what
// drawing each of its pieces there shows: own pixels, relief, inversion, side faces, shadows on
// each other and on the background, and the frame's strips.
TEST(DragSprite, ShowsWhatDrawingEachPieceThereShows) {
    const TEffectOptions effects[] = {{EMBOSS_FAT_CARD, WOOD_SHADOWS, DEFAULT_WOOD_COLOR},
                                      {EMBOSS_CARDBOARD, WOOD_WOOD, 0x3366AA},
                                      {EMBOSS_PAPER, WOOD_NONE, DEFAULT_WOOD_COLOR},
                                      {EMBOSS_NONE, WOOD_SHADOWS, DEFAULT_WOOD_COLOR}};
    for (const TEffectOptions& fx : effects) {
        TTempDir dir;
        TStarted t(dir, fx);
        TGameState& g = t.g;
        std::vector<int32_t> members = JoinTopRows(g, 9, 0, 0);
        g.table.aJigs[static_cast<size_t>(members[4])].Selected = 1;
        members.push_back(g.params.Cur.TotalTileNum - 1); // the frame, drawn last
        g.table.aJigs[static_cast<size_t>(members.back())].X = 30;
        std::vector<THeldPiece> held;
        const int32_t anchor = members[2];
        const JIG_ITEM& a = g.table.aJigs[static_cast<size_t>(anchor)];
        for (int32_t i : members) {
            const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
            held.push_back({i, j.X - a.X, j.Y - a.Y, j.Rot, j.Selected});
        }
        TDragSprite sprite;
        ASSERT_TRUE(sprite.Build(g, t.play.Paint(), anchor, held));
        // Noise below, the fourth byte too: it must stay as it was.
        TMyBitmap below;
        ASSERT_TRUE(below.Create32(420, 300));
        uint32_t seed = 7;
        for (int32_t k = 0; k < below.Size(); ++k) {
            seed = seed * 134775813 + 1;
            below.bits()[k] = static_cast<uint8_t>(seed >> 24);
        }
        TMyWin& w = g.table.Wins[MW_SIDE0];
        w.ViewX = 13;
        w.ViewY = -9;
        TMyRect clips[3];
        clips[0].InitSize(0, 0, 420, 300);
        clips[1].InitSize(47, 31, 150, 60); // cuts through the group and its shadows
        clips[2].InitSize(-20, 250, 500, 100);
        for (const TMyRect& clip : clips) {
            w.Client = clip;
            TMyBitmap expected, shown;
            ASSERT_TRUE(expected.Create32(420, 300));
            ASSERT_TRUE(shown.Create32(420, 300));
            std::memcpy(expected.bits(), below.bits(), static_cast<size_t>(below.Size()));
            std::memcpy(shown.bits(), below.bits(), static_cast<size_t>(below.Size()));
            for (int32_t i : members)
                DrawJig(expected, clip, w, g, i, t.play.Paint());
            const int32_t x = w.Client.Left + a.X - w.ViewX, y = w.Client.Top + a.Y - w.ViewY;
            sprite.Draw(shown, clip, x, y);
            ASSERT_EQ(std::memcmp(expected.bits(), shown.bits(), static_cast<size_t>(below.Size())),
                      0)
                << "emboss " << int{fx.EmbossStyle} << " wood " << int{fx.WoodStyle} << " clip "
                << clip.Left << "," << clip.Top;
            // In one pass over another surface: only `area` is filled.
            TMyRect area;
            area.InitSize(30, 20, 200, 150);
            TMyBitmap over, part;
            ASSERT_TRUE(over.Create32(420, 300));
            ASSERT_TRUE(part.Create32(420, 300));
            CopyBlock(part, 30, 20, 200, 150, expected, 30, 20);
            sprite.DrawOver(over, below, area, clip, x, y);
            ASSERT_EQ(std::memcmp(part.bits(), over.bits(), static_cast<size_t>(below.Size())), 0);
        }
    }
}

// Every step of a group's drag, also hanging over the client's edges and turned while held,
// shows what a full redraw of the table shows.
TEST(DragSprite, GroupDragStepsShowTheWholeScene) {
    TTempDir dir;
    TStarted t(dir);
    const std::vector<int32_t> members = JoinTopRows(t.g, 6, 200, 120);
    t.play.RequestFull();
    t.play.Redraw();
    int32_t x = 0, y = 0;
    ASSERT_TRUE(t.play.PressPointOf(members[3], x, y));
    t.play.MouseDown(MB_LEFT, 0, x, y);
    ASSERT_EQ(t.play.Hold().iDragMode, DM_PIECES);
    const int32_t steps[][2] = {{7, 3}, {-250, 10}, {0, -150}, {500, 320}, {-260, -170}};
    for (int32_t k = 0; k < 7; ++k) {
        if (k == 5) t.play.MouseWheel(1, x, y); // turned while held
        if (k < 5) {
            x += steps[k][0];
            y += steps[k][1];
        }
        t.play.MouseMove(0, x, y);
        TMyBitmap shown;
        shown.CopyFromBitmap(t.play.Surface());
        t.play.RequestFull();
        t.play.Redraw();
        ASSERT_TRUE(SameSurface(shown, t.play.Surface())) << "step " << k;
    }
    EXPECT_NE(t.g.table.aJigs[static_cast<size_t>(members[0])].Rot, 0);
    t.play.MouseUp(MB_LEFT, 0, x, y);
}

TEST(DrawJig, PiecesAreClippedToTheirWindowsClient) {
    TTempDir dir;
    TStarted t(dir);
    t.play.ShowPocket(MW_POCKET1, true);
    TMyWin& w = t.g.table.Wins[MW_POCKET1];
    TMyBitmap before, after;
    ASSERT_TRUE(before.Create32(640, 400));
    ASSERT_TRUE(after.Create32(640, 400));
    TMyRect all;
    all.InitSize(0, 0, 640, 400);
    Compose(before, all, CK_ALL, t.Scene(-1, -1, before));
    // A piece hanging over the pocket's left and top edges.
    JIG_ITEM& j = t.g.table.aJigs[0];
    j.Win = MW_POCKET1;
    j.X = -j.RotW / 2;
    j.Y = -j.RotH / 2;
    Compose(after, all, CK_ALL, t.Scene(-1, -1, after));
    bool changedInside = false;
    for (int32_t y = w.Frame.Top; y <= w.Frame.Bottom; ++y)
        for (int32_t x = w.Frame.Left; x <= w.Frame.Right; ++x) {
            const bool same = before.GetPixel(x, y) == after.GetPixel(x, y);
            if (!w.Client.Contains(x, y))
                ASSERT_TRUE(same) << x << "," << y;
            else
                changedInside |= !same;
        }
    EXPECT_TRUE(changedInside);
}

TEST(DrawJig, FrameIsDrawnAsItsFourStripsOnly) {
    TTempDir dir;
    TStarted t(dir, {EMBOSS_NONE, WOOD_NONE, DEFAULT_WOOD_COLOR});
    const int32_t f = t.g.params.Cur.TotalTileNum - 1;
    for (int32_t i = 0; i < f; ++i)
        t.g.table.aJigs[static_cast<size_t>(i)].Win = MW_POCKET4; // hidden
    t.play.RequestFull();
    t.play.Redraw();
    const JIG_ITEM& frame = t.g.table.aJigs[static_cast<size_t>(f)];
    const TMyBitmap& s = t.play.Surface();
    // Inside the strips: the picture; the middle: the table.
    EXPECT_EQ(s.GetPixel(frame.X + 120, frame.Y + 80), DEFAULT_WIN_BKG);
    EXPECT_EQ(s.GetPixel(frame.X + 5, frame.Y + 80), t.g.draw.Picture[0].GetPixel(5, 80));
    EXPECT_EQ(s.GetPixel(frame.X + 120, frame.Y + 150), t.g.draw.Picture[0].GetPixel(120, 150));
}

TEST(TintSelection, HalfWayTowardLightGreyTruncatingTowardZero) {
    TMyWin w;
    InitWin(w, MW_SIDE0, WK_TABLE);
    w.Visible = true;
    PlaceWin(w, 10, 10, 100, 100);
    w.ViewX = 5;
    TMyBitmap s;
    ASSERT_TRUE(s.Create32(200, 200));
    FillBox(s, 0, 0, 200, 200, MakeColor(0, 255, 100));
    TMyRect sel, rect;
    sel.Init(30, 20, 5, 5); // not normalised, table coordinates
    rect.InitSize(0, 0, 200, 200);
    TintSelection(s, rect, w, sel);
    // 0 -> 120, 255 -> 255 - 7 (not 247), 100 -> 170.
    EXPECT_EQ(s.GetPixel(10 + 0, 15), MakeColor(120, 248, 170));  // table x 5 at client left
    EXPECT_EQ(s.GetPixel(10 + 25, 30), MakeColor(120, 248, 170)); // table (30, 20)
    EXPECT_EQ(s.GetPixel(10 + 26, 15), MakeColor(0, 255, 100));
    EXPECT_EQ(s.GetPixel(10 + 0, 36), MakeColor(0, 255, 100));
}

TEST(Redraw, PartialRedrawWithTheGlassMatchesAFullOne) {
    TTempDir dir;
    TStarted t(dir);
    t.play.CmdToggleGlass();
    t.play.RequestFull();
    t.play.Redraw();
    TMyBitmap full;
    full.CopyFromBitmap(t.play.Surface());
    // Redraw a small rectangle that cuts the glass: the lens must not magnify itself.
    TMyRect r;
    r.InitSize(100, 100, 20, 20);
    t.play.TakeChanged();
    t.play.RequestRect(r);
    t.play.Redraw();
    EXPECT_TRUE(SameSurface(t.play.Surface(), full));
    const TMyRect changed = t.play.TakeChanged();
    EXPECT_TRUE(changed.Contains(0, 0)); // the glass frame was repainted
    EXPECT_TRUE(changed.Contains(119, 119));
    EXPECT_FALSE(changed.Contains(400, 300));
}

TEST(Redraw, LargeAreasComposedInBandsMatchOnePass) {
    TTempDir dir;
    TStarted t(dir, {EMBOSS_FAT_CARD, WOOD_SHADOWS, DEFAULT_WOOD_COLOR}, 1024, 700);
    // The scattered pieces cross the seam between the bands (row 350).
    t.play.RequestFull();
    t.play.Redraw();
    TMyBitmap one;
    ASSERT_TRUE(one.Create32(1024, 700));
    TMyRect all;
    all.InitSize(0, 0, 1024, 700);
    Compose(one, all, CK_ALL, t.Scene(-1, -1, one));
    EXPECT_TRUE(SameSurface(t.play.Surface(), one));
}

TEST(Redraw, GoldenTableWithEveryWindow) {
    TTempDir dir;
    TStarted t(dir);
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p)
        t.play.ShowPocket(p, true);
    // A few pieces in the pockets, one selected.
    for (int32_t i = 0; i < 4; ++i) {
        JIG_ITEM& j = t.g.table.aJigs[static_cast<size_t>(i)];
        j.Win = static_cast<uint8_t>(MW_POCKET1 + i);
        j.X = 4;
        j.Y = 4;
        t.play.FitContent(MW_POCKET1 + i);
    }
    t.g.table.aJigs[0].Selected = 1;
    t.play.CmdToggleThumb();
    t.play.CmdToggleGlass();
    t.g.table.Wins[MW_THUMB].Frame.MoveTo(250, 180);
    LayoutParts(t.g.table.Wins[MW_THUMB]);
    t.play.RequestFull();
    t.play.Redraw();
    TMyBitmap shot;
    shot.CopyFromBitmap(t.play.Surface());
    const std::string golden = std::string(QUORL_TEST_DATA_DIR) + "/table_golden.png";
    if (std::getenv("QUORL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SavePng(shot, golden));
    }
    const TResultOf<TMyBitmap> expected = LoadPictureFile(golden);
    ASSERT_TRUE(expected) << "regenerate with QUORL_UPDATE_GOLDEN=1";
    const bool same = SameSurface(shot, *expected);
    if (!same) (void)SavePng(shot, dir.Path() + "/../table_actual.png"); // to look at
    EXPECT_TRUE(same) << "the table differs from " << golden;
}

} // namespace
} // namespace quorl::test

namespace quorl::test {
namespace {

TEST(Glass, LensMagnifiesAndShowsBlackBeyondThePlayArea) {
    TMyBitmap play, before;
    ASSERT_TRUE(play.Create32(300, 300));
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 300; ++x)
            play.SetPixel(x, y, MakeColor(x % 256, y % 256, (x + y) % 256));
    before.CopyFromBitmap(play);
    GLASS_P g;
    CreateGlass(g);
    g.Win.Visible = true;
    g.Win.Frame.InitSize(200, 30, 240, 240); // half beyond the right edge
    LayoutWin(g.Win);
    RebuildLens(g);
    DrawLens(play, g);
    // Offsets (50, 120) and (51, 120) repeat the pixel at (200 + 60 + 25, 150).
    EXPECT_EQ(play.GetPixel(250, 150), before.GetPixel(285, 150));
    EXPECT_EQ(play.GetPixel(251, 150), before.GetPixel(285, 150));
    EXPECT_EQ(play.GetPixel(252, 150), before.GetPixel(286, 150));
    EXPECT_EQ(play.GetPixel(290, 150), 0); // its source lies beyond the play area
    EXPECT_EQ(play.GetPixel(205, 35), before.GetPixel(205, 35)); // outside the ellipse
    EXPECT_EQ(play.GetPixel(200, 150), 0xF2F2F2);                // the lit rim
}

} // namespace
} // namespace quorl::test
