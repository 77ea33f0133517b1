/*
 * Checks the pixel and coordinate conventions the rest of the raster code builds on. Rectangles
 * hold inclusive right and bottom edges, so a width is right - left + 1, and a cleared one carries
 * a marker coordinate instead of a box. Bitmaps store their rows bottom-up, padded to four bytes,
 * with blue as the first byte of a pixel, and they either own their memory or look at someone
 * else's. The last test pins the edge cases of the small clamp, colour and angle helpers.
 */
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numbers>
#include <type_traits>
#include <utility>

using namespace quorl;

TEST(MyRect, ClearThenIncludeGivesExactlyThatBox) {
    TMyRect r;
    r.Init(1, 2, 3, 4);
    r.Clear();
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Left, EMPTY_COORD);
    // An empty rectangle takes over the included box as it is; were the marker coordinates merged
    // in as real ones, the result would not be exactly 5..7 by 6..8.
    r.Include(5, 6, 7, 8);
    EXPECT_EQ((TPlainRect{r.Left, r.Top, r.Right, r.Bottom}), (TPlainRect{5, 6, 7, 8}));
    EXPECT_EQ(r.Width, 3);
    EXPECT_EQ(r.Height, 3);
    EXPECT_EQ(r.AsRect(), (TPlainRect{5, 6, 7, 8}));
    // Each edge moves only outwards: left becomes min(5, 2) = 2 and bottom max(8, 9) = 9, while
    // top 6 and right 7 stay.
    r.Include(2, 9, 2, 9); // a single point grows it
    EXPECT_EQ((TPlainRect{r.Left, r.Top, r.Right, r.Bottom}), (TPlainRect{2, 6, 7, 9}));
}

TEST(MyRect, SizeOperationsKeepRightAndBottomInclusive) {
    TMyRect r;
    // The last two arguments are a size, so right is 10 + 5 - 1 = 14 and bottom is 20 + 3 - 1 =
    // 22.
    r.InitSize(10, 20, 5, 3);
    EXPECT_EQ(r.Right, 14);
    EXPECT_EQ(r.Bottom, 22);
    EXPECT_TRUE(r.Contains(10, 20) && r.Contains(14, 22) && r.Contains(10, 22) &&
                r.Contains(14, 20));
    EXPECT_FALSE(r.Contains(15, 21) || r.Contains(9, 21) || r.Contains(12, 23) ||
                 r.Contains(12, 19));

    r.MoveTo(0, 0);
    EXPECT_EQ(r.Right, 4);
    EXPECT_EQ(r.Bounds, (TPlainRect{10, 20, 14, 22})); // MoveTo does not refresh Bounds
    // The first pair shifts the box and the second pair adds to its size: 0..4 by 0..2 becomes
    // 1..7 by 1..5.
    r.Resize(1, 1, 2, 2);
    EXPECT_EQ(r.AsRect(), (TPlainRect{1, 1, 7, 5}));
    // Here each value moves one edge by itself: left goes from 1 to 0 and right from 7 to 8, which
    // makes the width 9.
    r.Adjust(-1, 0, 1, 0);
    EXPECT_EQ(r.Width, 9);
    r.SetBottomRight(3, 3);
    EXPECT_EQ(r.Width, 4);
    EXPECT_EQ(r.Height, 3);
}

TEST(MyRect, IntersectCountsSharedEdgesAndClearsResult) {
    TMyRect a, b, r;
    a.Init(0, 0, 10, 10);
    b.Init(10, 5, 20, 30);
    // Column 10 belongs to both boxes because edges are inclusive, so the overlap is one pixel
    // wide, not empty.
    ASSERT_TRUE(a.Intersect(b, &r));
    EXPECT_EQ(r.Width, 1);
    EXPECT_EQ((TPlainRect{r.Left, r.Top, r.Right, r.Bottom}), (TPlainRect{10, 5, 10, 10}));

    b.Init(11, 0, 20, 10);
    // The result starts with a real box, so the checks below show that a miss wipes it and does
    // not leave the old values.
    r.Init(1, 1, 2, 2);
    EXPECT_FALSE(a.Intersect(b, &r));
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Left, EMPTY_COORD);
    EXPECT_EQ(r.Bottom, EMPTY_COORD);
    EXPECT_FALSE(a.Intersect(b));
}

TEST(MyBitmap, StrideAndBottomUpRows) {
    struct Case {
        int w, bpp, stride;
    };
    // A row is rounded up to a multiple of four bytes: 5 * 3 = 15 becomes 16 and 1 * 3 = 3 becomes
    // 4, while 12 and 20 already fit.
    for (Case c : {Case{5, 24, 16}, Case{4, 24, 12}, Case{5, 32, 20}, Case{1, 24, 4}}) {
        TMyBitmap b;
        ASSERT_TRUE(c.bpp == 32 ? b.Create32(c.w, 2) : b.Create24(c.w, 2));
        EXPECT_EQ(b.hasAlpha(), c.bpp == 32);
        EXPECT_EQ(b.stride(), c.stride) << c.w << "x" << c.bpp;
        EXPECT_EQ(b.Size(), 2 * c.stride);
        // With two rows, the upper one lies one stride above the start of the memory and the lower
        // one lies at the start.
        EXPECT_EQ(b.RowPtr(0), b.bits() + b.stride());
        EXPECT_EQ(b.RowPtr(1), b.bits());
        EXPECT_EQ(b.PixelPtr(c.w - 1, 1), b.bits() + (c.w - 1) * b.bytesPerPixel());
    }
}

// A const surface hands out only const pixels; coordinates outside it stop a Debug build.
static_assert(std::is_same_v<decltype(std::declval<const TMyBitmap&>().RowPtr(0)), const uint8_t*>);
static_assert(
    std::is_same_v<decltype(std::declval<const TMyBitmap&>().PixelPtr(0, 0)), const uint8_t*>);
static_assert(std::is_same_v<decltype(std::declval<TMyBitmap&>().RowPtr(0)), uint8_t*>);

TEST(MyBitmapDeathTest, CoordinatesOutsideTheSurfaceStopDebugBuilds) {
    TMyBitmap b;
    ASSERT_TRUE(b.Create24(3, 2));
    // In a release build the macro runs the statement without expecting a death, so these lines
    // only ask for the pointer and never read through it.
    EXPECT_DEBUG_DEATH((void)b.RowPtr(2), "");
    EXPECT_DEBUG_DEATH((void)b.RowPtr(-1), "");
    EXPECT_DEBUG_DEATH((void)b.PixelPtr(3, 0), "");
    EXPECT_DEBUG_DEATH((void)std::as_const(b).PixelPtr(-1, 1), "");
}

TEST(MyBitmap, PixelsAndColourValues) {
    TMyBitmap b;
    ASSERT_TRUE(b.Create24(3, 2));
    uint8_t* p = b.PixelPtr(1, 1);
    p[0] = 0x11, p[1] = 0x22, p[2] = 0x33;
    // Blue is byte 0 in memory but the high byte of a colour value, and red is byte 2 but the low
    // byte; that is why 0xFF below lands in byte 2.
    EXPECT_EQ(b.GetPixel(1, 1), 0x112233);
    b.SetPixel(0, 0, 0xFF);
    EXPECT_EQ(b.PixelPtr(0, 0)[2], 255);
    EXPECT_EQ(b.PixelPtr(0, 0)[0], 0);
    EXPECT_EQ(b.GetPixel(-1, 0), NO_PIXEL);
    EXPECT_EQ(b.GetPixel(3, 0), NO_PIXEL);
    EXPECT_EQ(b.GetPixel(0, 2), NO_PIXEL);
    EXPECT_EQ(b.GetAlpha(-1, 0), 0);
    // A 24-bit picture has no alpha byte, so a pixel inside it counts as opaque and one outside as
    // 0.
    EXPECT_EQ(b.GetAlpha(2, 1), 255);

    TMyBitmap a;
    ASSERT_TRUE(a.Create32(2, 2));
    a.PixelPtr(1, 0)[3] = 77;
    a.SetPixel(1, 0, 0x0000FF);
    EXPECT_EQ(a.GetAlpha(1, 0), 77); // SetPixel leaves alpha alone
    EXPECT_EQ(a.GetAlpha(2, 0), 0);
}

// A size whose bytes overflow the 32-bit Size is refused with the reason a start shows, and
// nothing is left half made; an empty size is no failure.
TEST(MyBitmap, CreateRefusesWhatSizeCannotHold) {
    struct Case {
        int32_t w, h, bpp;
    };
    // Each case passes INT32_MAX bytes: 30000 * 30000 * 3 is 2,700,000,000, and 23171 is the
    // smallest square side that fails at four bytes a pixel, since 23170 * 23170 * 4 =
    // 2,147,395,600 still fits.
    for (Case c : {Case{30000, 30000, 24}, Case{23171, 23171, 32}, Case{INT32_MAX, 2, 8}}) {
        TMyBitmap b;
        // A picture exists before the refused call, so the checks also prove that a refusal drops
        // the old one.
        ASSERT_TRUE(b.Create24(4, 4));
        const TResult r = c.bpp == 32   ? b.Create32(c.w, c.h)
                          : c.bpp == 24 ? b.Create24(c.w, c.h)
                                        : b.CreateIndexed8(c.w, c.h);
        EXPECT_FALSE(r) << c.w << "x" << c.h << "x" << c.bpp;
        EXPECT_EQ(r.message, "picture too large");
        EXPECT_EQ(b.Width(), 0);
        EXPECT_EQ(b.bits(), nullptr);
        EXPECT_FALSE(b.OwnsMemory());
    }
    TMyBitmap empty;
    EXPECT_TRUE(empty.Create32(0, 7));
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.bytesPerPixel(), 4);
    EXPECT_TRUE(empty.hasAlpha());
}

TEST(MyBitmap, OwnershipReleaseAndViews) {
    TMyBitmap b;
    b.Release(); // nothing to do
    EXPECT_EQ(b.Width(), 0);
    ASSERT_TRUE(b.Create24(4, 4));
    // Both pictures take 48 bytes, so the width is what tells them apart.
    ASSERT_TRUE(b.Create24(8, 2)); // replaces the picture
    EXPECT_EQ(b.Width(), 8);
    EXPECT_TRUE(b.OwnsMemory());
    b.Release();
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Size(), 0);
    EXPECT_EQ(b.bytesPerPixel(), 3);

    uint8_t memory[2 * 8] = {};
    TMyBitmap view;
    // The final 6 is 2 * 3 bytes without padding. The call returns false, yet the view is attached
    // and works with the padded stride of 8.
    EXPECT_FALSE(view.Attach({memory, 2, 2, 24, 6}));
    EXPECT_EQ(view.stride(), 8);
    EXPECT_FALSE(view.OwnsMemory());
    view.SetPixel(0, 0, 0x010203);
    EXPECT_EQ(memory[8 + 2], 0x03); // row 0 is the upper row in memory
    view.Release();                 // never frees foreign memory
    EXPECT_EQ(view.Width(), 0);

    TMyBitmap src;
    ASSERT_TRUE(src.Create32(3, 1));
    src.SetPixel(2, 0, 0x445566);
    TMyBitmap copy;
    // The copy is 24-bit even though its source has 32 bits; the colour survives the conversion.
    copy.CopyFromBitmap(src);
    EXPECT_EQ(copy.bytesPerPixel(), 3);
    EXPECT_EQ(copy.GetPixel(2, 0), 0x445566);

    TMyBitmap moved = std::move(copy);
    EXPECT_EQ(moved.GetPixel(2, 0), 0x445566);
    EXPECT_EQ(copy.Width(), 0);
}

TEST(MyBitmap, FreshSurfacesAreZeroSmallOrLarge) {
    // A large surface comes from its own mapping, a small one from the heap: both start zero,
    // padding included, and a surface made again in the same place starts zero again.
    for (const int32_t width : {5, 1201}) {
        TMyBitmap b;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(b.Create24(width, 1000));
            const uint8_t* p = b.bits();
            EXPECT_TRUE(std::all_of(p, p + b.Size(), [](uint8_t v) { return v == 0; }))
                << width << " round " << round;
            // Filling the padding too means that reused memory would show up as 0xAB in the second
            // round.
            std::fill(b.bits(), b.bits() + b.Size(), uint8_t{0xAB});
        }
    }
    // Large blocks start on a 2 MiB boundary, where huge pages can back them.
    const TZeroedBytes big = AllocateZeroed(size_t{5} << 20);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big.get()) % (uintptr_t{2} << 20), 0u);
    big[(size_t{5} << 20) - 1] = 1;
}

TEST(Helpers, ClampsColoursAndAngles) {
    // The upper bound is applied last, so it wins when the bounds are crossed.
    EXPECT_EQ(ClampRange(5, 10, 3), 3);
    EXPECT_EQ(ClampRange(-4, 0, 9), 0);
    EXPECT_EQ(ClampByte(300), 255);
    EXPECT_EQ(ClampByte(-3), 0);
    EXPECT_EQ(MakeColor(0x33, 0x22, 0x11), 0x112233);
    // Red 256 spills into the green byte, so callers must keep each part within 0..255.
    EXPECT_EQ(MakeColor(256, 0, 0), 0x100); // no masking
    const TRgb c = SplitColor(0x112233);
    EXPECT_EQ(c.r, 0x33);
    EXPECT_EQ(c.b, 0x11);
    // The middle point is the corner, and the length of the arms does not matter.
    EXPECT_DOUBLE_EQ(AngleAt({1, 0}, {0, 0}, {0, 5}), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(AngleAt({3, 3}, {1, 1}, {2, 2}), 0.0);
    EXPECT_DOUBLE_EQ(AngleAt({3, 3}, {1, 1}, {-2, -2}), std::numbers::pi);
}
