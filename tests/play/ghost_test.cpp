// The ghost picture: where it lies (frame, largest group, after that group moves) and that it
// is drawn on the shown side only, never in pockets.
#include "play/event_script.h"
#include "play_fixtures.h"

#include <gtest/gtest.h>

namespace quorl::test {
namespace {

constexpr TLevelChoices kGrid{13, 0, 0, 1, 1, 0};
constexpr TLevelChoices kFramedGrid{13, 0, 1, 1, 1, 0};

struct TGhostGame {
    TTempDir dir;
    std::unique_ptr<TTable> t;

    explicit TGhostGame(const TLevelChoices& c) {
        MakeTestJigsaw(dir / "pic.qrl", 480, 320);
        t = std::make_unique<TTable>(900, 700, dir / "t.tmp");
        TPlayParams p;
        p.StarDelayMs = 0;
        t->play.SetParams(p);
        EXPECT_TRUE(t->Start(dir / "pic.qrl", c));
        for (int32_t i = 0; i < n(); ++i) {
            JIG_ITEM& j = jig(i);
            j.Rot = 0;
            j.Group = i;
            j.Win = MW_SIDE0;
            t->g.UpdateJigGeometry(i);
            j.X = 700 + (i % 4) * 5;
            j.Y = 20 + i * 25;
        }
        t->g.SortOrder();
    }
    int32_t n() const { return t->g.params.Cur.TotalTileNum; }
    JIG_ITEM& jig(int32_t i) { return t->g.table.aJigs[static_cast<size_t>(i)]; }
    // Pieces `pieces` as one group in orientation 0 with the picture's corner at (ox, oy).
    void Place(std::initializer_list<int32_t> pieces, int32_t ox, int32_t oy) {
        const int32_t group = *pieces.begin();
        for (int32_t i : pieces) {
            jig(i).X = ox + jig(i).BoxX;
            jig(i).Y = oy + jig(i).BoxY;
            jig(i).Group = group;
        }
        t->g.SortOrder();
    }
    TGhostPlace Shown() {
        t->play.RequestFull();
        t->play.Redraw();
        return t->play.Ghost();
    }
    uint32_t PixelAt(int32_t x, int32_t y) {
        const uint8_t* p = t->play.Surface().PixelPtr(x, y);
        return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    }
};

TEST(PlayGhost, LiesByTheFrameOrTheLargestGroupOfTheShownSide) {
    TGhostGame g(kGrid);
    ASSERT_TRUE(FeedEventLine(g.t->play, "command ghost on"));
    // Single pieces only: nothing to go by.
    EXPECT_FALSE(g.Shown().shown);
    // Two groups: the larger one; of two equal ones, the one with the lowest piece.
    g.Place({5, 6}, 40, 30);
    g.Place({10, 11, 12}, 60, 50);
    TGhostPlace p = g.Shown();
    ASSERT_TRUE(p.shown);
    EXPECT_EQ(p.win, MW_SIDE0);
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 50);
    g.Place({1, 2, 3}, 20, 10);
    EXPECT_EQ(g.Shown().x, 20);
    // Turned a quarter, the group carries the turned picture with it.
    for (int32_t i : {1, 2, 3}) {
        g.jig(i).Rot = 1;
        g.t->g.UpdateJigGeometry(i);
    }
    p = g.Shown();
    EXPECT_EQ(p.rot, 1);
    EXPECT_EQ(p.x, g.jig(1).X - g.jig(1).SrcX);
    // The largest group on the other side counts only there.
    for (int32_t i : {1, 2, 3, 10, 11, 12})
        g.jig(i).Win = MW_SIDE1;
    EXPECT_EQ(g.Shown().x, 40);
    g.t->play.Command("side1");
    p = g.Shown();
    EXPECT_EQ(p.win, MW_SIDE1);
    ASSERT_TRUE(FeedEventLine(g.t->play, "command ghost off"));
    EXPECT_FALSE(g.Shown().shown);

    // With a frame on the side, the frame decides, whatever the groups are.
    TGhostGame f(kFramedGrid);
    f.t->play.SetGhost(true);
    const int32_t frame = f.n() - 1;
    f.jig(frame).X = 150;
    f.jig(frame).Y = 120;
    f.Place({0, 1, 2, 3}, 10, 10);
    p = f.Shown();
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 120);
    // The frame sent to the other side: the largest group here.
    f.jig(frame).Win = MW_SIDE1;
    EXPECT_EQ(f.Shown().x, 10);
}

TEST(PlayGhost, FollowsTheLargestGroupWhenItIsDroppedAndShowsOnlyOnTheTable) {
    TGhostGame g(kGrid);
    g.Place({0, 1, 2, 6, 7, 8}, 100, 100);
    g.t->play.ShowPocket(MW_POCKET1, true);
    const TMyWin& side = g.t->g.table.Wins[MW_SIDE0];
    const TMyWin& pocket = g.t->g.table.Wins[MW_POCKET1];
    // A table point inside the picture's place but away from the pieces, and a pocket point.
    const int32_t tx = side.Client.Left + 100 + 470 - side.ViewX,
                  ty = side.Client.Top + 100 + 310 - side.ViewY;
    const int32_t px = pocket.Client.Left + 5, py = pocket.Client.Bottom - 5;
    g.Shown();
    const uint32_t tableOff = g.PixelAt(tx, ty), pocketOff = g.PixelAt(px, py);
    g.t->play.SetGhost(true);
    ASSERT_EQ(g.Shown().x, 100);
    EXPECT_NE(g.PixelAt(tx, ty), tableOff);
    EXPECT_EQ(g.PixelAt(px, py), pocketOff);
    // Dragged by 40 pixels: the ghost stays while the group is held and follows on the drop.
    int32_t x = -1, y = -1;
    ASSERT_TRUE(g.t->play.PressPointOf(0, x, y));
    const std::string from = std::to_string(x) + " " + std::to_string(y);
    const std::string to = std::to_string(x + 40) + " " + std::to_string(y);
    ASSERT_EQ(FeedEventScript(g.t->play, "down " + from + " left\nmove " + to), 0);
    EXPECT_EQ(g.t->play.Ghost().x, 100);
    ASSERT_EQ(FeedEventScript(g.t->play, "up " + to + " left"), 0);
    EXPECT_EQ(g.t->play.Ghost().x, 140);
    // What the play area shows is what a full redraw draws.
    std::vector<uint32_t> shown;
    for (int32_t k = 0; k < 200; ++k)
        shown.push_back(g.PixelAt(side.Client.Left + 3 * k, side.Client.Top + 2 * k));
    g.Shown();
    for (int32_t k = 0; k < 200; ++k)
        EXPECT_EQ(shown[static_cast<size_t>(k)],
                  g.PixelAt(side.Client.Left + 3 * k, side.Client.Top + 2 * k));
}

} // namespace
} // namespace quorl::test
