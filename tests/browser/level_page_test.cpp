#include "browser/level_page.h"
#include "game/game_state.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

// The page works on these two records themselves, not on copies, so they are declared before it
// and constructed first.
struct Records {
    JIG_P pending{};
    JIG_P defaults{};
    TLevelPage page{pending, defaults};

    // A jigsaw of w x h previewed with the remembered choices.
    bool Preview(int32_t w, int32_t h, int32_t fitW = 0, int32_t fitH = 0) {
        pending.ImageW = w;
        pending.ImageH = h;
        // Zero stands for no separate fitted size: a 1600 x 1200 picture then gets a fit of 1600 x
        // 1200.
        pending.FitW = fitW ? fitW : w;
        pending.FitH = fitH ? fitH : h;
        page.ShowRecord(TPreviewKind::Jigsaw, defaults);
        return page.Recount();
    }
};

TEST(LevelPageTest, EveryChoiceGoesIntoBothRecords) {
    Records r;
    // Set before Preview, which shows the defaults and thereby carries them into the pending
    // record.
    r.defaults.Level = 5;
    r.defaults.SpreadOut = 1;
    r.defaults.FitToScreen = 1;
    ASSERT_TRUE(r.Preview(1600, 1200));
    EXPECT_EQ(r.pending.Level, 5);

    r.page.SetLevel(9);
    r.page.SetShape(5);
    r.page.SetBorder(1);
    r.page.SetMix(0);
    // Toggles flip the value at hand: Rotate goes from 0 to 1, FitToScreen from the 1 set above to
    // 0.
    r.page.ToggleRotate();
    r.page.ToggleFit();
    for (const JIG_P* p : {&r.pending, &r.defaults}) {
        EXPECT_EQ(p->Level, 9);
        EXPECT_EQ(p->ShapeStyle, 5);
        EXPECT_EQ(p->BorderStyle, 1);
        EXPECT_EQ(p->SpreadOut, 0);
        EXPECT_EQ(p->Rotate, 1);
        EXPECT_EQ(p->FitToScreen, 0);
    }
    // The pending grid is that of the chosen level.
    const LEVEL_ROW& row = r.page.Levels()[9];
    // Rows are indexed by level, so row 9 belongs to SetLevel(9).
    EXPECT_EQ(r.pending.TileS, row.TileS);
    EXPECT_EQ(r.pending.TotalTileNum, row.TotalTileNum);
    EXPECT_EQ(r.page.CellSize(), row.TileS);
}

TEST(LevelPageTest, ASavedGameShowsItsOwnRecordAndLeavesBothAlone) {
    Records r;
    r.defaults.Level = 2;
    r.pending.ImageW = 800;
    r.pending.ImageH = 600;
    r.pending.Level = 7;
    r.pending.TilePX = 10;
    r.pending.TilePY = 8;
    r.pending.TotalTileNum = 80; // with its frame
    r.pending.BorderStyle = 1;
    r.page.ShowRecord(TPreviewKind::SavedGame, r.pending);
    EXPECT_EQ(r.page.PieceCount(), 80);
    const JIG_P before = r.pending;
    EXPECT_TRUE(r.page.Recount());
    EXPECT_FALSE(r.page.Editable());
    r.page.SetLevel(0);
    r.page.SetShape(6);
    r.page.ToggleRotate();
    r.page.ToggleFit();
    EXPECT_EQ(r.pending.Level, before.Level);
    EXPECT_EQ(r.pending.TotalTileNum, 80);
    EXPECT_EQ(r.pending.Rotate, before.Rotate);
    EXPECT_EQ(r.defaults.Level, 2);
    EXPECT_EQ(r.defaults.ShapeStyle, 0);
}

TEST(LevelPageTest, OkRuleAtTheEdges) {
    struct Case {
        int32_t w, h;
        uint8_t border;
        int32_t level;
        bool ok;
    };
    const Case cases[] = {
        {1600, 1200, 0, 0, true},  // level 0 is always under the limit
        {1600, 1200, 0, 13, true}, // about 16 pieces
        {60, 60, 0, 13, true},     // small but cuttable
        {30, 30, 1, 5, false},     // a frame eats the picture: negative grid
        {40, 300, 1, 13, false},   // no column left inside the frame
        {3, 3, 0, 0, false},       // too small for a piece
    };
    for (const Case& c : cases) {
        Records r;
        r.defaults.BorderStyle = c.border;
        r.defaults.Level = c.level;
        const bool ok = r.Preview(c.w, c.h);
        // Braced to int because a uint8_t would be printed as a character.
        EXPECT_EQ(ok, c.ok) << c.w << "x" << c.h << " border " << int{c.border};
        // The grid is checked only for accepted sizes, as a refused one may be zero or negative.
        if (ok) {
            EXPECT_GE(r.pending.TilePX, 1);
            EXPECT_GE(r.pending.TilePY, 1);
            EXPECT_LE(r.pending.TotalTileNum, MAX_PIECES);
        }
    }
}

TEST(LevelPageTest, CountFollowsShapeBorderAndFit) {
    Records r;
    r.defaults.Level = 4;
    r.defaults.FitToScreen = 1;
    ASSERT_TRUE(r.Preview(3200, 2400, 1200, 900));
    const int32_t fitted = r.pending.TotalTileNum;
    r.page.ToggleFit(); // off: the whole picture is cut
    const int32_t whole = r.pending.TotalTileNum;
    EXPECT_GT(whole, fitted);
    r.page.ToggleFit();
    EXPECT_EQ(r.pending.TotalTileNum, fitted);
    EXPECT_EQ(r.page.PieceCount(), fitted);
    r.page.SetBorder(1);
    EXPECT_LT(r.pending.TotalTileNum, fitted);
    // The frame is a piece of its own, as the game counts it once cut.
    EXPECT_EQ(r.page.PieceCount(), r.pending.TotalTileNum + 1);
}

TEST(LevelPageTest, NothingPreviewedAllowsNothing) {
    Records r;
    r.page.ShowRecord(TPreviewKind::None, r.defaults);
    EXPECT_FALSE(r.page.Recount());
}

} // namespace
} // namespace quorl
