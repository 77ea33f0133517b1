/*
 * Tests the steps that turn a painted working bitmap into a finished cut: creating the surface,
 * absorbing white pockets, tidying thin lines, filling the frame and publishing the result. The
 * fixture keeps one game state and one cut job bound to it. Start must run before Paint, because
 * it sets the picture size and creates the surface that Paint, At and the tested calls work on.
 * The last test stands apart and follows queued error messages from the job to the recording UI.
 */
#include "cut/cut_picture.h"
#include "cut/levels.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>
#include <string>

using namespace quorl;

namespace {

constexpr TColor A = CutColor(25), B = CutColor(150);

// A w x h picture on a fresh working surface, painted from rows of text: '.' white, 'a' and
// 'b' two piece colours.
struct WorkFixture : ::testing::Test {
    // Members are initialised in declaration order, so g has to stay above cx, which is built from
    // it.
    TGameState g;
    TCutJob cx{g, nullptr, {}, {}};

    // The size has to be in the parameters before SetJigsRect and NewWorkSurface run, since
    // neither is given it as an argument.
    void Start(int32_t w, int32_t h) {
        g.params.Cur.ImageW = w;
        g.params.Cur.ImageH = h;
        SetJigsRect(g.params.Cur);
        NewWorkSurface(cx);
    }
    // A row's string index is x and its position in the list is y. Any letter other than 'a' or
    // 'b' paints white, and pixels not covered by a row keep what NewWorkSurface put there.
    void Paint(std::initializer_list<std::string> rows) {
        int32_t y = 0;
        for (const std::string& r : rows) {
            for (int32_t x = 0; x < static_cast<int32_t>(r.size()); ++x)
                cx.work.SetPixel(x, y,
                                 r[static_cast<size_t>(x)] == 'a'   ? A
                                 : r[static_cast<size_t>(x)] == 'b' ? B
                                                                    : CUT_WHITE);
            ++y;
        }
    }
    // A colour that is none of the three comes back as '?', so an unexpected value fails the
    // comparison instead of passing for a piece or for white.
    char At(int32_t x, int32_t y) const {
        const TColor c = cx.work.GetPixel(x, y);
        return c == A ? 'a' : c == B ? 'b' : c == CUT_WHITE ? '.' : '?';
    }
};

} // namespace

TEST_F(WorkFixture, NewWorkSurfaceIsWhiteWithBlackMargin) {
    Start(640, 480);
    ASSERT_EQ(cx.work.Width(), 645);
    ASSERT_EQ(cx.work.Height(), 485);
    for (int32_t y = 0; y < 485; y += 3)
        for (int32_t x = 0; x < 645; x += 3)
            ASSERT_EQ(cx.work.GetPixel(x, y), x < 640 && y < 480 ? CUT_WHITE : 0) << x << "," << y;
    // Steps of 3 skip column 640 and row 479, so the last picture corner and the first margin
    // column need checks of their own.
    EXPECT_EQ(cx.work.GetPixel(639, 479), CUT_WHITE);
    EXPECT_EQ(cx.work.GetPixel(640, 0), 0);
    EXPECT_EQ(cx.work.GetPixel(0, 480), 0);
}

TEST_F(WorkFixture, AbsorbPocketsTakesEnclosedAndTouchingWhite) {
    Start(12, 8);
    // clang-format off
    Paint({"bbbbbbbbbbbb",
           "baaaaaaaaaab",
           "baa.aaaaaaab",
           "baaaaaaaaaab",
           "baaaaa.....b",
           "baaaaa.....b",
           "bbbbbbbbbbbb",
           "bbbbbbbbbbbb"});
    // clang-format on
    // The search rectangle ends at column 8, but the pocket is taken whole.
    const TPlainRect r = AbsorbPockets(cx, {0, 0, 8, 7}, A);
    // Both pockets must be gone: the single pixel at (3,2), ringed by A, and the 5 x 2 block in
    // columns 6 to 10, which also touches B on its right and lower sides.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 12; ++x)
            EXPECT_NE(At(x, y), '.') << x << "," << y;
    // Pixels turned during their own visit do not count; pixels reached later do.
    EXPECT_EQ(r, (TPlainRect{1, 1, 8, 5}));
}

// With no A pixel to start from, the bounds keep their inverted start values, left 10000 and right
// -10000, which a caller can recognise as empty. The search rectangle deliberately reaches past
// the 6 x 4 picture on all sides, so it also has to be cut down to the bitmap.
TEST_F(WorkFixture, AbsorbPocketsWithoutThePieceFindsNothing) {
    Start(6, 4);
    // clang-format off
    Paint({"bbbbbb",
           "b....b",
           "bbbbbb",
           "bbbbbb"});
    // clang-format on
    EXPECT_EQ(AbsorbPockets(cx, {-5, -5, 20, 20}, A), (TPlainRect{10000, 10000, -10000, -10000}));
    EXPECT_EQ(At(2, 1), '.');
}

TEST_F(WorkFixture, TidyEdgesRemovesStrayPixelsAndThinLines) {
    Start(12, 9);
    // A lone pixel (row 2), a one-pixel line (row 4), a two-pixel-wide line (rows 6 and 7).
    // clang-format off
    Paint({"bbbbbbbbbbbb",
           "bbbbbbbbbbbb",
           "bbabbbbbbbbb",
           "bbbbbbbbbbbb",
           "bbbbaaaaabbb",
           "bbbbbbbbbbbb",
           "bbaaaaaaabbb",
           "bbaaaaaaabbb",
           "bbbbbbbbbbbb"});
    // clang-format on
    TidyEdges(cx);
    // The removed pixels take the surrounding colour, not white. The two-pixel band must survive
    // at its full length, columns 2 to 8, so its ends may not be eroded either.
    for (int32_t x = 0; x < 12; ++x) {
        EXPECT_EQ(At(x, 2), 'b') << x;
        EXPECT_EQ(At(x, 4), 'b') << x;
        EXPECT_EQ(At(x, 6), x >= 2 && x <= 8 ? 'a' : 'b') << x;
    }
}

// The four pixels from (2,2) to (5,5) touch each other only at corners, so none has a horizontal
// or vertical neighbour of its own colour.
TEST_F(WorkFixture, TidyEdgesRemovesDiagonalLines) {
    Start(9, 9);
    // clang-format off
    Paint({"bbbbbbbbb",
           "bbbbbbbbb",
           "bbabbbbbb",
           "bbbabbbbb",
           "bbbbabbbb",
           "bbbbbabbb",
           "bbbbbbbbb",
           "bbbbbbbbb",
           "bbbbbbbbb"});
    // clang-format on
    TidyEdges(cx);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x)
            EXPECT_EQ(At(x, y), 'b') << x << "," << y;
}

TEST_F(WorkFixture, FrameAndPublish) {
    // The border style is set before Start because the rectangle computed by SetJigsRect depends
    // on it.
    g.params.Cur.BorderStyle = 1;
    Start(60, 50);
    g.params.Cur.TotalTileNum = 3;
    // Three pieces are counted but four slots allocated: AddFramePiece takes index 3, the old
    // count, and then raises the count to 4.
    g.AllocJigs(4);
    // A walled-off jigsaw rectangle: the fill stays outside it.
    for (int32_t x = 20; x <= 39; ++x)
        cx.work.SetPixel(x, 20, A), cx.work.SetPixel(x, 29, A);
    for (int32_t y = 20; y <= 29; ++y)
        cx.work.SetPixel(20, y, A), cx.work.SetPixel(39, y, A);
    FillFrame(cx);
    EXPECT_EQ(cx.work.GetPixel(0, 0), CutColor(FRAME_MASK_ID));
    EXPECT_EQ(cx.work.GetPixel(59, 49), CutColor(FRAME_MASK_ID));
    EXPECT_EQ(cx.work.GetPixel(19, 25), CutColor(FRAME_MASK_ID));
    EXPECT_EQ(cx.work.GetPixel(25, 25), CUT_WHITE);
    // Column 60 is the first margin column of the 60-pixel picture, so the fill must stop there
    // and leave it at 0.
    EXPECT_EQ(cx.work.GetPixel(60, 10), 0);

    AddFramePiece(cx);
    EXPECT_EQ(g.params.Cur.TotalTileNum, 4);
    const JIG_ITEM& f = g.table.aJigs[3];
    EXPECT_EQ(f.BoxW, 60);
    EXPECT_EQ(f.BoxH, 50);
    EXPECT_EQ(f.MaskId, FRAME_MASK_ID);
    EXPECT_EQ(f.Relief, 128);

    // Publishing empties the working surface, so nothing may draw on it afterwards. The published
    // bitmap keeps the margin, 60 + 5 = 65 columns, and the painted wall pixel at (25,20).
    PublishCut(cx, g.draw);
    EXPECT_EQ(cx.work.Width(), 0);
    EXPECT_EQ(g.draw.CutPic[0].Width(), 65);
    EXPECT_EQ(g.draw.CutPic[0].GetPixel(25, 20), A);
}

// Each AddPaintError call queues two messages, the numbers and then the explanation, which makes
// four for two calls. The explanation may be literal text or a group and key for a language
// lookup, and ShowCutMessages must keep the order of the queue.
TEST(AddPaintError, GridAndLanguageTextsShownInOrder) {
    TGameState g;
    TCutJob cx{g, nullptr, {}, {}};
    AddPaintError(cx, 17, 230, 41, std::string(GRID_PAINT_ERROR));
    AddPaintError(cx, 3, 5, 6, PaintErrorText());
    test::RecordingUi ui;
    ShowCutMessages(ui, cx.messages);
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages[0].text, "PaintError: Ind = 17, CellX = 230, CellY = 41");
    EXPECT_EQ(ui.messages[1].text, "Jigsaw has not been cut properly! Please reopen the puzzle.");
    EXPECT_EQ(ui.messages[2].text, "PaintError: Ind = 3, CellX = 5, CellY = 6");
    EXPECT_EQ(ui.messages[3].group, "Main Form");
    EXPECT_EQ(ui.messages[3].key, "MS_PaintError");
}
