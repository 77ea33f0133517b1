/*
 * Checks the bitmap routines for scaling, quarter turns, blitting, drawing and flood filling on
 * small pictures built in memory. Expected values are worked out by hand where a few pixels
 * suffice; turns and fills are also compared with a second way of getting the result, such as a
 * coordinate formula, repeated copies or a breadth-first search. Most pictures come from one
 * helper that fills a new 24-bit bitmap, and another collects the positions of a colour so that
 * whole shapes can be compared. Both helpers rely on routines under test or on exact pixel reads,
 * so a broken box fill can make many unrelated tests fail.
 */
#include "raster/compositing.h"
#include "raster/turned_view.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace quorl;

namespace {

TMyBitmap Filled24(int w, int h, TColor c) {
    TMyBitmap b;
    // EXPECT is used because the fatal ASSERT macros need a function that returns void.
    EXPECT_TRUE(b.Create24(w, h));
    FillBox(b, 0, 0, w, h, c);
    return b;
}

std::vector<std::pair<int, int>> PixelsOf(const TMyBitmap& b, TColor c) {
    std::vector<std::pair<int, int>> out;
    // The scan goes row by row from the top and left to right within a row. Expected lists must be
    // in that order, even for a line drawn upwards.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) == c) out.emplace_back(x, y);
    return out;
}

} // namespace

TEST(Scale, TwoByTwoToFourByFourInterpolatesAQuarter) {
    TMyBitmap src, dst;
    ASSERT_TRUE(src.Create24(2, 2));
    // Both rows are the same, so blending between rows changes nothing and the results depend on
    // the horizontal step alone.
    src.SetPixel(0, 0, MakeColor(0, 0, 0));
    src.SetPixel(1, 0, MakeColor(200, 100, 40));
    src.SetPixel(0, 1, MakeColor(0, 0, 0));
    src.SetPixel(1, 1, MakeColor(200, 100, 40));
    ASSERT_TRUE(dst.Create24(4, 4));
    ScaleBilinear(dst, src);
    // xstep = 8192: column 1 samples a quarter of the way from column 0 to column 1.
    EXPECT_EQ(dst.GetPixel(1, 0), MakeColor(50, 25, 10));
    // Column 2 samples at 2 * 8192 = 16384, halfway between the source columns, so 200, 100 and 40
    // become 100, 50 and 20.
    EXPECT_EQ(dst.GetPixel(2, 3), MakeColor(100, 50, 20));
    EXPECT_EQ(dst.GetPixel(0, 2), 0);
}

TEST(Scale, SameSizeStillInterpolatesAndOneColumnRepeats) {
    TMyBitmap src, dst;
    ASSERT_TRUE(src.Create24(3, 2));
    // Values below 256 fill just the lowest byte, so the results can be compared as plain
    // integers.
    const int reds[] = {0, 90, 180};
    for (int x = 0; x < 3; ++x)
        src.SetPixel(x, 0, reds[x]), src.SetPixel(x, 1, reds[x]);
    ASSERT_TRUE(dst.Create24(3, 2));
    ScaleBilinear(dst, src);
    // Samples at source x 0, 0.666 and 1.333 (in 1/32768 steps, truncated).
    EXPECT_EQ(dst.GetPixel(0, 0), 0);
    // The step is 2 * 32768 / 3 = 21845, truncated. This gives 59 here and 119 in the next column,
    // where exact thirds would give 60 and 120.
    EXPECT_EQ(dst.GetPixel(1, 0), (90 * 21845) >> 15);
    EXPECT_EQ(dst.GetPixel(2, 0), (90 * 32768 + 90 * 10922) >> 15);

    TMyBitmap strip;
    ASSERT_TRUE(strip.Create24(1, 3));
    strip.SetPixel(0, 0, 0x0A0B0C);
    strip.SetPixel(0, 1, 0x0A0B0C);
    strip.SetPixel(0, 2, 0x0A0B0C);
    // With a single source column the horizontal step is 0, so all seven columns sample column 0,
    // and there is no right neighbour to blend with.
    ASSERT_TRUE(dst.Create24(7, 3));
    ScaleBilinear(dst, strip);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(dst.GetPixel(x, 1), 0x0A0B0C);
}

TEST(Rotate, QuarterTurnsWithAndWithoutMargin) {
    TMyBitmap src, dst;
    ASSERT_TRUE(src.Create24(3, 2));
    src.SetPixel(0, 0, 0x112233);
    src.SetPixel(2, 1, 0x445566);
    RotateCW(dst, src);
    // dst was never created here: RotateCW gives it the swapped size itself. Source (x, y) lands
    // at (height - 1 - y, x), so (2, 1) goes to (0, 2).
    EXPECT_EQ(dst.Width(), 2);
    EXPECT_EQ(dst.Height(), 3);
    EXPECT_EQ(dst.GetPixel(1, 0), 0x112233); // top-left ends up top-right
    EXPECT_EQ(dst.GetPixel(0, 2), 0x445566);

    TMyBitmap pic = Filled24(100, 60, 0xFFFFFF);
    // The black strips form a margin of 5 at the right and bottom. The inner 95 x 55 turns to 55 x
    // 95 while the margin stays on the same two sides, so (0, 0) lands at x 54 and not at 59.
    FillBox(pic, 95, 0, 5, 60, 0);
    FillBox(pic, 0, 55, 100, 5, 0);
    pic.SetPixel(0, 0, 0x0000FF);
    RotateCWMargin(dst, pic, 5);
    ASSERT_EQ(dst.Width(), 60);
    ASSERT_EQ(dst.Height(), 100);
    EXPECT_EQ(dst.GetPixel(54, 0), 0x0000FF);
    int blackMargin = 0, whiteInside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool margin = x >= 55 || y >= 95;
            if (margin && dst.GetPixel(x, y) == 0) ++blackMargin;
            // The one coloured pixel counts as well, since the test is for not black; that makes
            // the full 55 * 95 = 5225. The margin has the other 775 of the 6000 pixels.
            if (!margin && dst.GetPixel(x, y) != 0) ++whiteInside;
        }
    EXPECT_EQ(blackMargin, 60 * 100 - 55 * 95);
    EXPECT_EQ(whiteInside, 55 * 95);

    // Four turns with margin give the cut picture back.
    TMyBitmap a, b;
    // The turn writes its margin black whatever the source holds there. The whole buffers can
    // match only because the margin of pic is black to begin with.
    RotateCWMargin(a, pic, 5);
    RotateCWMargin(b, a, 5);
    RotateCWMargin(a, b, 5);
    RotateCWMargin(b, a, 5);
    ASSERT_EQ(b.Size(), pic.Size());
    EXPECT_EQ(std::memcmp(b.bits(), pic.bits(), static_cast<size_t>(b.Size())), 0);
}

// A turned view reads, pixel for pixel and step for step, what the turned copies hold, for
// odd sizes and both pixel widths.
TEST(TurnedView, ReadsWhatTheTurnedCopiesHold) {
    for (const bool wide : {false, true}) {
        TMyBitmap pic;
        ASSERT_TRUE(wide ? pic.Create32(7, 5) : pic.Create24(7, 5));
        // No two pixels of the 7 x 5 picture get the same value, so a mix-up of any two positions
        // shows.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                pic.SetPixel(x, y, (x * 37 + y * 101) & 0xFFFFFF);
        TMyBitmap copies[4];
        copies[0].CopyFromBitmap(pic);
        // Each copy is one more quarter turn of the copy before it, so copies[r] is the reference
        // for a view with r turns.
        for (int r = 1; r < 4; ++r)
            RotateCW(copies[r], copies[r - 1]);
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(testing::Message() << "wide " << wide << " turns " << r);
            const TTurnedView view(pic, r);
            ASSERT_EQ(view.Width(), copies[r].Width());
            ASSERT_EQ(view.Height(), copies[r].Height());
            // One column past the right edge must give NO_PIXEL rather than a neighbouring pixel.
            EXPECT_EQ(view.GetPixel(view.Width(), 0), NO_PIXEL);
            for (int y = 0; y < view.Height(); ++y) {
                // The pointer is advanced by ColumnStep alone and compared with the address
                // PixelPtr computes. After one turn the view's (x, y) is source (y, 4 - x), so a
                // column step there moves by a whole source row, not by one pixel.
                const uint8_t* p = view.PixelPtr(0, y);
                for (int x = 0; x < view.Width(); ++x, p += view.ColumnStep()) {
                    EXPECT_EQ(view.GetPixel(x, y), copies[r].GetPixel(x, y));
                    EXPECT_EQ(p, view.PixelPtr(x, y));
                }
                // The last row has no row below it to compare with.
                if (y + 1 < view.Height()) {
                    EXPECT_EQ(view.PixelPtr(0, y) + view.RowStep(), view.PixelPtr(0, y + 1));
                }
            }
        }
    }
    EXPECT_TRUE(TTurnedView().Empty());
    EXPECT_EQ(TTurnedView().Width(), 0);
}

// Every pixel lands where a quarter turn puts it, for sizes around the turn's tiles and its
// groups of rows, and next to the margin.
TEST(Rotate, EveryPixelLandsWhereTheTurnPutsIt) {
    const auto colour = [](int32_t x, int32_t y) {
        // The products are unsigned and wrap, which is well defined, and the mask keeps the 24
        // colour bits.
        return static_cast<TColor>((x * 2654435761u + y * 40503u) & 0xFFFFFF);
    };
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 7}, {5, 3}, {4, 4}, {33, 37}, {70, 67}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TMyBitmap src;
        ASSERT_TRUE(src.Create24(w, h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                src.SetPixel(x, y, colour(x, y));
        TMyBitmap dst;
        RotateCW(dst, src);
        ASSERT_EQ(dst.Width(), h);
        ASSERT_EQ(dst.Height(), w);
        // Mismatches are counted and tested once, so a wrong turn gives one failure per size
        // instead of thousands.
        int32_t wrong = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                wrong += dst.GetPixel(h - 1 - y, x) != colour(x, y);
        EXPECT_EQ(wrong, 0);

        // With a margin of 2 the inner (w - 2) x (h - 2) turns and the margin stays black.
        if (w <= 2 || h <= 2) continue;
        RotateCWMargin(dst, src, 2);
        wrong = 0;
        for (int32_t y = 0; y < w; ++y)
            for (int32_t x = 0; x < h; ++x) {
                // The turned picture is h wide and w high, so the inner part is h - 2 wide. Its
                // height before the turn was h - 2 too, so column x comes from row (h - 2) - 1 - x
                // = h - 3 - x. For 5 x 3 that leaves column 0 alone, filled from row 0.
                const bool inner = x < h - 2 && y < w - 2;
                wrong += dst.GetPixel(x, y) != (inner ? colour(y, h - 3 - x) : 0);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Blit, AlphaBlendKeyAndStripReplication) {
    TMyBitmap dst = Filled24(50, 10, 0xFFFFFF);
    TMyBitmap src;
    ASSERT_TRUE(src.Create32(1, 10));
    for (int y = 0; y < 10; ++y)
        src.PixelPtr(0, y)[3] = 128; // black at alpha 128
    TMyRect all;
    all.Init(0, 0, 49, 9);
    // The source is one column wide and the target 40, so the column is repeated; column 40 is the
    // first one outside.
    BlendBlit(dst, 0, 0, 40, 10, src, 0, 0, 1, 10, all);
    EXPECT_EQ(dst.GetPixel(0, 0), MakeColor(127, 127, 127));
    EXPECT_EQ(dst.GetPixel(39, 9), MakeColor(127, 127, 127));
    EXPECT_EQ(dst.GetPixel(40, 0), 0xFFFFFF);

    // dx = -5 keeps the single source column and draws 35 columns.
    TMyBitmap dst2 = Filled24(50, 10, 0xFFFFFF);
    TMyBitmap col = Filled24(1, 10, 0x0000FF);
    // Cutting 5 columns off the left would normally move the source start by 5, past its only
    // column. Columns 0 to 34 are still drawn.
    BlendBlit(dst2, -5, 0, 40, 10, col, 0, 0, 1, 10, all);
    EXPECT_EQ(PixelsOf(dst2, 0x0000FF).size(), 35u * 10);

    // An empty clip rectangle draws nothing.
    TMyRect none;
    none.Clear();
    TMyBitmap dst3 = Filled24(5, 5, 0xFFFFFF);
    BlendBlit(dst3, 0, 0, 5, 5, Filled24(5, 5, 0), 0, 0, 5, 5, none);
    EXPECT_EQ(PixelsOf(dst3, 0xFFFFFF).size(), 25u);

    // A clip rectangle moves the source along with the destination.
    TMyBitmap grad;
    // The values start at 1 so that source column 0 differs from the black of an untouched target.
    ASSERT_TRUE(grad.Create24(10, 1));
    for (int x = 0; x < 10; ++x)
        grad.SetPixel(x, 0, x + 1);
    TMyBitmap dst4 = Filled24(10, 1, 0);
    TMyRect part;
    part.Init(3, 0, 5, 0);
    // The clip covers columns 3 to 5 inclusive. Column 3 must show source column 3 with value 4,
    // not the source's first column.
    BlendBlit(dst4, 0, 0, 10, 1, grad, 0, 0, 10, 1, part);
    EXPECT_EQ(dst4.GetPixel(2, 0), 0);
    EXPECT_EQ(dst4.GetPixel(3, 0), 4);
    EXPECT_EQ(dst4.GetPixel(5, 0), 6);
    EXPECT_EQ(dst4.GetPixel(6, 0), 0);

    // Key blit skips the key colour.
    TMyBitmap keyed = Filled24(2, 1, 0xFF00FF);
    keyed.SetPixel(1, 0, 0x123456);
    TMyBitmap dst5 = Filled24(2, 1, 0x00FF00);
    KeyBlit(dst5, 0, 0, 2, 1, keyed, 0, 0, 2, 1, all, 0xFF00FF);
    EXPECT_EQ(dst5.GetPixel(0, 0), 0x00FF00);
    EXPECT_EQ(dst5.GetPixel(1, 0), 0x123456);

    // The destination's alpha byte is never written.
    TMyBitmap dst6;
    ASSERT_TRUE(dst6.Create32(2, 1));
    // The 9 is a marker that the blit must leave in place. GetPixel returns the colour without
    // this byte, so both can be tested separately.
    dst6.PixelPtr(0, 0)[3] = 9;
    BlendBlit(dst6, 0, 0, 2, 1, Filled24(2, 1, 0x010203), 0, 0, 2, 1, all);
    EXPECT_EQ(dst6.GetAlpha(0, 0), 9);
    EXPECT_EQ(dst6.GetPixel(0, 0), 0x010203);
}

TEST(Blit, CopyBlockClipsAndKeepsAlphaBetween32BitSurfaces) {
    TMyBitmap src;
    ASSERT_TRUE(src.Create32(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            src.SetPixel(x, y, x + 10 * y);
            src.PixelPtr(x, y)[3] = static_cast<uint8_t>(100 + x);
        }
    TMyBitmap dst;
    ASSERT_TRUE(dst.Create32(4, 4));
    // Target column -1 is cut off, so target (x, y) takes source (x + 1, y - 2): (2, 3) gets 3 +
    // 10 * 1 = 13. The block ends at column 2, so column 3 keeps its 0, and so does row 1 above
    // it.
    CopyBlock(dst, -1, 2, 4, 4, src, 0, 0);
    EXPECT_EQ(dst.GetPixel(0, 2), 1);
    EXPECT_EQ(dst.GetPixel(2, 3), 13);
    EXPECT_EQ(dst.GetAlpha(0, 2), 101);
    EXPECT_EQ(dst.GetPixel(3, 2), 0);
    EXPECT_EQ(dst.GetPixel(0, 1), 0);
}

TEST(Draw, TintLinesAndBoxes) {
    TMyBitmap b = Filled24(4, 1, 0xFFFFFF);
    b.SetPixel(0, 0, 0xFF00FF);
    b.SetPixel(1, 0, MakeColor(201, 100, 3));
    // Pixel and tint are halved separately before they are added, so white on white gives 127 +
    // 127 = 254. Pixels of the key colour stay as they are.
    Tint(b, 0, 0, 4, 1, 0xFFFFFF, 0xFF00FF);
    EXPECT_EQ(b.GetPixel(0, 0), 0xFF00FF);
    EXPECT_EQ(b.GetPixel(2, 0), MakeColor(254, 254, 254));
    // This is the second tint on the pixel. The first turned (201, 100, 3) into (227, 177, 128),
    // and black halves that to (113, 88, 64).
    Tint(b, 1, 0, 1, 1, 0, 0xFF00FF);
    EXPECT_EQ(b.GetPixel(1, 0), MakeColor((100 + 127) / 2, (50 + 127) / 2, (1 + 127) / 2));

    TMyBitmap l = Filled24(6, 4, 0);
    PlotLine(l, 0, 0, 4, 2, 0xFF);
    // The line rises half a pixel per column, and a half rounds to the next row: x 1 is drawn at y
    // 1 and x 3 at y 2.
    EXPECT_EQ(PixelsOf(l, 0xFF),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
    TMyBitmap h = Filled24(6, 4, 0);
    PlotLine(h, -5, 3, 2, 3, 0xFF);
    EXPECT_EQ(PixelsOf(h, 0xFF), (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    TMyBitmap v = Filled24(6, 4, 0);
    PlotLine(v, 1, 10, 1, 2, 0xFF); // reversed and clipped
    EXPECT_EQ(PixelsOf(v, 0xFF), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    TMyBitmap steep = Filled24(6, 6, 0);
    PlotLine(steep, 5, 5, 3, -1, 0xFF); // partly outside, end point drawn when inside
    // The steep line has one pixel for each row from 5 to -1, seven in all, and the one at row -1
    // is outside.
    EXPECT_EQ(PixelsOf(steep, 0xFF).size(), 6u);

    TMyBitmap f = Filled24(5, 5, 0);
    FrameBox(f, 1, 1, 3, 3, 0xFF);
    EXPECT_EQ(PixelsOf(f, 0xFF).size(), 8u);
    EXPECT_EQ(f.GetPixel(2, 2), 0);
    // Columns -2 to 7 are cut to 0 to 4 and rows 3 to 12 to 3 and 4, which gives 5 * 2 = 10
    // pixels.
    FillBox(f, -2, 3, 10, 10, 0xAA);
    EXPECT_EQ(PixelsOf(f, 0xAA).size(), 10u);
}

TEST(FloodFill, StopsAtDiagonalsAndTracksBounds) {
    // Two white squares touching only at a corner.
    TMyBitmap b = Filled24(8, 8, 0);
    FillBox(b, 1, 1, 3, 3, 0xFFFFFF);
    FillBox(b, 4, 4, 3, 3, 0xFFFFFF);
    TPlainRect bounds;
    // The squares meet at (3, 3) and (4, 4), which only a diagonal step would connect. The bounds
    // are inclusive, so 1 to 3 means three pixels.
    FloodFill(b, 2, 2, 0xFF, true, bounds);
    EXPECT_EQ(PixelsOf(b, 0xFF).size(), 9u);
    EXPECT_EQ(bounds, (TPlainRect{1, 1, 3, 3}));
    EXPECT_EQ(PixelsOf(b, 0xFFFFFF).size(), 9u);

    FloodFill(b, 5, 5, 0xFFFFFF, true, bounds); // already that colour
    // The bounds are set anew by the call, not merged with the earlier ones, and hold the start
    // pixel alone instead of the 3 x 3 square.
    EXPECT_EQ(bounds, (TPlainRect{5, 5, 5, 5}));
    FloodFill(b, -1, 5, 0x00FF00, true, bounds); // outside
    EXPECT_EQ(PixelsOf(b, 0x00FF00).size(), 0u);
}

TEST(FloodFill, MatchesAPlainSearchOnRandomMazes) {
    // The fixed seed gives the same mazes on every run, so a round number in a failure message can
    // be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const int w = 5 + static_cast<int>(rng() % 60), h = 5 + static_cast<int>(rng() % 60);
        TMyBitmap b = Filled24(w, h, 0xFFFFFF);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rng() % 100 < 38) b.SetPixel(x, y, 0);
        const int sx = static_cast<int>(rng() % w), sy = static_cast<int>(rng() % h);
        // The start may have been drawn as a wall, so it is made white again. The search below
        // assumes a white start.
        b.SetPixel(sx, sy, 0xFFFFFF);

        // Expected region by breadth-first search.
        std::vector<char> inRegion(static_cast<size_t>(w * h), 0);
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        inRegion[static_cast<size_t>(sy * w + sx)] = 1;
        TPlainRect want{sx, sy, sx, sy};
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            want = {std::min(want.left, x), std::min(want.top, y), std::max(want.right, x),
                    std::max(want.bottom, y)};
            for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                // The colour is tested before the index is used. A neighbour outside the bitmap
                // must read as something other than white, or it would index past inRegion.
                if (b.GetPixel(nx, ny) != 0xFFFFFF) continue;
                char& seen = inRegion[static_cast<size_t>(ny * w + nx)];
                // A pixel is marked when it is queued, not when it is taken out, so it enters the
                // queue once.
                if (!seen) seen = 1, queue.emplace_back(nx, ny);
            }
        }
        TPlainRect bounds;
        // The fill runs after the search because the search needs the region still white.
        FloodFill(b, sx, sy, 0x0000FF, true, bounds);
        EXPECT_EQ(bounds, want) << "round " << round;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TColor px = b.GetPixel(x, y);
                // Both directions are tested: the region must be filled completely, and no pixel
                // outside it may have the fill colour.
                if (inRegion[static_cast<size_t>(y * w + x)])
                    ASSERT_EQ(px, 0x0000FF) << round << ": " << x << "," << y;
                else
                    ASSERT_NE(px, 0x0000FF) << round << ": " << x << "," << y;
            }
    }
}
