/*
 * Checks how far a JPEG may be shrunk while decoding and what the reduced decode does with good
 * and bad data. The first test is pure arithmetic. The second encodes one two-coloured picture and
 * reuses its bytes, whole, cut short and with a forged size.
 */
#include "browser/thumb_decode.h"
#include "raster/image_io.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(JpegReductionTest, LargestStepThatStillCoversTheCell) {
    struct Case {
        int32_t w, h, d;
    };
    // Both sides must still cover 180 x 135: 360 x 270 halves exactly, 359 would fall short, and
    // 1440 x 200 is held back by its height. 6000 x 4000 would allow more, but 8 is the largest
    // step.
    for (const Case c : {Case{180, 135, 1}, Case{360, 270, 2}, Case{359, 270, 1},
                         Case{1440, 1080, 8}, Case{6000, 4000, 8}, Case{1440, 200, 1}})
        EXPECT_EQ(JpegReduction(c.w, c.h, 180, 135), c.d) << c.w << "x" << c.h;
}

TEST(JpegScaledTest, DecodesAtReducedSizeAndRefusesGarbage) {
    TMyBitmap big;
    ASSERT_TRUE(big.Create24(1440, 1080));
    for (int32_t y = 0; y < big.Height(); ++y)
        for (int32_t x = 0; x < big.Width(); ++x)
            big.SetPixel(x, y, x < 720 ? 0x0000FF : 0xFF0000);
    const auto jpg = EncodeJpeg(big, 90);
    TMyBitmap out;
    ASSERT_TRUE(LoadJpegScaled(out, jpg, 180, 135));
    EXPECT_EQ(out.Width(), 180);
    EXPECT_EQ(out.Height(), 135);
    // PixelPtr gives blue, green, red, while the colour value has red in its low byte.
    EXPECT_GT(out.PixelPtr(10, 60)[2], 200); // red half stays red
    EXPECT_GT(out.PixelPtr(170, 60)[0], 200);

    const std::vector<uint8_t> junk(100, 0x42);
    EXPECT_FALSE(LoadJpegScaled(out, junk, 180, 135));
    EXPECT_EQ(out.Width(), 180); // untouched
    const std::span<const uint8_t> cut(jpg.data(), jpg.size() / 3);
    TMyBitmap none;
    LoadJpegScaled(none, cut, 180, 135); // must not crash; a cut file may still decode

    // A frame header declaring 20000 x 20000 is refused before decoding, reduced or not.
    std::vector<uint8_t> bomb = jpg;
    // The search starts after the two-byte start marker, and the bound keeps i + 8 inside the
    // data. 20000 is 0x4E20, stored high byte first.
    for (size_t i = 2; i + 9 < bomb.size(); ++i)
        if (bomb[i] == 0xFF && bomb[i + 1] == 0xC0) { // length, precision, height, width
            bomb[i + 5] = bomb[i + 7] = 20000 >> 8;
            bomb[i + 6] = bomb[i + 8] = 20000 & 0xFF;
            break;
        }
    TMyBitmap refused;
    EXPECT_FALSE(LoadJpegScaled(refused, bomb, 180, 135));
    EXPECT_EQ(refused.Width(), 0);
}

} // namespace
} // namespace quorl
