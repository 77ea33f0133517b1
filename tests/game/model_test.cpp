#include "game/game_state.h"
#include "support/recording_ui.h"

#include <climits>
#include <gtest/gtest.h>

using namespace quorl;

namespace {

// Assembles four bytes, lowest first. The top byte is widened to unsigned before the shift, so a
// set high bit does not overflow int; FE FF FF FF reads back as -2.
int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
}

} // namespace

TEST(JigRecords, JigPBytesAtTheirFileOffsets) {
    JIG_P p;
    p.GameSeed = -2;
    p.TileNum = 0x01020304;
    p.ImageW = 1600;
    p.JigsL = 20;
    p.Level = 13;
    p.Rotate = 1;
    p.BorderStyle = 1;
    p.ShapeStyle = 6;
    p.SpreadOut = 1;
    p.FitToScreen = 1;
    p.SideNum = 1;
    p.JigCode = 'x';
    p.SideOffset = {7, 8, 9};
    const JIG_P::Bytes b = p.ToBytes();
    EXPECT_EQ(ReadI32(&b[0]), -2);
    // 0x01020304 has four different bytes, so finding 04 at 28 and 01 at 31 fixes the byte order
    // without relying on ReadI32.
    EXPECT_EQ(b[28], 0x04);
    EXPECT_EQ(b[31], 0x01);
    EXPECT_EQ(ReadI32(&b[48]), 1600);
    EXPECT_EQ(ReadI32(&b[64]), 20);
    EXPECT_EQ(ReadI32(&b[80]), 13);
    EXPECT_EQ((std::array<int, 5>{b[84], b[85], b[86], b[87], b[88]}),
              (std::array<int, 5>{1, 1, 6, 1, 1}));
    EXPECT_EQ(ReadI32(&b[92]), 1);
    EXPECT_EQ(ReadI32(&b[100]), 'x');
    EXPECT_EQ(ReadI32(&b[112]), 8);
    EXPECT_EQ(ReadI32(&b[116]), 9);
    EXPECT_EQ(JIG_P::FromBytes(b), p);
}

TEST(JigRecords, JigItemBytesAtTheirFileOffsets) {
    JIG_ITEM j;
    j.X = -5;
    j.Win = 3;
    j.Rot = 2;
    j.Selected = 1;
    j.CellX = 40;
    j.BoxX = 36;
    j.SrcX = 11;
    j.WoodClass = 9;
    j.SiteY = 77;
    j.IsFigure = 1;
    // Entries are two bytes each from offset 90, so Near[3] begins at 96 and Near[8] at 106. The
    // value 300 does not fit in one byte, which proves that both are stored.
    j.Near = {1, 2, 3, -1, -1, -1, -1, -1, 300};
    j.MaskId = 225;
    j.Relief = 32;
    const JIG_ITEM::Bytes b = j.ToBytes();
    EXPECT_EQ(ReadI32(&b[0]), -5);
    EXPECT_EQ(b[12], 3);
    EXPECT_EQ(b[13], 2);
    EXPECT_EQ(b[14], 1);
    EXPECT_EQ(ReadI32(&b[16]), 40);
    EXPECT_EQ(ReadI32(&b[32]), 36);
    EXPECT_EQ(ReadI32(&b[48]), 11);
    EXPECT_EQ(ReadI32(&b[64]), 9);
    EXPECT_EQ(ReadI32(&b[84]), 77);
    EXPECT_EQ(b[88], 1);
    EXPECT_EQ(b[90], 1);
    EXPECT_EQ(b[92], 2);
    EXPECT_EQ(b[96], 0xFF); // -1 as i16
    EXPECT_EQ(b[106] | (b[107] << 8), 300);
    EXPECT_EQ(b[108], 225);
    EXPECT_EQ(b[109], 32);
    EXPECT_EQ(JIG_ITEM::FromBytes(b), j);
}

// The six choices travel between records whole, and nothing else travels with them.
TEST(JigRecords, ChoicesMoveBetweenRecordsWithoutTheGrid) {
    JIG_P from;
    from.Level = 11;
    from.ShapeStyle = 5;
    from.BorderStyle = 1;
    from.Rotate = 1;
    from.SpreadOut = 0;
    from.FitToScreen = 0;
    from.TileS = 80;
    JIG_P to;
    to.TileS = 33;
    to.SpreadOut = 1;
    to.FitToScreen = 1;
    SetChoices(to, ChoicesOf(from));
    JIG_P expected = from;
    expected.TileS = 33;
    EXPECT_EQ(to, expected);
}

TEST(RandomGen, LcgDrawsAndReseeding) {
    TRandom r(0);
    EXPECT_EQ(r.Random(1u), 0u);
    EXPECT_EQ(r.State(), 1u); // Random(1) still advances
    // The state runs 0, 1, 134775814. A draw multiplies the state by the range and keeps the upper
    // 32 bits: 13477581400 >> 32 is 3.
    EXPECT_EQ(r.Random(100u), static_cast<uint32_t>((uint64_t{134775814} * 100) >> 32));
    r.Seed(12345);
    const uint32_t a = r.Random(1000u), b = r.Random(1000u);
    r.Seed(12345);
    EXPECT_EQ(r.Random(1000u), a);
    EXPECT_EQ(r.Random(1000u), b);
    r.Seed(0xFFFFFFFF);
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(r.Random(7u), 7u);
}

TEST(GameState, UpdateJigGeometryMatchesTheTurnedCutPicture) {
    TGameState g;
    g.params.Cur.ImageW = 100;
    g.params.Cur.ImageH = 60;
    g.AllocJigs(1);
    JIG_ITEM& j = g.table.aJigs[0];
    j.BoxX = 10, j.BoxY = 20, j.BoxW = 30, j.BoxH = 15;
    struct Case {
        uint8_t rot;
        int srcX, srcY, w, h;
    };
    // The cut picture is 105 x 65; turning it keeps the 5-pixel margin right and bottom, so a
    // box's far corner maps to the near corner of the turned box.
    for (Case c : {Case{0, 10, 20, 30, 15}, Case{1, 65 - 15 - 20 - 5, 10, 15, 30},
                   Case{2, 105 - 30 - 10 - 5, 65 - 15 - 20 - 5, 30, 15},
                   Case{3, 20, 105 - 30 - 10 - 5, 15, 30}}) {
        j.Rot = c.rot;
        g.UpdateJigGeometry(0);
        EXPECT_EQ(j.SrcX, c.srcX) << int(c.rot);
        EXPECT_EQ(j.SrcY, c.srcY) << int(c.rot);
        EXPECT_EQ(j.RotW, c.w);
        EXPECT_EQ(j.RotH, c.h);
    }
}

TEST(GameState, CountSolvedAndGroupsPerWindow) {
    TGameState g;
    int32_t unsolved = 0, percent = 0;
    EXPECT_FALSE(g.CountSolved(false, false, unsolved, percent));
    EXPECT_EQ(unsolved, -1);
    EXPECT_EQ(percent, -1);

    g.params.Cur.TotalTileNum = 100;
    g.AllocJigs(101);
    for (int i = 0; i < 100; ++i)
        g.table.aJigs[i].Group = i;
    ASSERT_TRUE(g.CountSolved(true, false, unsolved, percent));
    EXPECT_EQ(unsolved, 100);
    EXPECT_EQ(percent, 0);

    for (int i = 0; i < 100; ++i)
        g.table.aJigs[i].Group = i < 30 ? 7 : 3;
    const std::vector<ORDER_ITEM> drawn = g.draw.aOrder;
    g.CountSolved(true, false, unsolved, percent);
    EXPECT_EQ(unsolved, 1);
    EXPECT_EQ(percent, 99);
    EXPECT_EQ(g.CountJigsIn(0), 2);
    // Counting leaves the draw order as it was drawn; sorting is its own step.
    EXPECT_EQ(g.draw.aOrder, drawn);
    g.SortOrder();
    EXPECT_EQ(g.draw.aOrder.front().Group, 3);
    EXPECT_EQ(g.draw.aOrder.front().Index, 30); // ties keep piece order
    int32_t u2 = 0, p2 = 0;
    g.CountSolved(true, true, u2, p2);
    EXPECT_EQ(u2, 1);
    EXPECT_EQ(p2, 100); // a solved game counts as whole

    for (auto& j : g.table.aJigs)
        j.Group = 0;
    g.CountSolved(true, false, unsolved, percent);
    EXPECT_EQ(unsolved, 0);
    EXPECT_EQ(percent, 100);

    // Group numbers far apart (a saved game may hold any) count the same as close ones.
    for (int i = 0; i < 100; ++i)
        g.table.aJigs[i].Group = i % 3 == 0 ? INT32_MIN : i % 3 == 1 ? -7 : INT32_MAX;
    g.CountSolved(true, false, unsolved, percent);
    EXPECT_EQ(unsolved, 2);
    EXPECT_EQ(percent, 98);

    // Groups 0 (two pieces on side 0), 1 (side 1), 2 (pocket 1) and 3 (side 0).
    g.params.Cur.TotalTileNum = 5;
    g.AllocJigs(6);
    const int groups[] = {2, 0, 1, 0, 3};
    const uint8_t wins[] = {2, 0, 1, 0, 0};
    for (int i = 0; i < 5; ++i)
        g.table.aJigs[i].Group = groups[i], g.table.aJigs[i].Win = wins[i];
    EXPECT_EQ(g.CountJigsIn(0), 2);
    EXPECT_EQ(g.CountJigsIn(1), 1);
    EXPECT_EQ(g.CountJigsIn(2), 1);
    EXPECT_EQ(g.CountJigsIn(3), 0);
}

TEST(PlayerUi, LineBreaksAndRecordingDouble) {
    EXPECT_EQ(ExpandLineBreaks("one$Dtwo$D"), "one\ntwo\n");
    // A dollar sign without the D after it is ordinary text and stays.
    EXPECT_EQ(ExpandLineBreaks("$"), "$");
    quorl::test::RecordingUi ui;
    ui.answers.push_back(TMsgAnswer::Cancel);
    EXPECT_EQ(ui.Ask({"Main", "Q_SaveChanges", {}}), TMsgAnswer::Cancel);
    // The queued Cancel was used up by the first question; with the queue empty the double answers
    // Yes.
    EXPECT_EQ(ui.Ask({"Main", "Q_SaveChanges", {}}), TMsgAnswer::Yes);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].key, "Q_SaveChanges");
}
