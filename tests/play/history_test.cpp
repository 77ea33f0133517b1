// Undo and Redo on a small grid game with wood edges: each kind of step is taken back to the
// exact saved-game bytes and the exact wood edges, and given again.
#include "play/event_script.h"
#include "play_fixtures.h"
#include "saves/saved_play.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace quorl::test {
namespace {

// Level 13, grid, no frame, rotation, spread, no fit: 24 pieces of a 480 x 320 picture.
constexpr TLevelChoices kGrid{13, 0, 0, 1, 1, 0};
constexpr TEffectOptions kWood{EMBOSS_FAT_CARD, WOOD_WOOD, DEFAULT_WOOD_COLOR};

struct THistoryGame {
    TTempDir dir;
    std::unique_ptr<TTable> t;

    THistoryGame() {
        MakeTestJigsaw(dir / "pic.qrl", 480, 320);
        t = std::make_unique<TTable>(900, 700, dir / "t.tmp");
        TPlayParams p;
        p.StarDelayMs = 0;
        p.Effects = kWood;
        t->play.SetParams(p);
        t->job.options.Effects = kWood;
        EXPECT_TRUE(t->Start(dir / "pic.qrl", kGrid));
        // Upright and apart, in a column right of the picture's place.
        for (int32_t i = 0; i < n(); ++i) {
            JIG_ITEM& j = jig(i);
            j.Rot = 0;
            j.Group = i;
            t->g.UpdateJigGeometry(i);
            j.X = 700 + (i % 4) * 5;
            j.Y = 20 + i * 25;
        }
        t->g.SortOrder();
        t->play.RequestFull();
        t->play.Redraw();
    }
    int32_t n() const { return t->g.params.Cur.TotalTileNum; }
    JIG_ITEM& jig(int32_t i) { return t->g.table.aJigs[static_cast<size_t>(i)]; }
    void Run(const std::string& script) {
        ASSERT_EQ(FeedEventScript(t->play, script), 0) << script;
    }
    std::string At(int32_t i) {
        int32_t x = -1, y = -1;
        EXPECT_TRUE(t->play.PressPointOf(i, x, y)) << "piece " << i << " cannot be hit";
        return std::to_string(x) + " " + std::to_string(y);
    }
    // A left-button drag of piece i to where its picture origin lies at (ox, oy).
    void DragHome(int32_t i, int32_t ox, int32_t oy) {
        int32_t x = -1, y = -1;
        ASSERT_TRUE(t->play.PressPointOf(i, x, y));
        const int32_t dx = ox + jig(i).BoxX - jig(i).X, dy = oy + jig(i).BoxY - jig(i).Y;
        std::ostringstream s;
        s << "down " << x << ' ' << y << " left\nmove " << x + dx / 2 << ' ' << y + dy / 2
          << "\nmove " << x + dx << ' ' << y + dy << "\nup " << x + dx << ' ' << y + dy
          << " left\n";
        Run(s.str());
    }
    // What a save writes, and the wood edges (which a save leaves out).
    std::vector<uint8_t> Saved() {
        return BuildSavedGame(t->g, SavedExtrasOf(t->g.table, {{}, {}, t->play.WeightJig()}));
    }
    std::vector<uint8_t> Wood() {
        std::vector<uint8_t> all;
        for (const TWoodMap& m : t->g.draw.WoodMap)
            if (!m.Empty()) {
                const uint8_t* p = m.RowPtr(m.Height - 1);
                all.insert(all.end(), p, p + static_cast<size_t>(m.stride) * m.Height);
            }
        return all;
    }
};

TEST(PlayHistory, EveryKindOfStepIsTakenBackAndGivenAgainExactly) {
    struct Case {
        const char* name;
        std::function<void(THistoryGame&)> setUp, step;
    };
    auto none = [](THistoryGame&) {};
    const Case cases[] = {
        {"move", none, [](THistoryGame& g) { g.DragHome(5, 100, 100); }},
        {"rotation", none, [](THistoryGame& g) { g.Run("wheel " + g.At(6) + " 2"); }},
        {"other side", none,
         [](THistoryGame& g) { g.Run("down " + g.At(7) + " right\nup " + g.At(7) + " right"); }},
        {"join",
         [](THistoryGame& g) {
             // A group of three already in place; a fourth piece joins it.
             for (int32_t i : {0, 1, 2}) {
                 g.jig(i).X = 100 + g.jig(i).BoxX;
                 g.jig(i).Y = 100 + g.jig(i).BoxY;
             }
             g.t->g.SortOrder();
             g.Run("down " + g.At(0) + " left\nup " + g.At(0) + " left");
             g.Run("down " + g.At(2) + " left\nup " + g.At(2) + " left");
             ASSERT_EQ(g.jig(0).Group, g.jig(1).Group);
             ASSERT_EQ(g.jig(0).Group, g.jig(2).Group);
         },
         [](THistoryGame& g) {
             const int32_t before = g.t->play.Joins();
             g.DragHome(3, 100, 100);
             ASSERT_GT(g.t->play.Joins(), before);
         }},
        {"arrange",
         [](THistoryGame& g) {
             for (int32_t i = 0; i < 6; ++i)
                 g.jig(i).X = 40 + 90 * i;
             g.Run("command selectall");
         },
         [](THistoryGame& g) { g.Run("command arrange"); }},
        {"gather",
         [](THistoryGame& g) {
             g.jig(3).Win = MW_SIDE1;
             g.jig(9).Win = MW_SIDE1;
             g.t->g.SortOrder();
         },
         [](THistoryGame& g) { g.Run("command gather"); }},
        // The column of pieces overlaps, so every tidying command has work to do.
        {"spread loose", none, [](THistoryGame& g) { g.Run("command spreadloose"); }},
        {"edges to pocket", none, [](THistoryGame& g) { g.Run("command edgestopocket"); }},
        {"sort by colour", none, [](THistoryGame& g) { g.Run("command sortcolour"); }},
        {"colour to pockets", none, [](THistoryGame& g) { g.Run("command colourtopockets"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THistoryGame g;
        c.setUp(g);
        const size_t steps = g.t->play.CanUndo() ? 1 : 0;
        const auto savedBefore = g.Saved();
        const auto woodBefore = g.Wood();
        c.step(g);
        const auto savedAfter = g.Saved();
        const auto woodAfter = g.Wood();
        ASSERT_NE(savedAfter, savedBefore);
        ASSERT_TRUE(g.t->play.CanUndo());
        g.Run("command undo");
        EXPECT_EQ(g.Saved(), savedBefore);
        EXPECT_EQ(g.Wood(), woodBefore);
        EXPECT_EQ(g.t->play.CanUndo(), steps > 0);
        ASSERT_TRUE(g.t->play.CanRedo());
        g.Run("command redo");
        EXPECT_EQ(g.Saved(), savedAfter);
        EXPECT_EQ(g.Wood(), woodAfter);
        EXPECT_FALSE(g.t->play.CanRedo());
        // The order list and the selection flag follow the pieces.
        for (size_t k = 1; k < g.t->g.draw.aOrder.size(); ++k)
            EXPECT_LE(g.t->g.draw.aOrder[k - 1].Group, g.t->g.draw.aOrder[k].Group);
    }
}

TEST(PlayHistory, UndoingGatherOpensThePocketsThePiecesGoBackTo) {
    THistoryGame g;
    const auto& wins = g.t->g.table.Wins;
    g.Run("command pocket2");
    g.jig(3).Win = MW_POCKET2;
    g.jig(3).X = g.jig(3).Y = 10;
    g.jig(9).Win = MW_SIDE1;
    g.t->g.SortOrder();
    g.t->play.FitContent(MW_POCKET2);
    const TMyRect frame = wins[MW_POCKET2].Frame;
    g.Run("command gather");
    ASSERT_FALSE(wins[MW_POCKET2].Visible);
    g.Run("command undo");
    EXPECT_EQ(g.jig(3).Win, MW_POCKET2);
    EXPECT_TRUE(wins[MW_POCKET2].Visible);
    EXPECT_EQ(wins[MW_POCKET2].Frame.Left, frame.Left);
    EXPECT_EQ(wins[MW_POCKET2].Frame.Top, frame.Top);
    for (int32_t p : {MW_POCKET1, MW_POCKET3, MW_POCKET4})
        EXPECT_FALSE(wins[p].Visible) << "pocket " << p; // they get no pieces back
    // Given again, Gather hides the pocket once more.
    g.Run("command redo");
    EXPECT_EQ(g.jig(3).Win, MW_SIDE0);
    EXPECT_FALSE(wins[MW_POCKET2].Visible);
}

TEST(PlayHistory, AJoinThatSplitsBackKeepsTheGroupsApart) {
    THistoryGame g;
    g.DragHome(0, 100, 100);
    const int32_t before = g.t->play.Joins();
    int32_t joined = -1;
    for (int32_t i = 1; i < g.n() && joined < 0; ++i) {
        g.DragHome(i, 100, 100);
        if (g.t->play.Joins() > before) joined = i;
    }
    ASSERT_GE(joined, 0);
    ASSERT_EQ(g.jig(0).Group, g.jig(joined).Group);
    g.Run("command undo");
    EXPECT_NE(g.jig(0).Group, g.jig(joined).Group);
    // Undo again takes the dragged piece back to where it lay before that drag.
    EXPECT_EQ(g.jig(joined).X, 700 + (joined % 4) * 5);
    EXPECT_EQ(g.jig(joined).Y, 20 + joined * 25);
}

// A step keeps its copy of the table for the next press; a piece changed between two steps
// (as the options move the second side's pieces to the first) is no part of either, and taking
// both back leaves it as it was changed.
TEST(PlayHistory, APieceChangedBetweenStepsStaysAsItWasChanged) {
    THistoryGame g;
    g.DragHome(5, 100, 100);
    g.jig(9).Win = MW_SIDE1;
    g.jig(9).X += 7;
    // Every step puts back all stacking numbers; the rest of the record is the piece's own.
    const auto unstacked = [&g] {
        JIG_ITEM j = g.jig(9);
        j.Group = 0;
        return j;
    };
    const JIG_ITEM changed = unstacked();
    g.DragHome(6, 300, 100);
    g.Run("command undo");
    EXPECT_EQ(unstacked(), changed);
    g.Run("command undo");
    EXPECT_EQ(unstacked(), changed);
    EXPECT_EQ(g.jig(5).X, 700 + (5 % 4) * 5);
    g.Run("command redo\ncommand redo");
    EXPECT_EQ(unstacked(), changed);
    EXPECT_EQ(g.jig(6).X, 300 + g.jig(6).BoxX);
}

TEST(PlayHistory, SolvingAndTakingItBack) {
    THistoryGame g;
    for (int32_t i = 0; i < g.n() - 1; ++i) {
        g.jig(i).X = 100 + g.jig(i).BoxX;
        g.jig(i).Y = 100 + g.jig(i).BoxY;
        g.jig(i).Group = 0;
    }
    g.t->g.SortOrder();
    g.DragHome(g.n() - 1, 100, 100);
    ASSERT_TRUE(g.t->flags.bSolved);
    g.Run("command undo");
    EXPECT_FALSE(g.t->flags.bSolved);
    EXPECT_NE(g.jig(g.n() - 1).Group, g.jig(0).Group);
    g.Run("command redo");
    EXPECT_TRUE(g.t->flags.bSolved);
}

TEST(PlayHistory, DepthSelectionsHeldPiecesAndNewGames) {
    THistoryGame g;
    TPlayController& play = g.t->play;
    // A selection, a raise by a click and a window move are not steps.
    g.Run("command selectall");
    play.ClearSelection();
    g.Run("down " + g.At(4) + " left\nup " + g.At(4) + " left");
    EXPECT_FALSE(play.CanUndo());
    // The last hundred steps are kept.
    g.Run("wheel " + g.At(4) + " 1");
    const uint8_t firstTurn = g.jig(4).Rot;
    for (int32_t k = 0; k < 100; ++k)
        g.Run("wheel " + g.At(4) + " 1");
    int32_t undone = 0;
    while (play.CmdUndo())
        ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(g.jig(4).Rot, firstTurn); // the first turn stays
    // Nothing is taken back while pieces are in hand; a new step ends the redo list.
    g.Run("down " + g.At(4) + " left\nmove 300 300");
    EXPECT_FALSE(play.CmdRedo());
    g.Run("up 300 300 left");
    EXPECT_TRUE(play.CanUndo());
    EXPECT_FALSE(play.CanRedo());
    // A new game starts with an empty history.
    ASSERT_TRUE(g.t->Start(g.dir / "pic.qrl", kGrid));
    EXPECT_FALSE(play.CanUndo());
    EXPECT_FALSE(play.CmdUndo());
}

} // namespace
} // namespace quorl::test
