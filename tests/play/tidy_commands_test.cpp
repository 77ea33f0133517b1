// The tidying helpers on a small game whose pieces the tests pile up by hand: finding and
// spreading loose pieces, edge pieces into a pocket, colour sorting and the progress count.
#include "game/piece_box.h"
#include "play/event_script.h"
#include "play_fixtures.h"
#include "tidy/group_sight.h"
#include "tidy/progress.h"

#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>

namespace quorl::test {
namespace {

// Level 13, no frame or a frame, rotation, spread, no fit: 24 pieces (6 x 4) of 480 x 320.
constexpr TLevelChoices kPlain{13, 0, 0, 1, 1, 0};
constexpr TLevelChoices kFramed{13, 0, 1, 1, 1, 0};

// A picture of four horizontal bands, one per row of pieces: blue, red, green, yellow.
const TColor kBands[4] = {MakeColor(20, 40, 220), MakeColor(220, 30, 20), MakeColor(30, 200, 40),
                          MakeColor(230, 220, 30)};

void MakeBandJigsaw(const std::string& path) {
    TMyBitmap pic;
    ASSERT_TRUE(pic.Create24(480, 320));
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 480; ++x)
            pic.SetPixel(x, y, kBands[y / 80]);
    const TResultOf<TJigsawParts> parts = MakeJigsawParts(EncodeBmp24(pic), "info", "bands");
    ASSERT_TRUE(parts);
    ASSERT_TRUE(WriteJigsawFile(path, *parts));
}

struct TTidyGame {
    TTempDir dir;
    std::unique_ptr<TTable> t;

    explicit TTidyGame(const TLevelChoices& c = kPlain, bool bands = false, int32_t fieldW = 1200,
                       int32_t fieldH = 800) {
        if (bands)
            MakeBandJigsaw(dir / "pic.qrl");
        else
            MakeTestJigsaw(dir / "pic.qrl", 480, 320);
        t = std::make_unique<TTable>(fieldW, fieldH, dir / "t.tmp");
        TPlayParams p;
        p.StarDelayMs = 0;
        t->play.SetParams(p);
        EXPECT_TRUE(t->Start(dir / "pic.qrl", c));
        // Every piece alone, upright and in sight, in rows; tests place what they use.
        for (int32_t i = 0; i < n(); ++i) {
            JIG_ITEM& j = jig(i);
            j.Rot = 0;
            j.Win = 0;
            j.Group = i;
            t->g.UpdateJigGeometry(i);
            j.X = 330 + (i % 6) * 125;
            j.Y = 220 + (i / 6) * 120;
        }
        if (t->g.IsFramed()) {
            jig(n() - 1).X = 100;
            jig(n() - 1).Y = 100;
        }
        Commit();
    }
    int32_t n() const { return t->g.params.Cur.TotalTileNum; }
    JIG_ITEM& jig(int32_t i) { return t->g.table.aJigs[static_cast<size_t>(i)]; }
    void Commit() {
        t->g.SortOrder();
        t->play.RequestFull();
        t->play.Redraw();
    }
    void Command(const std::string& name) {
        ASSERT_EQ(FeedEventScript(t->play, "command " + name), 0) << name;
    }
    // The shown side's groups as the player sees them.
    std::vector<TGroupSight> Sights() {
        const TMyWin& w = t->g.table.Wins[t->g.table.Wins.Side];
        TMyRect view;
        view.InitSize(w.ViewX, w.ViewY, w.Client.Width, w.Client.Height);
        std::vector<TMyRect> covers;
        for (int32_t k = MW_POCKET1; k < WIN_COUNT; ++k) {
            const TMyWin& o = t->g.table.Wins[k];
            if (!o.Visible) continue;
            TMyRect r;
            r.InitSize(o.Frame.Left - w.Client.Left + w.ViewX, o.Frame.Top - w.Client.Top + w.ViewY,
                       o.Frame.Width, o.Frame.Height);
            covers.push_back(r);
        }
        return GroupSights(t->g, t->g.table.Wins.Side, view, covers);
    }
    int32_t HiddenCount() {
        int32_t k = 0;
        for (const TGroupSight& s : Sights())
            k += IsHidden(s) ? 1 : 0;
        return k;
    }
    // Pieces i.. lie where they belong in a picture whose corner is at (ox, oy), as one group.
    void HomeGroup(std::initializer_list<int32_t> pieces, int32_t ox, int32_t oy, int32_t group) {
        for (int32_t i : pieces) {
            jig(i).X = ox + jig(i).BoxX;
            jig(i).Y = oy + jig(i).BoxY;
            jig(i).Group = group;
        }
    }
    // The four pieces of the cells (0..1, 0..1): a block whose middle is solid.
    std::vector<int32_t> TopLeftBlock() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n(); ++i)
            if (CellRank(i).first < 2 && CellRank(i).second < 2 && !IsFrame(i)) out.push_back(i);
        return out;
    }
    bool IsFrame(int32_t i) const { return t->g.IsFramed() && i == n() - 1; }
    // Column and row of piece i's cell among all cells.
    std::pair<int32_t, int32_t> CellRank(int32_t i) {
        std::set<int32_t> xs, ys;
        for (int32_t k = 0; k < n(); ++k)
            if (!IsFrame(k)) xs.insert(jig(k).CellX), ys.insert(jig(k).CellY);
        return {static_cast<int32_t>(std::distance(xs.begin(), xs.find(jig(i).CellX))),
                static_cast<int32_t>(std::distance(ys.begin(), ys.find(jig(i).CellY)))};
    }
};

// Spreading: whatever the pile, afterwards no group is hidden, the groups have not moved and
// every piece lies within the table.
TEST(Tidy, SpreadLeavesNoGroupHidden) {
    // Crowded: a play area too small for roomy rows, so the rows close up.
    enum Pile { Heap, SinglesUnderGroup, GroupUnderSingles, UnderPocket, InsideFrame, Crowded };
    for (const Pile pile :
         {Heap, SinglesUnderGroup, GroupUnderSingles, UnderPocket, InsideFrame, Crowded}) {
        TTidyGame g(pile == InsideFrame ? kFramed : kPlain, false, pile == Crowded ? 600 : 1200,
                    pile == Crowded ? 420 : 800);
        const std::vector<int32_t> block = g.TopLeftBlock();
        ASSERT_EQ(block.size(), 4u);
        const int32_t pieces = g.n() - (g.t->g.IsFramed() ? 1 : 0);
        for (int32_t i = 0; i < pieces; ++i) {
            g.jig(i).X = 200 + (i % 3);
            g.jig(i).Y = 150 + (i % 2);
        }
        if (pile == SinglesUnderGroup || pile == GroupUnderSingles) {
            // The block lies over (or under) the heap, its middle on the heap.
            const int32_t group = pile == SinglesUnderGroup ? g.n() + 5 : 0;
            for (int32_t i = 0; i < g.n(); ++i)
                if (pile == GroupUnderSingles) g.jig(i).Group = i + 1;
            g.HomeGroup({block[0], block[1], block[2], block[3]}, 140, 90, group);
        }
        if (pile == UnderPocket) {
            g.t->play.ShowPocket(MW_POCKET1, true);
            const TMyRect& f = g.t->g.table.Wins[MW_POCKET1].Frame;
            for (int32_t i = 0; i < pieces; ++i) {
                g.jig(i).X = f.Left + 20;
                g.jig(i).Y = f.Top + 20;
            }
        }
        if (pile == InsideFrame) {
            // The frame on top of the heap: its strips hide the pieces under them.
            g.jig(g.n() - 1).Group = g.n() + 5;
            for (int32_t i = 0; i < pieces; ++i) {
                g.jig(i).X = 100 + (i % 3);
                g.jig(i).Y = 100 + (i % 2);
            }
        }
        g.Commit();
        ASSERT_GT(g.HiddenCount(), 0) << "pile " << pile;
        std::map<int32_t, std::pair<int32_t, int32_t>> grouped;
        for (int32_t i : block)
            if (pile == SinglesUnderGroup || pile == GroupUnderSingles)
                grouped[i] = {g.jig(i).X, g.jig(i).Y};
        g.Command("spreadloose");
        EXPECT_EQ(g.HiddenCount(), 0) << "pile " << pile;
        // With room enough no piece covers another at all; on a crowded table the rows close
        // up evenly and each piece still shows at least half.
        for (const TGroupSight& s : g.Sights()) {
            if (s.pieces != 1 || g.IsFrame(s.first)) continue;
            if (pile == Crowded)
                EXPECT_GE(s.onTop * 2, s.pixels) << "piece " << s.first;
            else
                EXPECT_EQ(s.onTop, s.pixels) << "pile " << pile << " piece " << s.first;
        }
        for (const auto& [i, at] : grouped)
            EXPECT_EQ(std::make_pair(g.jig(i).X, g.jig(i).Y), at) << "group piece " << i;
        for (int32_t i = 0; i < g.n(); ++i) {
            const JIG_ITEM& j = g.jig(i);
            EXPECT_TRUE(j.X >= 0 && j.Y >= 0 && j.X + j.RotW <= g.t->g.table.TableW &&
                        j.Y + j.RotH <= g.t->g.table.TableH)
                << "pile " << pile << " piece " << i;
        }
        EXPECT_TRUE(g.t->flags.bModified);
    }
}

// Every single edge piece of the side, whatever its turn, and nothing else goes into the first
// empty pocket; joined edge pieces and the other side stay.
TEST(Tidy, EdgePiecesGoToTheFirstEmptyPocket) {
    for (const TLevelChoices& c : {kPlain, kFramed}) {
        TTidyGame g(c);
        const bool framed = g.t->g.IsFramed();
        const int32_t pieces = g.n() - (framed ? 1 : 0);
        // An edge piece has pixels of its own on the jigsaw rectangle's border.
        auto isEdge = [&](int32_t i) {
            const JIG_ITEM& j = g.jig(i);
            const JIG_P& p = g.t->g.params.Cur;
            for (int32_t y = j.BoxY; y < j.BoxY + j.BoxH; ++y)
                for (int32_t x = j.BoxX; x < j.BoxX + j.BoxW; ++x)
                    if ((x == p.JigsL || x == p.JigsR || y == p.JigsT || y == p.JigsB) &&
                        (g.t->g.draw.CutPic[0].GetPixel(x, y) >> 16) == j.MaskId)
                        return true;
            return false;
        };
        for (int32_t i = 0; i < pieces; ++i) {
            g.jig(i).Rot = static_cast<uint8_t>(i % 4);
            g.t->g.UpdateJigGeometry(i);
        }
        // Two corner-block pieces joined, one edge piece on the other side, pocket 1 in use.
        const std::vector<int32_t> block = g.TopLeftBlock();
        g.jig(block[0]).Group = g.jig(block[1]).Group = block[0];
        g.jig(block[1]).Rot = g.jig(block[0]).Rot;
        g.t->g.UpdateJigGeometry(block[1]);
        int32_t otherSide = -1, inPocket = -1;
        for (int32_t i = 0; i < pieces && (otherSide < 0 || inPocket < 0); ++i) {
            if (i == block[0] || i == block[1]) continue;
            if (isEdge(i) && otherSide < 0)
                otherSide = i;
            else if (!isEdge(i) && inPocket < 0)
                inPocket = i;
        }
        g.jig(otherSide).Win = MW_SIDE1;
        g.jig(inPocket).Win = MW_POCKET1;
        g.Commit();
        std::set<int32_t> expected;
        for (int32_t i = 0; i < pieces; ++i)
            if (isEdge(i) && i != block[0] && i != block[1] && i != otherSide) expected.insert(i);
        g.Command("edgestopocket");
        std::set<int32_t> got;
        for (int32_t i = 0; i < g.n(); ++i)
            if (g.jig(i).Win == MW_POCKET2) got.insert(i);
        EXPECT_EQ(got, expected) << "framed " << framed;
        EXPECT_EQ(g.jig(otherSide).Win, MW_SIDE1);
        EXPECT_EQ(g.jig(inPocket).Win, MW_POCKET1);
        EXPECT_EQ(g.jig(block[0]).Win, MW_SIDE0);
        if (framed) {
            EXPECT_EQ(g.jig(g.n() - 1).Win, MW_SIDE0);
        }
        // Shown, counting true, and laid out so that none covers another.
        const TMyWin& p = g.t->g.table.Wins[MW_POCKET2];
        EXPECT_TRUE(p.Visible);
        EXPECT_EQ(p.GroupCount, static_cast<int32_t>(expected.size()));
        EXPECT_NE(p.Caption.find(std::to_string(expected.size())), std::string::npos);
        for (int32_t a : got)
            for (int32_t b : got) {
                if (a >= b) continue;
                TMyRect ra, rb;
                ra.InitSize(g.jig(a).X, g.jig(a).Y, g.jig(a).RotW, g.jig(a).RotH);
                rb.InitSize(g.jig(b).X, g.jig(b).Y, g.jig(b).RotW, g.jig(b).RotH);
                EXPECT_FALSE(ra.Intersect(rb)) << a << " and " << b;
            }
        // With every pocket in use the next edge pieces join pocket 1.
        g.jig(inPocket).Win = MW_POCKET3;
        g.jig(block[1]).Group = block[1];
        g.jig(block[1]).Win = MW_POCKET4;
        g.jig(otherSide).Win = MW_SIDE0;
        g.jig(block[0]).Win = MW_POCKET1;
        g.Commit();
        g.Command("edgestopocket");
        EXPECT_EQ(g.jig(otherSide).Win, MW_POCKET1);
        EXPECT_EQ(g.t->g.table.Wins[MW_POCKET1].GroupCount, 2);
    }
}

// On a picture of colour bands the pieces come together by band, in the order red, yellow,
// green, blue; and into the four pockets one band each.
TEST(Tidy, ColourOrderFollowsTheBands) {
    const int32_t order[4] = {1, 3, 2, 0}; // band rows by hue: red, yellow, green, blue
    TTidyGame g(kPlain, true);
    g.Command("sortcolour");
    std::vector<int32_t> byPlace(static_cast<size_t>(g.n()));
    std::iota(byPlace.begin(), byPlace.end(), 0);
    std::sort(byPlace.begin(), byPlace.end(), [&](int32_t a, int32_t b) {
        return std::make_pair(g.jig(a).Y, g.jig(a).X) < std::make_pair(g.jig(b).Y, g.jig(b).X);
    });
    std::vector<int32_t> bands;
    for (int32_t i : byPlace) {
        const int32_t row = g.CellRank(i).second;
        const int32_t rank = static_cast<int32_t>(std::find(order, order + 4, row) - order);
        if (bands.empty() || bands.back() != rank) bands.push_back(rank);
    }
    EXPECT_EQ(bands, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(g.HiddenCount(), 0);

    g.Command("colourtopockets");
    for (int32_t i = 0; i < g.n(); ++i)
        EXPECT_EQ(g.jig(i).Win,
                  MW_POCKET1 + (std::find(order, order + 4, g.CellRank(i).second) - order))
            << "piece " << i;
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        EXPECT_TRUE(g.t->g.table.Wins[p].Visible);
        EXPECT_EQ(g.t->g.table.Wins[p].GroupCount, 6);
    }
}

// Only the selected single pieces are sorted when there is a selection.
TEST(Tidy, SortColourKeepsToTheSelection) {
    TTidyGame g(kPlain, true);
    g.jig(3).Selected = g.jig(7).Selected = 1;
    g.t->play.AdoptPieces();
    std::vector<std::pair<int32_t, int32_t>> before;
    for (int32_t i = 0; i < g.n(); ++i)
        before.emplace_back(g.jig(i).X, g.jig(i).Y);
    g.Command("sortcolour");
    for (int32_t i = 0; i < g.n(); ++i) {
        if (i == 3 || i == 7) continue;
        EXPECT_EQ(std::make_pair(g.jig(i).X, g.jig(i).Y), before[static_cast<size_t>(i)]) << i;
    }
    EXPECT_NE(std::make_pair(g.jig(3).X, g.jig(3).Y), before[3]);
}

// A group mostly beyond the window's edge gets an arrow at that edge, though the corner in
// sight is more than a quarter of it: the player's eye does not go to a sliver at the border.
TEST(Tidy, FindLoosePointsToGroupsMostlyOutOfView) {
    struct Case {
        int32_t inX, inY; // how much of the piece's box lies inside the view, in eighths
        int32_t dirX, dirY;
    };
    const Case cases[] = {{3, 8, 1, 0}, {8, 3, 0, 1}, {3, 3, 1, 1}, {8, 8, 0, 0}};
    for (const Case& c : cases) {
        TTidyGame g;
        const TMyWin& w = g.t->g.table.Wins[0];
        JIG_ITEM& j = g.jig(0);
        j.X = w.ViewX + w.Client.Width - j.RotW * c.inX / 8;
        j.Y = w.ViewY + w.Client.Height - j.RotH * c.inY / 8;
        if (c.inX == 8) j.X = 20;
        if (c.inY == 8) j.Y = 20;
        g.Commit();
        const TMyBitmap& s = g.t->play.Surface();
        const std::vector<uint8_t> before(s.bits(), s.bits() + s.Size());
        g.Command("findloose");
        const auto& marks = g.t->play.LooseMarks().Marks();
        if (c.dirX == 0 && c.dirY == 0) {
            EXPECT_TRUE(marks.empty()) << "a piece in full view is no loose piece";
            continue;
        }
        ASSERT_EQ(marks.size(), 1u) << c.inX << "," << c.inY;
        const TLooseMark& m = marks[0];
        EXPECT_TRUE(m.arrow);
        EXPECT_EQ(std::make_pair(m.dirX, m.dirY), std::make_pair(c.dirX, c.dirY));
        if (c.dirX > 0) {
            EXPECT_EQ(m.tipX, w.Client.Right);
        }
        if (c.dirY > 0) {
            EXPECT_EQ(m.tipY, w.Client.Bottom);
        }
        EXPECT_NE(std::vector<uint8_t>(s.bits(), s.bits() + s.Size()), before) << "not drawn";
    }
}

// Find Loose Pieces marks the hidden groups (under a group, under a pocket, out of view) and
// nothing else, pulses with the clock and ends by itself or at the next press, leaving the
// table as it was.
TEST(Tidy, FindLooseMarksHiddenGroupsForAWhile) {
    TTidyGame g;
    const std::vector<int32_t> block = g.TopLeftBlock();
    g.HomeGroup({block[0], block[1], block[2], block[3]}, 100, 100, g.n() + 5);
    // Under the block's solid middle.
    int32_t under = -1, offView = -1, underPocket = -1;
    for (int32_t i = 0; i < g.n(); ++i) {
        if (std::find(block.begin(), block.end(), i) != block.end()) continue;
        if (under < 0)
            under = i;
        else if (offView < 0)
            offView = i;
        else if (underPocket < 0)
            underPocket = i;
    }
    // The block's middle: the mean of its four box centres.
    int32_t mx = 0, my = 0;
    for (int32_t i : block) {
        mx += 100 + g.jig(i).BoxX + g.jig(i).BoxW / 2;
        my += 100 + g.jig(i).BoxY + g.jig(i).BoxH / 2;
    }
    g.jig(under).X = mx / 4 - g.jig(under).RotW / 2;
    g.jig(under).Y = my / 4 - g.jig(under).RotH / 2;
    g.jig(offView).X = -400;
    g.jig(offView).Y = 300;
    g.t->play.ShowPocket(MW_POCKET1, true);
    const TMyRect& f = g.t->g.table.Wins[MW_POCKET1].Frame;
    g.jig(underPocket).X = f.Left + 30;
    g.jig(underPocket).Y = f.Top + 30;
    g.Commit();
    ASSERT_EQ(g.HiddenCount(), 3);
    const TMyBitmap& s = g.t->play.Surface();
    const std::vector<uint8_t> before(s.bits(), s.bits() + s.Size());

    g.Command("findloose");
    ASSERT_TRUE(g.t->play.Animating());
    const auto& marks = g.t->play.LooseMarks().Marks();
    ASSERT_EQ(marks.size(), 3u);
    int32_t arrows = 0;
    for (const TLooseMark& m : marks)
        if (m.arrow) {
            ++arrows;
            EXPECT_EQ(m.dirX, -1);
            EXPECT_EQ(m.tipX, g.t->g.table.Wins[0].Client.Left);
        }
    EXPECT_EQ(arrows, 1);
    const TLooseMark& outline = marks[0].arrow ? marks[1] : marks[0];
    const TColor first = s.GetPixel(outline.outline.Left, outline.outline.Top);
    EXPECT_NE(std::vector<uint8_t>(s.bits(), s.bits() + s.Size()), before);
    g.t->play.Tick(TLooseMarks::kPulseMs);
    EXPECT_NE(s.GetPixel(outline.outline.Left, outline.outline.Top), first) << "no pulse";
    g.t->play.Tick(TLooseMarks::kShowMs);
    EXPECT_FALSE(g.t->play.Animating());
    EXPECT_EQ(std::vector<uint8_t>(s.bits(), s.bits() + s.Size()), before);

    // A press ends them at once.
    g.Command("findloose");
    ASSERT_TRUE(g.t->play.Animating());
    g.t->play.MouseDown(MB_LEFT, 0, 500, 650);
    g.t->play.MouseUp(MB_LEFT, 0, 500, 650);
    EXPECT_FALSE(g.t->play.Animating());
}

// The progress counts as the info window does and reaches the menu hook on a join.
TEST(Tidy, ProgressFollowsJoins) {
    TTidyGame g;
    std::vector<TProgress> seen;
    g.t->play.SetTableCommandsHook(
        [&](const TPlayController::TTableCommands& c) { seen.push_back(c.progress); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (TProgress{0, 24, 0}));
    const std::vector<int32_t> block = g.TopLeftBlock();
    g.HomeGroup({block[0], block[1]}, 100, 100, block[0]);
    g.Commit();
    int32_t unsolved = 0, percent = 0;
    ASSERT_TRUE(g.t->g.CountSolved(true, false, unsolved, percent));
    EXPECT_EQ(seen.back(), (TProgress{24 - unsolved, 24, percent}));
    EXPECT_EQ(seen.back(), (TProgress{2, 24, 8}));
    // A real drop that joins a third piece.
    g.HomeGroup({block[2]}, 100 + 3, 100 + 2, block[2]);
    g.Commit();
    int32_t x = 0, y = 0;
    ASSERT_TRUE(g.t->play.PressPointOf(block[2], x, y));
    ASSERT_EQ(FeedEventScript(g.t->play, "down " + std::to_string(x) + " " + std::to_string(y) +
                                             " left\nmove " + std::to_string(x - 3) + " " +
                                             std::to_string(y - 2) + "\nup " +
                                             std::to_string(x - 3) + " " + std::to_string(y - 2) +
                                             " left"),
              0);
    ASSERT_EQ(g.jig(block[2]).Group, g.jig(block[0]).Group);
    EXPECT_EQ(seen.back(), (TProgress{3, 24, 12})); // 12.5 rounds to even
}

} // namespace
} // namespace quorl::test
