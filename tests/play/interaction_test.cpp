// Playing through the input path: event scripts fed to the controller on a small grid game whose
// pieces the tests lay out by hand.
#include "play/event_script.h"
#include "play_fixtures.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace quorl::test {
namespace {

// Level 13, grid, no frame, rotation, spread, no fit: 24 pieces of a 480 x 320 picture.
constexpr TLevelChoices kGrid{13, 0, 0, 1, 1, 0};
constexpr TLevelChoices kFramedGrid{13, 0, 1, 1, 1, 0};

struct TGame {
    TTempDir dir;
    std::unique_ptr<TTable> t;

    explicit TGame(const TLevelChoices& c = kGrid, int32_t fw = 900, int32_t fh = 700) {
        MakeTestJigsaw(dir / "pic.qrl", 480, 320);
        t = std::make_unique<TTable>(fw, fh, dir / "t.tmp");
        TPlayParams p;
        p.StarDelayMs = 0;
        t->play.SetParams(p);
        EXPECT_TRUE(t->Start(dir / "pic.qrl", c));
        // Every piece alone, upright, far away in a column of its own; tests place what they use.
        for (int32_t i = 0; i < n(); ++i) {
            JIG_ITEM& j = jig(i);
            j.Rot = 0;
            j.Win = 0;
            j.Group = i;
            t->g.UpdateJigGeometry(i);
            j.X = 700 + (i % 4) * 5;
            j.Y = 20 + i * 25;
        }
        if (t->g.IsFramed()) Home(n() - 1, 100, 100);
        Commit();
    }
    int32_t n() const { return t->g.params.Cur.TotalTileNum; }
    JIG_ITEM& jig(int32_t i) {
        EXPECT_TRUE(i >= 0 && i < n()) << i;
        return t->g.table.aJigs[static_cast<size_t>(i >= 0 && i < n() ? i : 0)];
    }
    void Commit() {
        t->g.SortOrder();
        t->play.RequestFull();
        t->play.Redraw();
    }
    // Piece i where it belongs in a picture whose origin lies at (ox, oy) on the table.
    void Home(int32_t i, int32_t ox, int32_t oy) {
        jig(i).X = ox + jig(i).BoxX;
        jig(i).Y = oy + jig(i).BoxY;
    }
    void Group(std::initializer_list<int32_t> pieces, int32_t group) {
        for (int32_t i : pieces)
            jig(i).Group = group;
    }
    // The piece whose cell lies right of (dx 1) or below (dy 1) piece i's cell.
    int32_t Next(int32_t i, int32_t dx, int32_t /*dy*/) {
        int32_t best = -1;
        for (int16_t k : jig(i).Near) {
            if (k < 0 || k >= n()) continue;
            const JIG_ITEM& a = jig(i);
            const JIG_ITEM& b = jig(k);
            const bool ok = dx ? (b.CellY == a.CellY && b.CellX > a.CellX)
                               : (b.CellX == a.CellX && b.CellY > a.CellY);
            if (ok && (best < 0 || (dx ? b.CellX < jig(best).CellX : b.CellY < jig(best).CellY)))
                best = k;
        }
        return best;
    }
    std::pair<int32_t, int32_t> At(int32_t i) {
        int32_t x = -1, y = -1;
        EXPECT_TRUE(t->play.PressPointOf(i, x, y)) << "piece " << i << " cannot be hit";
        return {x, y};
    }
    void Run(const std::string& script) {
        ASSERT_EQ(FeedEventScript(t->play, script), 0) << script;
    }
    // A left-button drag of piece i by (dx, dy).
    void Drag(int32_t i, int32_t dx, int32_t dy) {
        const auto [x, y] = At(i);
        std::ostringstream s;
        s << "down " << x << ' ' << y << " left\nmove " << x + dx / 2 << ' ' << y + dy / 2
          << "\nmove " << x + dx << ' ' << y + dy << "\nup " << x + dx << ' ' << y + dy
          << " left\n";
        Run(s.str());
    }
    bool Joined(int32_t a, int32_t b) { return jig(a).Group == jig(b).Group; }
};

TEST(PlayInput, SnappingThresholdJustInsideAndOutside) {
    struct Case {
        int32_t ex, ey; // error relative to the threshold
        bool joins;
    };
    const Case cases[] = {{-1, -1, true}, {0, -1, false}, {-1, 0, false}, {-1 - 200, 0, false}};
    for (const Case& c : cases) {
        TGame g;
        const int32_t thr = g.t->play.SnapThreshold();
        ASSERT_GT(thr, 1);
        const int32_t a = 0, b = g.Next(0, 1, 0);
        ASSERT_GE(b, 0);
        g.Home(a, 100, 100);
        g.Commit();
        const int32_t tx = 100 + g.jig(b).BoxX + thr + c.ex, ty = 100 + g.jig(b).BoxY + thr + c.ey;
        g.Drag(b, tx - g.jig(b).X, ty - g.jig(b).Y);
        EXPECT_EQ(g.Joined(a, b), c.joins) << c.ex << "," << c.ey;
        if (c.joins) {
            // The dropped piece snapped into its exact place beside the other.
            EXPECT_EQ(g.jig(b).X - g.jig(a).X, g.jig(b).BoxX - g.jig(a).BoxX);
            EXPECT_EQ(g.jig(b).Y - g.jig(a).Y, g.jig(b).BoxY - g.jig(a).BoxY);
            EXPECT_EQ(g.t->ui.sounds, std::vector<std::string>{"set.wav"});
        } else {
            EXPECT_TRUE(g.t->ui.sounds.empty());
        }
        EXPECT_EQ(g.t->play.Hold().iDragMode, DM_NONE);
        EXPECT_EQ(g.t->play.Hold().iCurJig, -1);
    }
}

TEST(PlayInput, SmallerGroupMovesDroppedOneOnATieFrameNever) {
    // Row 0: p0 p1 p2 p3. The dropped side holds `dropped` pieces ending at p1, the other side
    // starts at p2 and holds `other` pieces; both are off by 3 pixels.
    struct Case {
        int32_t dropped, other;
        bool droppedMoves;
    };
    for (const Case c : {Case{1, 2, true}, Case{2, 1, false}, Case{1, 1, true}}) {
        TGame g;
        const int32_t p0 = 0, p1 = g.Next(p0, 1, 0), p2 = g.Next(p1, 1, 0), p3 = g.Next(p2, 1, 0);
        std::vector<int32_t> left = c.dropped == 2 ? std::vector{p0, p1} : std::vector{p1};
        std::vector<int32_t> right = c.other == 2 ? std::vector{p2, p3} : std::vector{p2};
        // Group numbers stay within the piece count, as the game keeps them.
        for (int32_t i : right)
            g.Home(i, 103, 100), g.jig(i).Group = right[0];
        for (int32_t i : left)
            g.Home(i, 300, 300), g.jig(i).Group = left[0];
        g.Commit();
        const int32_t beforeRight = g.jig(p2).X;
        g.Drag(p1, -200, -200);
        ASSERT_TRUE(g.Joined(p1, p2));
        EXPECT_EQ(g.jig(p2).X - g.jig(p1).X, g.jig(p2).BoxX - g.jig(p1).BoxX);
        EXPECT_EQ(g.jig(p2).X == beforeRight, c.droppedMoves) << c.dropped << " onto " << c.other;
    }
    // The frame stays where it is even when a bigger group is dropped onto it.
    TGame f(kFramedGrid);
    const int32_t frame = f.n() - 1;
    const int32_t fx = f.jig(frame).X, fy = f.jig(frame).Y;
    const int32_t p0 = 0, p1 = f.Next(0, 1, 0);
    f.Home(p0, 300, 300);
    f.Home(p1, 300, 300);
    f.Group({p0, p1}, p0);
    f.Commit();
    f.Drag(p0, -202, -198);
    EXPECT_TRUE(f.Joined(p0, frame));
    EXPECT_EQ(f.jig(frame).X, fx);
    EXPECT_EQ(f.jig(frame).Y, fy);
    EXPECT_EQ(f.jig(p0).X, 100 + f.jig(p0).BoxX);
}

TEST(PlayInput, ChainedJoinsInOneDrop) {
    // A pair (p1 p2) dropped between p0 and p3, each alone and in place: the pair is larger,
    // so each single piece moves onto it and the drop goes on to the next.
    TGame g;
    const int32_t p0 = 0, p1 = g.Next(0, 1, 0), p2 = g.Next(p1, 1, 0), p3 = g.Next(p2, 1, 0);
    g.Home(p0, 100, 100);
    g.Home(p3, 100, 100);
    g.Home(p1, 300, 300);
    g.Home(p2, 300, 300);
    g.Group({p1, p2}, p1);
    g.Commit();
    g.Drag(p1, 100 + g.jig(p1).BoxX + 2 - g.jig(p1).X, 100 + g.jig(p1).BoxY - 1 - g.jig(p1).Y);
    EXPECT_TRUE(g.Joined(p0, p1));
    EXPECT_TRUE(g.Joined(p2, p3));
    EXPECT_EQ(g.t->play.Joins(), 2);
}

// A piece laid into the gap between two groups joins both, with one sound and one star; with a
// frame the gap lies between the frame and a group, and the frame stays where it is.
TEST(PlayInput, PieceInAGapJoinsTheGroupsOnBothSides) {
    for (const bool framed : {false, true}) {
        SCOPED_TRACE(framed);
        TGame g(framed ? kFramedGrid : kGrid);
        const int32_t p0 = 0, p1 = g.Next(0, 1, 0), p2 = g.Next(p1, 1, 0), p3 = g.Next(p2, 1, 0);
        const int32_t frame = framed ? g.n() - 1 : -1;
        const int32_t fx = framed ? g.jig(frame).X : 0;
        // p0 in place (in the frame's group with a frame), p2 and p3 in place as a pair.
        const int32_t ox = framed ? 100 : 120, oy = framed ? 100 : 110;
        g.Home(p0, ox, oy);
        if (framed) g.jig(p0).Group = g.jig(frame).Group;
        g.Home(p2, ox, oy);
        g.Home(p3, ox, oy);
        g.Group({p2, p3}, p2);
        g.Commit();
        int32_t pauses = 0;
        TFinishHooks hooks;
        hooks.pause = [&](int32_t) { ++pauses; };
        g.t->play.SetFinishHooks(std::move(hooks));
        g.Drag(p1, ox + g.jig(p1).BoxX + 2 - g.jig(p1).X, oy + g.jig(p1).BoxY - 1 - g.jig(p1).Y);
        EXPECT_TRUE(g.Joined(p0, p1));
        EXPECT_TRUE(g.Joined(p1, p2));
        EXPECT_TRUE(g.Joined(p2, p3));
        EXPECT_EQ(g.t->play.Joins(), 2);
        EXPECT_EQ(g.t->ui.sounds, std::vector<std::string>{"set.wav"});
        EXPECT_EQ(pauses, 6); // the star's six frames, once
        for (const int32_t i : {p1, p2, p3})
            EXPECT_EQ(g.jig(i).X - g.jig(p0).X, g.jig(i).BoxX - g.jig(p0).BoxX) << i;
        if (framed) {
            EXPECT_TRUE(g.Joined(p0, frame));
            EXPECT_EQ(g.jig(frame).X, fx);
        }
    }
}

// Raising a selection renumbers the groups from the bottom with the selection on top, whatever
// numbers the groups had, and never lifts them past the largest integer on the way.
TEST(PlayInput, SelectionGoesOnTopWhateverTheGroupNumbers) {
    TGame g;
    g.jig(0).Group = 0x7FFFFFFF;
    g.jig(1).Group = 0x7FFFFFFE;
    g.Commit();
    g.t->play.CmdSelectAll();
    std::set<int32_t> groups;
    for (int32_t i = 0; i < g.n(); ++i) {
        EXPECT_EQ(g.jig(i).Selected, 1) << i;
        groups.insert(g.jig(i).Group);
    }
    EXPECT_EQ(groups.size(), static_cast<size_t>(g.n()));
    EXPECT_EQ(*groups.begin(), 0);
    EXPECT_EQ(*groups.rbegin(), g.n() - 1);
    // The stacking order was kept: the two largest numbers are still on top.
    EXPECT_EQ(g.jig(0).Group, g.n() - 1);
    EXPECT_EQ(g.jig(1).Group, g.n() - 2);
}

// A wheel turn over a window's caption, frame or dragging surface starts no move or resize:
// no release follows it, so the window would stick to the pointer.
TEST(PlayInput, WheelNeverStartsAWindowMove) {
    TGame g;
    TPlayController& play = g.t->play;
    play.CmdToggleThumb();
    play.ShowPocket(MW_POCKET1, true);
    const TMyWin& thumb = g.t->g.table.Wins[MW_THUMB];
    const TMyWin& pocket = g.t->g.table.Wins[MW_POCKET1];
    ASSERT_TRUE(thumb.Visible);
    ASSERT_TRUE(pocket.Visible);
    struct Spot {
        const char* what;
        const TMyWin& w;
        int32_t x, y;
    };
    const Spot spots[] = {
        {"thumbnail picture", thumb, thumb.Client.Left + thumb.Client.Width / 2,
         thumb.Client.Top + thumb.Client.Height / 2},
        {"thumbnail caption", thumb, thumb.Frame.Left + thumb.Frame.Width / 3,
         thumb.Frame.Top + (thumb.Client.Top - thumb.Frame.Top) / 2},
        {"pocket caption", pocket, pocket.Frame.Left + pocket.Frame.Width / 3,
         pocket.Frame.Top + (pocket.Client.Top - pocket.Frame.Top) / 2},
        {"pocket left edge", pocket, pocket.Frame.Left, pocket.Frame.Top + pocket.Frame.Height / 2},
    };
    for (const Spot& s : spots)
        for (const int32_t steps : {1, -1}) {
            SCOPED_TRACE(std::string(s.what) + (steps > 0 ? " up" : " down"));
            const TMyRect before = s.w.Frame;
            std::ostringstream script;
            script << "wheel " << s.x << ' ' << s.y << ' ' << steps << "\nmove " << s.x - 37 << ' '
                   << s.y + 29 << "\nmove " << s.x - 80 << ' ' << s.y + 61 << '\n';
            g.Run(script.str());
            EXPECT_EQ(s.w.Frame.Left, before.Left);
            EXPECT_EQ(s.w.Frame.Top, before.Top);
            EXPECT_EQ(s.w.Frame.Width, before.Width);
            EXPECT_EQ(s.w.Frame.Height, before.Height);
        }
    // A press with the button still moves the window.
    const Spot& c = spots[2];
    std::ostringstream drag;
    drag << "down " << c.x << ' ' << c.y << " left\nmove " << c.x - 40 << ' ' << c.y + 30 << "\nup "
         << c.x - 40 << ' ' << c.y + 30 << " left\n";
    const int32_t left = pocket.Frame.Left;
    g.Run(drag.str());
    EXPECT_EQ(pocket.Frame.Left, left - 40);
}

// The solved picture comes to the middle of the play area with a frame as without: the frame
// covers the whole picture, and piece 0 lies inside it.
TEST(PlayInput, SolvedPictureIsCentredWithAFrame) {
    TGame g(kFramedGrid);
    const int32_t frame = g.n() - 1;
    for (int32_t i = 0; i < g.n(); ++i) {
        g.Home(i, 100, 100);
        g.jig(i).Group = frame;
    }
    g.jig(0).Group = 0;
    g.Home(0, 103, 101);
    g.Commit();
    g.Drag(0, -3, -1);
    ASSERT_TRUE(g.t->flags.bSolved);
    const int32_t cx = (g.t->g.table.FieldW - g.t->g.params.Cur.ImageW) / 2;
    const int32_t cy = (g.t->g.table.FieldH - g.t->g.params.Cur.ImageH) / 2;
    EXPECT_EQ(g.jig(frame).X, cx);
    EXPECT_EQ(g.jig(frame).Y, cy);
    EXPECT_EQ(g.jig(0).X, cx + g.jig(0).BoxX);
    EXPECT_EQ(g.jig(0).Y, cy + g.jig(0).BoxY);
}

// On a table larger than the play area the finished picture comes to the middle of the part
// the player looks at, wherever the view was scrolled to, on either side.
TEST(PlayInput, SolvedPictureLiesWhereThePlayerLooks) {
    for (const int32_t side : {MW_SIDE0, MW_SIDE1}) {
        TGame g;
        TPlayParams p = g.t->play.Params();
        p.TableMinW = 2400;
        p.TableMinH = 1800;
        g.t->play.SetParams(p);
        TGameState& s = g.t->g;
        g.t->play.SetUpTable(s.params.Cur.ImageW, s.params.Cur.ImageH);
        g.t->play.ShowNewGame(side);
        TMyWin& w = s.table.Wins[side];
        ASSERT_GT(w.ContentW, w.Client.Width);
        w.ViewX = 1300;
        w.ViewY = 1000;
        for (int32_t i = 0; i < g.n(); ++i) {
            g.jig(i).Win = static_cast<uint8_t>(side);
            g.Home(i, 1400, 1100);
            g.jig(i).Group = 1;
        }
        g.jig(0).Group = 0;
        g.Home(0, 1403, 1101);
        g.Commit();
        g.Drag(0, -3, -1);
        ASSERT_TRUE(g.t->flags.bSolved);
        const int32_t left = g.jig(0).X - g.jig(0).BoxX, top = g.jig(0).Y - g.jig(0).BoxY;
        EXPECT_EQ(left, w.ViewX + (w.Client.Width - s.params.Cur.ImageW) / 2) << side;
        EXPECT_EQ(top, w.ViewY + (w.Client.Height - s.params.Cur.ImageH) / 2) << side;
        EXPECT_EQ(g.jig(g.n() - 1).Win, side);
    }
}

TEST(PlayInput, PiecesOfOtherOrientationsNeverJoin) {
    TGame g;
    const int32_t p0 = 0, p1 = g.Next(0, 1, 0);
    g.jig(p0).Rot = 2;
    g.t->g.UpdateJigGeometry(p0);
    g.Home(p0, 100, 100);
    g.Commit();
    g.Drag(p1, 100 + g.jig(p1).BoxX - g.jig(p1).X, 100 + g.jig(p1).BoxY - g.jig(p1).Y);
    EXPECT_FALSE(g.Joined(p0, p1));
}

TEST(PlayInput, RotationAboutThePointerAndTheSchemes) {
    TGame g;
    JIG_ITEM& j = g.jig(5);
    g.Home(5, 100, 100);
    g.Commit();
    const auto [x, y] = g.At(5);
    const TMyWin& w = g.t->g.table.Wins[MW_SIDE0];
    const int32_t px = x - w.Client.Left + w.ViewX, py = y - w.Client.Top + w.ViewY;
    const int32_t X = j.X, Y = j.Y, H = j.RotH;
    // Standard: Ctrl + right turns clockwise about the pointer.
    std::ostringstream s;
    s << "down " << x << ' ' << y << " right ctrl\nup " << x << ' ' << y << " right ctrl\n";
    g.Run(s.str());
    EXPECT_EQ(j.Rot, 1);
    EXPECT_EQ(j.X, px + py - Y - H + 1);
    EXPECT_EQ(j.Y, py + X - px);
    // A wheel step away from the player turns it back (Ctrl + left, counter-clockwise): the
    // piece lies exactly where it was.
    g.Run("wheel " + std::to_string(x) + " " + std::to_string(y) + " 1");
    EXPECT_EQ(j.Rot, 0);
    EXPECT_EQ(j.X, X);
    EXPECT_EQ(j.Y, Y);

    // The same combination for both turns counter-clockwise.
    TPlayParams p = g.t->play.Params();
    p.Play.RotCW_Button = p.Play.RotCCW_Button = MB_RIGHT;
    p.Play.RotCW_Shift = p.Play.RotCCW_Shift = MOD_ALT;
    g.t->play.SetParams(p);
    g.Run("down " + std::to_string(x) + " " + std::to_string(y) + " right alt");
    EXPECT_EQ(j.Rot, 3);

    // Without rotation in the game nothing turns.
    g.t->g.params.Cur.Rotate = 0;
    g.Run("down " + std::to_string(x) + " " + std::to_string(y) + " right alt");
    EXPECT_EQ(j.Rot, 3);
}

TEST(PlayInput, ModifiersRightClickAndTheOtherSide) {
    TGame g;
    g.Home(3, 100, 100);
    g.Commit();
    const auto [x, y] = g.At(3);
    const int32_t X = g.jig(3).X;
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    // Shift + left neither picks nor starts a selection rectangle.
    g.Run("down " + at + " left shift\nmove " + std::to_string(x + 40) + " " + std::to_string(y) +
          "\nup " + std::to_string(x + 40) + " " + std::to_string(y) + " left shift");
    EXPECT_EQ(g.jig(3).X, X);
    EXPECT_EQ(g.t->play.Hold().iDragMode, DM_NONE);
    EXPECT_FALSE(g.t->play.CanArrange());
    // A plain right click sends the piece under the pointer to the other side.
    g.Run("down " + at + " right\nup " + at + " right");
    EXPECT_EQ(g.jig(3).Win, 1);
    EXPECT_EQ(g.t->play.Hold().iCurJig, -1);
    // Space on key release shows the other side; a right click sends it back.
    g.Run("key space");
    EXPECT_EQ(g.t->g.table.Wins.Side, 1);
    g.Run("down " + at + " right\nup " + at + " right");
    EXPECT_EQ(g.jig(3).Win, 0);
    g.Run("key space");
    ASSERT_EQ(g.t->g.table.Wins.Side, 0);
    // The simple scheme keeps one side: Space and Ctrl + left (its sending click) do nothing.
    TPlayParams p = g.t->play.Params();
    p.Play = PLAY_SIMPLE;
    g.t->play.SetParams(p);
    g.Run("key space");
    EXPECT_EQ(g.t->g.table.Wins.Side, 0);
    g.Run("down " + at + " left ctrl\nup " + at + " left ctrl");
    EXPECT_EQ(g.jig(3).Win, 0);
    // With two sides allowed, its Ctrl + left click sends.
    p.Play.bSingleWin = 0;
    g.t->play.SetParams(p);
    g.Run("down " + at + " left ctrl\nup " + at + " left ctrl");
    EXPECT_EQ(g.jig(3).Win, 1);
}

TEST(PlayInput, TransparentCornerPicksThePieceUnderneath) {
    TGame g;
    // Piece 7 (below) and piece 0 on top of it, with a transparent corner of piece 0's box over
    // a point of piece 7.
    g.Home(7, 100, 100);
    g.t->g.SortOrder();
    const auto [x7, y7] = g.At(7);
    const JIG_ITEM& p0 = g.jig(0);
    const TMyBitmap& cut = g.t->g.draw.CutPic[0];
    int32_t cx = -1, cy = -1;
    for (int32_t y = 0; y < p0.RotH && cx < 0; ++y)
        for (int32_t x = 0; x < p0.RotW && cx < 0; ++x)
            if (cut.PixelPtr(p0.SrcX + x, p0.SrcY + y)[0] != p0.MaskId) cx = x, cy = y;
    ASSERT_GE(cx, 0);
    const TMyWin& w0 = g.t->g.table.Wins[MW_SIDE0];
    g.jig(0).X = x7 - w0.Client.Left + w0.ViewX - cx;
    g.jig(0).Y = y7 - w0.Client.Top + w0.ViewY - cy;
    g.jig(0).Group = g.n() - 1; // drawn on top
    g.jig(g.n() - 1).Group = 0;
    g.Commit();
    // The corner of piece 0's box at the point is transparent only if it is not its own pixel.
    const TMyWin& w = g.t->g.table.Wins[MW_SIDE0];
    const JIG_ITEM& j0 = g.jig(0);
    const int32_t tx = x7 - w.Client.Left + w.ViewX, ty = y7 - w.Client.Top + w.ViewY;
    const bool own =
        g.t->g.draw.CutPic[0].PixelPtr(tx + j0.SrcX - j0.X, ty + j0.SrcY - j0.Y)[0] == j0.MaskId;
    ASSERT_FALSE(own);
    EXPECT_EQ(g.t->play.HitJig(x7, y7), 7);
}

TEST(PlayInput, SelectionRectangleDragAndClickToDrag) {
    TGame g;
    g.Home(0, 100, 100);
    g.Home(2, 160, 100);
    g.Home(9, 100, 100);
    g.Commit();
    const TMyWin& w = g.t->g.table.Wins[MW_SIDE0];
    // A rectangle from empty table around pieces 0 and 2 (not 9) selects them.
    const int32_t l = w.Client.Left + 100 - 5, t = w.Client.Top + 100 - 5;
    const int32_t r = w.Client.Left + 160 + g.jig(2).BoxX + g.jig(2).BoxW + 5;
    const int32_t b = w.Client.Top + 100 + g.jig(0).BoxH + 5;
    ASSERT_EQ(g.t->play.HitJig(l, t), -1);
    g.Run("down " + std::to_string(l) + " " + std::to_string(t) + " left\nmove " +
          std::to_string(r) + " " + std::to_string(b) + "\nup " + std::to_string(r) + " " +
          std::to_string(b) + " left");
    EXPECT_TRUE(g.jig(0).Selected);
    EXPECT_TRUE(g.jig(2).Selected);
    EXPECT_FALSE(g.jig(9).Selected);
    EXPECT_TRUE(g.t->play.CanArrange());
    // Dragging a selected piece moves the whole selection and joins nothing.
    const int32_t x2 = g.jig(2).X;
    g.Drag(0, 30, 0);
    EXPECT_EQ(g.jig(2).X, x2 + 30);
    EXPECT_FALSE(g.Joined(0, 2));

    // Click-to-drag: a click 1 pixel off keeps the piece on the pointer, 2 pixels drops it.
    TPlayParams p = g.t->play.Params();
    p.Play.bClickToDrag = 1;
    g.t->play.SetParams(p);
    g.Run("down 5 5 left\nup 5 5 left"); // clears the selection
    for (const int32_t off : {1, 2}) {
        const auto [x, y] = g.At(9);
        g.Run("down " + std::to_string(x) + " " + std::to_string(y) + " left\nup " +
              std::to_string(x + off) + " " + std::to_string(y) + " left");
        EXPECT_EQ(g.t->play.Hold().iDragMode, off == 1 ? DM_PIECES : DM_NONE) << off;
        if (off == 1) {
            // The next click puts it down where the pointer is.
            const int32_t X = g.jig(9).X;
            g.Run("move " + std::to_string(x + 50) + " " + std::to_string(y) + "\ndown " +
                  std::to_string(x + 50) + " " + std::to_string(y) + " left\nup " +
                  std::to_string(x + 50) + " " + std::to_string(y) + " left");
            EXPECT_EQ(g.t->play.Hold().iDragMode, DM_NONE);
            EXPECT_EQ(g.jig(9).X, X + 50);
        }
    }
}

TEST(PlayInput, DropIntoAPocketAndPullBack) {
    TGame g;
    g.Home(4, 100, 100);
    g.Commit();
    g.t->play.ShowPocket(MW_POCKET1, true);
    const TMyWin& pk = g.t->g.table.Wins[MW_POCKET1];
    const auto [x, y] = g.At(4);
    const int32_t cx = pk.Client.Left + pk.Client.Width / 2, cy = pk.Client.Top + 20;
    g.Run("down " + std::to_string(x) + " " + std::to_string(y) + " left\nmove " +
          std::to_string(cx) + " " + std::to_string(cy) + "\nup " + std::to_string(cx) + " " +
          std::to_string(cy) + " left");
    EXPECT_EQ(g.jig(4).Win, MW_POCKET1);
    EXPECT_EQ(pk.GroupCount, 1);

    // A group dropped mostly off the table comes back only when every piece is mostly outside.
    TGame h;
    const int32_t a = 0, b = h.Next(0, 1, 0);
    h.Home(a, 10, 100);
    h.Home(b, 10, 100);
    h.Group({a, b}, a);
    h.Commit();
    const TMyWin& w = h.t->g.table.Wins[MW_SIDE0];
    const auto [ax, ay] = h.At(a);
    // Left until piece a is nearly all outside but b still mostly inside: no pull-back.
    const int32_t shiftA = -(h.jig(a).X + h.jig(a).RotW * 3 / 4) + 1 - 0;
    h.Run("down " + std::to_string(ax) + " " + std::to_string(ay) + " left\nmove " +
          std::to_string(ax + shiftA) + " " + std::to_string(ay) + "\nup " +
          std::to_string(ax + shiftA) + " " + std::to_string(ay) + " left");
    const int32_t xa = h.jig(a).X;
    EXPECT_LT(xa + h.jig(a).RotW, h.jig(a).RotW); // partly off the table, left where dropped
    (void)w;
    h.t->play.PullBack(MW_SIDE0, false);
    EXPECT_EQ(h.jig(a).X, xa);
    // Both pieces mostly off: the group comes back by the smallest shift.
    h.jig(a).X -= 1000;
    h.jig(b).X -= 1000;
    h.t->play.PullBack(MW_SIDE0, false);
    EXPECT_GT(h.jig(b).X + h.jig(b).RotW, 0);
    EXPECT_EQ(h.jig(b).X - h.jig(a).X, h.jig(b).BoxX - h.jig(a).BoxX);
}

TEST(PlayInput, CompletionOnceAndTheSolvedPicture) {
    TGame g;
    // Everything in one group but piece 0, which lies in place turned upside down.
    for (int32_t i = 0; i < g.n(); ++i) {
        g.Home(i, 100, 100);
        g.jig(i).Group = 1;
    }
    g.jig(0).Group = 0;
    g.jig(0).Rot = 2;
    g.t->g.UpdateJigGeometry(0);
    g.Home(0, 100, 100);
    g.Commit();
    // Joining is impossible while it is turned; two turns make it upright, then a drop joins and
    // completes the puzzle once.
    auto [x, y] = g.At(0);
    g.Run("wheel " + std::to_string(x) + " " + std::to_string(y) + " -2");
    EXPECT_FALSE(g.t->flags.bSolved);
    g.Home(0, 103, 100);
    g.Commit();
    g.Drag(0, -3, 0);
    EXPECT_TRUE(g.t->flags.bSolved);
    EXPECT_EQ(g.t->ui.sounds.back(), "win.wav");
    const size_t asked = g.t->ui.messages.size();
    EXPECT_EQ(asked, 1u);
    // Centred on the play area.
    EXPECT_EQ(g.jig(0).X - g.jig(0).BoxX, (g.t->g.table.FieldW - g.t->g.params.Cur.ImageW) / 2);
    // Further drops do not ask again.
    g.Drag(0, 10, 10);
    EXPECT_EQ(g.t->ui.messages.size(), asked);

    // The solved picture: black border, the picture, two white bars; a selection is not shown.
    TResultOf<TMyBitmap> plainImage = g.t->play.BuildSolvedImage();
    g.t->play.CmdSelectAll();
    TResultOf<TMyBitmap> selectedImage = g.t->play.BuildSolvedImage();
    ASSERT_TRUE(plainImage && selectedImage);
    const TMyBitmap &plain = *plainImage, &selected = *selectedImage;
    const int32_t W = g.t->g.params.Cur.ImageW, H = g.t->g.params.Cur.ImageH;
    ASSERT_EQ(plain.Width(), W + 2);
    ASSERT_EQ(plain.Height(), H + 52);
    EXPECT_EQ(plain.GetPixel(0, 0), 0u);
    EXPECT_EQ(plain.GetPixel(W / 2, H + 10), 0xFFFFFFu);
    EXPECT_EQ(plain.GetPixel(W / 2, H + 35), 0xFFFFFFu);
    EXPECT_EQ(plain.GetPixel(W / 2, H + 26), 0u);
    EXPECT_EQ(g.t->g.draw.Picture[0].GetPixel(W / 2, H / 2) & 0xFFFFFF,
              plain.GetPixel(W / 2 + 1, H / 2 + 1));
    EXPECT_EQ(MeanDifference(plain, selected), 0.0);
}

TEST(PlayCommands, ArrangeTileCascadeWeightGather) {
    TGame g(kGrid, 1600, 900);
    // Arrange of one single piece on the table does not divide by zero columns.
    g.Home(6, 100, 100);
    g.jig(6).Selected = 1;
    g.t->play.AdoptPieces();
    g.Commit();
    g.t->play.CmdArrange();
    EXPECT_EQ(g.jig(6).X, 100 + g.jig(6).BoxX);

    // Tile with every pocket empty and hidden does nothing; cascade of four.
    g.t->play.CmdTile();
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p)
        EXPECT_FALSE(g.t->g.table.Wins[p].Visible);
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p)
        g.t->play.ShowPocket(p, true);
    g.t->play.CmdCascade();
    for (int32_t k = 0; k < 4; ++k) {
        const TMyRect& f = g.t->g.table.Wins[MW_POCKET1 + k].Frame;
        EXPECT_EQ(f.Left, 1110 + 30 * k);
        EXPECT_EQ(f.Top, 34 * k);
        EXPECT_EQ(f.Width, 400);
        EXPECT_EQ(f.Height, 764);
    }

    // The weight taken while holding a piece: its group can no longer be picked up.
    TGame h;
    h.Home(1, 100, 100);
    h.Commit();
    const auto [x, y] = h.At(1);
    h.Run("down " + std::to_string(x) + " " + std::to_string(y) + " left\ncommand weight\nup " +
          std::to_string(x) + " " + std::to_string(y) + " left");
    EXPECT_EQ(h.t->play.WeightJig(), 1);
    EXPECT_EQ(h.t->g.draw.aOrder.front().Index, 1); // drawn under everything
    h.Run("down " + std::to_string(x) + " " + std::to_string(y) + " left\nmove " +
          std::to_string(x + 30) + " " + std::to_string(y) + "\nup " + std::to_string(x + 30) +
          " " + std::to_string(y) + " left");
    EXPECT_EQ(h.jig(1).X, 100 + h.jig(1).BoxX);
    h.Run("command weight");
    EXPECT_EQ(h.t->play.WeightJig(), -1);

    // Gather brings everything onto the first side and empties the pockets.
    h.jig(2).Win = MW_SIDE1;
    h.t->play.ShowPocket(MW_POCKET2, true);
    h.jig(3).Win = MW_POCKET2;
    h.Run("command gather");
    for (int32_t i = 0; i < h.n(); ++i)
        EXPECT_EQ(h.jig(i).Win, MW_SIDE0);
    EXPECT_FALSE(h.t->g.table.Wins[MW_POCKET2].Visible);
    // Emptying the pockets is asked with No as the answer a stray Return gives.
    ASSERT_FALSE(h.t->ui.messages.empty());
    EXPECT_EQ(h.t->ui.messages.back().key, "Q_Gather");
    EXPECT_EQ(h.t->ui.messages.back().buttons, TMsgButtons::YesNoDefaultNo);
}

TEST(PlayInput, MalformedEventLines) {
    TGame g;
    for (const char* bad : {"down 1 2", "down 1 2 up", "move x 2", "wheel 1 2", "up 1 2 left meta",
                            "key enter", "command nothing", "jump 1 2"})
        EXPECT_FALSE(FeedEventLine(g.t->play, bad)) << bad;
    EXPECT_EQ(FeedEventScript(g.t->play, "# a comment\n\nmove 3 4\nfly\n"), 4);
}

} // namespace
} // namespace quorl::test

namespace quorl::test {
namespace {

// Pixels whose colour differs between two surfaces of the same size (alpha aside).
int64_t DifferentPixels(const TMyBitmap& a, const TMyBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int64_t n = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            n += (a.GetPixel(x, y) & 0xFFFFFF) != (b.GetPixel(x, y) & 0xFFFFFF);
    return n;
}

// What the play area shows now, and what a full redraw of the same table shows.
int64_t DifferenceFromFullRedraw(TPlayController& play) {
    TMyBitmap shown;
    shown.CopyFromBitmap(play.Surface());
    play.RequestFull();
    play.Redraw();
    return DifferentPixels(shown, play.Surface());
}

std::string Xy(int32_t x, int32_t y) {
    return std::to_string(x) + " " + std::to_string(y);
}

TEST(PlayDrawing, DropsAndTurnsLeaveTheTableAsAFullRedrawDrawsIt) {
    // A drop without a join, a join (only the joined groups are drawn again), and a dropped
    // selection: each leaves the picture a full redraw would give.
    enum Kind { Loose, Joins, Selection };
    for (const Kind kind : {Loose, Joins, Selection}) {
        TGame g;
        const int32_t p0 = 0, p1 = g.Next(0, 1, 0);
        g.Home(p0, 100, 100);
        g.Home(3, 300, 150); // lies under the drop of the loose case
        g.Commit();
        if (kind == Selection) g.Run("down 60 60 left\nmove 690 690\nup 690 690 left");
        ASSERT_EQ(g.t->play.CanArrange(), kind == Selection);
        const int32_t tx = kind == Joins ? 100 + g.jig(p1).BoxX + 2 : 310;
        const int32_t ty = kind == Joins ? 100 + g.jig(p1).BoxY - 1 : 160;
        // Released away from the last move, as a quick hand does.
        const auto [x, y] = g.At(p1);
        const int32_t ux = x + tx - g.jig(p1).X, uy = y + ty - g.jig(p1).Y;
        g.Run("down " + Xy(x, y) + " left\nmove " + Xy(ux - 60, uy + 150) + "\nup " + Xy(ux, uy) +
              " left");
        EXPECT_EQ(g.Joined(p0, p1), kind == Joins);
        EXPECT_EQ(DifferenceFromFullRedraw(g.t->play), 0) << kind;
    }
    // A pair dropped beside a single piece pulls the single one over (it moves, not the
    // pair); with the weight on the single piece the whole group goes under a piece lying
    // across it.
    for (const bool weighted : {false, true}) {
        TGame g;
        const int32_t p0 = 0, p1 = g.Next(0, 1, 0), p2 = g.Next(p1, 1, 0);
        g.Home(p1, 300, 300);
        g.Home(p2, 300, 300);
        g.Group({p1, p2}, p1);
        g.Home(p0, 106, 103);
        g.jig(5).X = 100 + g.jig(p1).BoxX + 20;
        g.jig(5).Y = 100 + g.jig(p1).BoxY + 10;
        g.Commit();
        if (weighted) {
            const auto [wx, wy] = g.At(p0);
            g.Run("move " + Xy(wx, wy) + "\ncommand weight\ndown " + Xy(wx, wy) + " left\nup " +
                  Xy(wx, wy) + " left");
            ASSERT_EQ(g.t->play.WeightJig(), p0);
        }
        const int32_t p0x = g.jig(p0).X;
        const auto [x, y] = g.At(p2);
        const int32_t dx = 100 + g.jig(p1).BoxX - g.jig(p1).X,
                      dy = 100 + g.jig(p1).BoxY - g.jig(p1).Y;
        g.Run("down " + Xy(x, y) + " left\nmove " + Xy(x + dx - 40, y + dy + 90) + "\nup " +
              Xy(x + dx, y + dy) + " left");
        ASSERT_TRUE(g.Joined(p0, p1));
        EXPECT_NE(g.jig(p0).X, p0x); // the single piece moved
        EXPECT_EQ(g.jig(p0).Group < g.jig(5).Group, weighted);
        EXPECT_EQ(DifferenceFromFullRedraw(g.t->play), 0) << weighted;
    }
    // A turn by the wheel redraws only the turned group, over the pieces it lay on.
    TGame g;
    g.Home(3, 300, 150);
    g.Home(7, 310, 170);
    g.Commit();
    const auto [x, y] = g.At(3);
    g.Run("wheel " + Xy(x, y) + " 1\nwheel " + Xy(x, y) + " -3");
    EXPECT_EQ(g.jig(3).Rot, 2);
    EXPECT_EQ(DifferenceFromFullRedraw(g.t->play), 0);
}

TEST(PlayDrawing, JoinStarShowsInEveryRedrawWhileItRuns) {
    TGame g;
    const int32_t p0 = 0, p1 = g.Next(0, 1, 0);
    g.Home(p0, 100, 100);
    g.Commit();
    TSkins plain;
    MakePlainSkins(plain);
    TPlayController& play = g.t->play;
    std::vector<int32_t> frames;
    int64_t starPixels = 0, wrong = 0;
    TFinishHooks hooks;
    hooks.pause = [&](int32_t) {
        const int32_t f = play.StarFrame();
        frames.push_back(f);
        if (f < 0) return;
        // A full redraw in the middle of the animation keeps the frame on the table.
        play.RequestFull();
        play.Redraw();
        const TMyRect& r = play.StarRect();
        for (int32_t y = r.Top; y <= r.Bottom; ++y)
            for (int32_t x = r.Left; x <= r.Right; ++x) {
                const TColor c = plain.Star.GetPixel(24 * f + x - r.Left, y - r.Top);
                if ((c & 0xFFFFFF) == 0xFFFFFF) continue;
                ++starPixels;
                wrong += (play.Surface().GetPixel(x, y) & 0xFFFFFF) != (c & 0xFFFFFF);
            }
    };
    play.SetFinishHooks(std::move(hooks));
    g.Drag(p1, 100 + g.jig(p1).BoxX + 1 - g.jig(p1).X, 100 + g.jig(p1).BoxY - g.jig(p1).Y);
    ASSERT_TRUE(g.Joined(p0, p1));
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 4, -1}));
    EXPECT_GT(starPixels, 0);
    EXPECT_EQ(wrong, 0);
    // Gone once it has run.
    EXPECT_EQ(play.StarFrame(), -1);
    EXPECT_EQ(DifferenceFromFullRedraw(play), 0);
}

TEST(PlayDrawing, WeightPictureFollowsThePointerUntilPlaced) {
    TGame g;
    g.Home(1, 100, 100);
    g.Commit();
    TPlayController& play = g.t->play;
    std::vector<std::pair<bool, bool>> states; // arrange, weight as they change
    play.SetTableCommandsHook([&](const TPlayController::TTableCommands& c) {
        if (states.empty() || states.back() != std::pair(c.arrange, c.weight))
            states.emplace_back(c.arrange, c.weight);
    });
    TSkins plain;
    MakePlainSkins(plain);
    const TMyBitmap& pic = plain.Weight;
    TMyBitmap scene;
    scene.CopyFromBitmap(play.Surface());
    // Opaque weight pixels shown with the picture's top-left at (left, top), and the scene
    // elsewhere in the picture's box.
    auto weightAt = [&](int32_t left, int32_t top) {
        int32_t shown = 0, opaque = 0;
        for (int32_t y = 0; y < pic.Height(); ++y)
            for (int32_t x = 0; x < pic.Width(); ++x) {
                if (pic.PixelPtr(x, y)[3] != 255) continue;
                ++opaque;
                shown += (play.Surface().GetPixel(left + x, top + y) & 0xFFFFFF) ==
                         (pic.GetPixel(x, y) & 0xFFFFFF);
            }
        return opaque > 0 && shown == opaque;
    };

    // From the toolbar (the pointer above the table) nothing shows until the pointer comes.
    play.SetPointerPos(400, -3);
    g.Run("command weight");
    EXPECT_TRUE(play.PlacingWeight());
    EXPECT_EQ(DifferentPixels(scene, play.Surface()), 0);
    g.Run("move 400 300");
    EXPECT_TRUE(weightAt(400 - pic.Width() / 2, 300 - pic.Height() + 4));
    play.RequestFull();
    play.Redraw();
    EXPECT_TRUE(weightAt(400 - pic.Width() / 2, 300 - pic.Height() + 4)) << "lost by a redraw";
    g.Run("move 480 360");
    EXPECT_TRUE(weightAt(480 - pic.Width() / 2, 360 - pic.Height() + 4));
    EXPECT_EQ(play.Surface().GetPixel(400, 290) & 0xFFFFFF, scene.GetPixel(400, 290) & 0xFFFFFF);
    // Cancelled: the table as it was.
    g.Run("command weight");
    EXPECT_FALSE(play.PlacingWeight());
    EXPECT_EQ(DifferentPixels(scene, play.Surface()), 0);

    // Placed on a piece by the next left click: the weight is that piece, the picture gone.
    const auto [x, y] = g.At(1);
    g.Run("move " + Xy(x, y) + "\ncommand weight\ndown " + Xy(x, y) + " left\nup " + Xy(x, y) +
          " left");
    EXPECT_FALSE(play.PlacingWeight());
    EXPECT_EQ(play.WeightJig(), 1);
    EXPECT_EQ(DifferenceFromFullRedraw(play), 0);

    // The commands followed: Weight checked while there is a weight, Arrange enabled while
    // there is a selection (the weight is never selected).
    g.Run("command selectall");
    EXPECT_EQ(g.jig(1).Selected, 0);
    g.Run("down 60 690 left\nup 60 690 left\ncommand weight");
    EXPECT_EQ(states,
              (std::vector<std::pair<bool, bool>>{
                  {false, false}, {false, true}, {true, true}, {false, true}, {false, false}}));
}

// A script (or any caller) may hand the controller points and wheel turns of any size: a point
// far outside the play area acts as one far away, a huge turn ends, and nothing overflows.
TEST(PlayInput, PointsAndTurnsOfAnySizeAreHarmless) {
    TGame g(kGrid);
    const std::string big = "2147483647", small = "-2147483648";
    const auto [x, y] = g.At(1);
    const std::string at = Xy(x, y);
    g.Run("down " + small + " " + small + " left\nmove " + big + " " + big + "\nmove " + small +
          " " + big + "\nup " + big + " " + small + " left");
    g.Run("down " + at + " left\nmove " + big + " " + small + "\nmove " + small + " " + big +
          "\nup " + small + " " + small + " left");
    g.Run("wheel " + at + " " + small + "\nwheel " + at + " " + big);
    g.Run("wheel " + big + " " + small + " 3\ndown " + big + " " + big + " right\nup " + big + " " +
          big + " right");
    // The piece was dragged far away and came back within reach of the table.
    const TGameState& s = g.t->g;
    EXPECT_LT(g.jig(1).X, s.table.TableW);
    EXPECT_LT(g.jig(1).Y, s.table.TableH);
    EXPECT_GT(g.jig(1).X + g.jig(1).RotW, 0);
    EXPECT_GT(g.jig(1).Y + g.jig(1).RotH, 0);
}

// A saved game brings its pieces' selection marks: after the load the marks and the selection
// agree, so the marked pieces move together and a click on the table clears them.
TEST(PlayCommands, LoadedSelectionMarksAreTheSelection) {
    for (const bool marked : {true, false}) {
        TGame g;
        TTable& t = *g.t;
        t.job.loadSaved = [&](const std::string&) {
            // As the file left them: two pieces apart, marked or not.
            g.jig(1).Selected = marked;
            g.jig(3).Selected = marked;
            t.play.AfterSavedLoad(-1);
            return true;
        };
        TStartRequest request;
        request.path = g.dir / "game.sv1";
        ASSERT_TRUE(StartGame(t.job, request));
        EXPECT_EQ(t.play.CanArrange(), marked) << marked;
        const int32_t x3 = g.jig(3).X, y3 = g.jig(3).Y;
        g.Drag(1, -40, 30);
        EXPECT_EQ(g.jig(3).X - x3, marked ? -40 : 0) << marked;
        EXPECT_EQ(g.jig(3).Y - y3, marked ? 30 : 0) << marked;
        g.Run("down 20 690 left\nup 20 690 left");
        EXPECT_EQ(g.jig(1).Selected + g.jig(3).Selected, 0) << marked;
        EXPECT_FALSE(t.play.CanArrange());
    }
}

TEST(PlayCommands, SavedGameWeightAndReachAfterLoad) {
    TGame g;
    TGameState& s = g.t->g;
    TPlayController& play = g.t->play;
    // As a loader leaves it: one group wholly outside the table, one in a pocket far right.
    g.jig(4).X = s.table.TableW + 300;
    g.jig(5).Win = MW_POCKET1;
    g.jig(5).X = 5000;
    g.jig(5).Y = 10;
    play.AfterSavedLoad(2);
    play.ShowNewGame(MW_SIDE0);
    EXPECT_EQ(play.WeightJig(), 2);
    EXPECT_EQ(s.draw.aOrder.front().Index, 2); // its group at the bottom
    EXPECT_LE(g.jig(4).X + g.jig(4).RotW - g.jig(4).RotW / 4, s.table.TableW);
    EXPECT_LE(g.jig(5).X + g.jig(5).RotW - g.jig(5).RotW / 4, s.table.FieldW);
    EXPECT_EQ(s.table.Wins[MW_POCKET1].GroupCount, 1);

    // A weight index the game does not have is none; a failed load keeps the weight in play.
    play.AfterSavedLoad(s.params.Cur.TotalTileNum);
    play.ShowNewGame(MW_SIDE0);
    EXPECT_EQ(play.WeightJig(), -1);
    play.AfterSavedLoad(3);
    play.ShowNewGame(MW_SIDE0);
    play.AfterSavedLoad(1);
    play.AbortStart();
    EXPECT_EQ(play.WeightJig(), 3);
    // A new jigsaw starts without one.
    MakeTestJigsaw(g.dir / "other.qrl", 480, 320);
    ASSERT_TRUE(g.t->Start(g.dir / "other.qrl", kGrid));
    EXPECT_EQ(play.WeightJig(), -1);
}

} // namespace
} // namespace quorl::test
