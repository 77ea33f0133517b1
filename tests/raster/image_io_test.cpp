/*
 * Checks that pictures survive encoding and decoding as PNG, JPEG and BMP, that damaged or
 * oversized input is refused with a message, and that thumbnails are scaled and placed correctly.
 * Test pictures come from generators such as Pattern and Quadrants, go through an encoder or a
 * byte builder and then a loader, and are compared pixel by pixel. Encoders are used for round
 * trips, while BuildBmp, BlackPng and JpegDeclaring put together bytes the encoders would not
 * write. The loaders return a result that is tested for success before it is dereferenced, and on
 * failure its message is examined. Tests that touch the disk work inside a TempFolder, whose
 * destructor removes it.
 */
#include "base/text_and_files.h"
#include "raster/image_io.h"
#include "raster/image_limits.h"
#include "raster/my_rect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
// clang-format off
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on
#include <unistd.h>
#include <zlib.h>

using namespace quorl;
namespace fs = std::filesystem;

namespace {

// Every pixel different, and odd widths so that row padding is exercised.
TMyBitmap Pattern(int32_t w, int32_t h, int bytesPerPixel) {
    TMyBitmap s;
    if (bytesPerPixel == 4)
        EXPECT_TRUE(s.Create32(w, h));
    else
        EXPECT_TRUE(s.Create24(w, h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Sums beyond a byte wrap modulo 256, and the multiplications bind before the ^. Pixel
            // (2, 1) gets 14 + 3 = 17, 26 ^ 5 = 31 and 200 - 2 - 11 = 187, with alpha 74 + 59 =
            // 133. Pixel (0, 0) has alpha 0, which the 32-bit BMP test depends on.
            uint8_t* p = s.PixelPtr(x, y);
            p[0] = static_cast<uint8_t>(x * 7 + y * 3);
            p[1] = static_cast<uint8_t>(x * 13 ^ y * 5);
            p[2] = static_cast<uint8_t>(200 - x - 11 * y);
            if (bytesPerPixel == 4) p[3] = static_cast<uint8_t>(x * 37 + y * 59);
        }
    return s;
}

// Compares the blue, green, red (and alpha, when both have it) bytes of every pixel.
::testing::AssertionResult SamePixels(const TMyBitmap& a, const TMyBitmap& b) {
    // The sizes must agree first, because the loops below use a's dimensions to read b.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes " << a.Width() << "x" << a.Height()
                                             << " and " << b.Width() << "x" << b.Height();
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return ::testing::AssertionFailure()
                       << std::hex << "pixel (" << std::dec << x << ", " << y << "): " << std::hex
                       << a.GetPixel(x, y) << " vs " << b.GetPixel(x, y);
            // GetPixel leaves alpha out, so alpha needs its own comparison. Skipping it when one
            // side has none lets a 32-bit source be compared with its 24-bit copy.
            if (a.hasAlpha() && b.hasAlpha() && a.GetAlpha(x, y) != b.GetAlpha(x, y))
                return ::testing::AssertionFailure() << "alpha at (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

// Overwrites two bytes in little-endian order, as BMP stores its numbers. The vector is not grown,
// so at + 1 must already lie inside it.
void Put16(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    d[at] = static_cast<uint8_t>(v);
    d[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The four-byte form of Put16, with the same precondition: 0x00000028 is stored as 28 00 00 00.
void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Describes a BMP file built byte by byte, so that tests can make every variant (and every kind
// of damage) the reader must handle.
struct BmpSpec {
    int32_t width = 3;
    int32_t height = 2; // negative: top-down
    uint16_t bitCount = 24;
    uint32_t headerSize = 40;
    uint32_t compression = 0;
    // 0 stands for the full table of the bit depth, so a shorter palette must give its length
    // here.
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks; // after a 40-byte header, or inside a bigger one
    std::vector<TColor> palette; // written as B, G, R, 0
    std::vector<uint8_t> rows;   // file rows in file order, padded
};

// Covers the fields nearly every picture needs; callers set compression, masks and palette on the
// returned value.
BmpSpec Spec(int32_t width, int32_t height, uint16_t bitCount, std::vector<uint8_t> rows) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = bitCount;
    spec.rows = std::move(rows);
    return spec;
}

// Lays out file header, info header, masks, palette and rows in that order. The two size fields
// are filled in last, because they depend on what has been appended. headerSize must be large
// enough to hold the fixed fields, the last of which ends at byte 50.
std::vector<uint8_t> BuildBmp(const BmpSpec& spec) {
    std::vector<uint8_t> d(14 + spec.headerSize, 0);
    d[0] = 'B';
    d[1] = 'M';
    Put32(d, 14, spec.headerSize);
    Put32(d, 18, static_cast<uint32_t>(spec.width));
    // A negative height keeps its two's complement bits through the cast, so -4 is stored as
    // 0xFFFFFFFC and marks a top-down file.
    Put32(d, 22, static_cast<uint32_t>(spec.height));
    Put16(d, 26, 1);
    Put16(d, 28, spec.bitCount);
    Put32(d, 30, spec.compression);
    Put32(d, 46, spec.colorsUsed);
    for (size_t i = 0; i < spec.masks.size(); ++i) {
        // With a 40-byte header the masks follow it and the file must grow by four bytes for each.
        // A bigger header already covers offsets 54 onwards, so there the masks are written in
        // place.
        if (spec.headerSize == 40) d.resize(d.size() + 4);
        Put32(d, 54 + 4 * i, spec.masks[i]);
    }
    for (const TColor c : spec.palette) {
        // TColor keeps red in its low byte, while the file wants blue first: 0x0000FF, pure red,
        // becomes 00 00 FF 00.
        d.push_back(static_cast<uint8_t>(c >> 16));
        d.push_back(static_cast<uint8_t>(c >> 8));
        d.push_back(static_cast<uint8_t>(c));
        d.push_back(0);
    }
    // Must run after masks and palette and before the rows, since the current size is exactly
    // where the pixels will start. Three palette entries after a 40-byte header give 54 + 12 = 66.
    Put32(d, 10, static_cast<uint32_t>(d.size()));
    d.insert(d.end(), spec.rows.begin(), spec.rows.end());
    Put32(d, 2, static_cast<uint32_t>(d.size()));
    return d;
}

// File rows (bottom-up unless topDown) of a 24-bit or 32-bit surface.
std::vector<uint8_t> FileRows(const TMyBitmap& s, bool topDown) {
    // Rounds the row up to a multiple of four: 5 pixels of 3 bytes make 15, and (15 + 3) & ~3 is
    // 16. The padding is copied from the surface as well, so this relies on surface rows being at
    // least that long.
    const size_t rowBytes = (static_cast<size_t>(s.Width()) * s.bytesPerPixel() + 3) & ~size_t{3};
    std::vector<uint8_t> rows;
    for (int32_t i = 0; i < s.Height(); ++i) {
        // Bottom-up order starts with the last surface row: with a height of 4, i = 0 takes y = 3.
        const int32_t y = topDown ? i : s.Height() - 1 - i;
        const uint8_t* p = s.RowPtr(y);
        rows.insert(rows.end(), p, p + rowBytes);
    }
    return rows;
}

// Owns a scratch folder for the length of one test. The name combines process id and test name, so
// tests running in parallel processes stay apart, but two objects inside the same test would share
// one folder.
class TempFolder {
public:
    TempFolder() {
        // current_test_info() is null outside a running test, so an object of this class must be
        // created inside a test body.
        path_ = fs::temp_directory_path() /
                ("quorl_image_io_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name; clearing it keeps
        // EntryCount exact.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    [[nodiscard]] std::string File(const std::string& name) const {
        return (path_ / name).string();
    }
    // Counts direct entries, folders included, without descending into them. A temporary file left
    // next to a saved one therefore shows up as an extra entry.
    [[nodiscard]] size_t EntryCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(path_), {}));
    }

private:
    fs::path path_;
};

// Encodes with libpng's simplified interface, which can write layouts that Pattern cannot supply,
// such as grey, 16-bit and palette pictures. The pixels must be tightly packed, because a row
// stride of 0 is passed.
std::vector<uint8_t> WritePngSimplified(png_uint_32 format, int w, int h, const void* pixels,
                                        const void* colormap = nullptr, int colormapEntries = 0) {
    png_image image{};
    // libpng rejects the structure unless the version is set; the zero initialisation also leaves
    // its opaque pointer null, as the write call requires.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
    png_alloc_size_t size = 0;
    // With a null buffer the call stores nothing and reports the size needed in size. The second
    // call writes into a buffer of that length.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
    // The second call sets size to the number of bytes written, so the vector is trimmed to the
    // real file.
    out.resize(size);
    return out;
}

} // namespace

// ---------------------------------------------------------------- PNG

TEST(Png, RoundTripKeepsEveryPixelAndAlpha) {
    for (const int bpp : {3, 4}) {
        SCOPED_TRACE(bpp);
        const TMyBitmap source = Pattern(7, 5, bpp);
        const std::vector<uint8_t> png = EncodePng(source);
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(SniffPictureBytes(png), TPictureKind::Png);
        const TResultOf<TMyBitmap> back = LoadPng(png);
        // ASSERT rather than EXPECT, because the lines below dereference the result.
        ASSERT_TRUE(back) << back.message;
        EXPECT_EQ(back->bytesPerPixel(), bpp);
        // A 24-bit source must not gain an alpha channel on the way, nor a 32-bit one lose it.
        EXPECT_EQ(back->hasAlpha(), bpp == 4);
        EXPECT_TRUE(SamePixels(source, *back));
    }
}

TEST(Png, RgbaGivesStraightAlpha) {
    // Red at four alpha levels: the colour bytes must not be premultiplied.
    const uint8_t rgba[] = {255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 128, 255, 0, 0, 255};
    // The pixel with alpha 0 matters too: its red must come back as 255, although it is invisible.
    // Premultiplied data would give 0 there and 128 at alpha 128.
    const std::vector<uint8_t> png = WritePngSimplified(PNG_FORMAT_RGBA, 4, 1, rgba);
    const TResultOf<TMyBitmap> s = LoadPng(png);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->hasAlpha());
    const uint8_t alphas[] = {0, 1, 128, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(s->GetAlpha(x, 0), alphas[x]);
        EXPECT_EQ(s->GetPixel(x, 0), 0x0000FF);
    }
}

TEST(Png, OtherLayoutsAreConvertedToEightBitColour) {
    // Grey 8-bit: 24-bit grey pixels.
    const uint8_t grey[] = {0, 100, 255};
    TResultOf<TMyBitmap> s = LoadPng(WritePngSimplified(PNG_FORMAT_GRAY, 3, 1, grey));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bytesPerPixel(), 3);
    EXPECT_EQ(s->GetPixel(1, 0), MakeColor(100, 100, 100));

    // Grey 16-bit is scaled to 8 bits.
    const uint16_t grey16[] = {0, 200 * 257, 65535};
    // 200 * 257 is 0xC8C8, which scales back to exactly 200, and 65535 becomes 255. The stored
    // value is expected as it is, without a gamma step that would brighten it.
    s = LoadPng(WritePngSimplified(PNG_FORMAT_LINEAR_Y, 3, 1, grey16));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bytesPerPixel(), 3);
    EXPECT_EQ(s->GetPixel(1, 0), MakeColor(200, 200, 200));
    EXPECT_EQ(s->GetPixel(2, 0), 0xFFFFFF);

    // Grey with alpha.
    const uint8_t greyAlpha[] = {50, 10, 60, 255};
    // The bytes are grey and alpha in turn, so pixel 0 is grey 50 with alpha 10. The grey must be
    // repeated into the three colour bytes.
    s = LoadPng(WritePngSimplified(PNG_FORMAT_GA, 2, 1, greyAlpha));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->bytesPerPixel(), 4);
    EXPECT_EQ(s->GetPixel(0, 0), MakeColor(50, 50, 50));
    EXPECT_EQ(s->GetAlpha(0, 0), 10);

    // A palette with a transparency chunk becomes 32-bit.
    const uint8_t colormap[] = {10, 20, 30, 255, 40, 50, 60, 0};
    const uint8_t indices[] = {1, 0, 1};
    // Index 0 is the opaque (10, 20, 30) and index 1 the transparent (40, 50, 60). With indices 1,
    // 0, 1 the middle pixel is opaque and the first one invisible.
    s = LoadPng(WritePngSimplified(PNG_FORMAT_RGBA_COLORMAP, 3, 1, indices, colormap, 2));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->bytesPerPixel(), 4);
    EXPECT_EQ(s->GetPixel(1, 0), MakeColor(10, 20, 30));
    EXPECT_EQ(s->GetAlpha(1, 0), 255);
    EXPECT_EQ(s->GetAlpha(0, 0), 0);
}

TEST(Png, DamagedDataFailsWithAReason) {
    const std::vector<uint8_t> good = EncodePng(Pattern(40, 30, 3));
    std::vector<uint8_t> badCrc = good;
    // The signature takes 8 bytes, the chunk length and type 8 more and the IHDR body 13, so its
    // CRC starts at byte 29.
    badCrc[29] ^= 0xFF; // the IHDR chunk's CRC
    std::vector<uint8_t> huge = EncodePng(Pattern(1, 1, 3));
    // Claim 30000 x 30000 in the header (CRC fixed up): far more than the file can hold.
    for (const size_t at : {16u, 20u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        // Width is at byte 16 and height at byte 20, both with the high byte first; 0x7530 is
        // 30000.
        huge[at + 2] = 0x75;
        huge[at + 3] = 0x30;
    }
    // The CRC covers the chunk type and the body, 4 + 13 = 17 bytes from byte 12, but not the
    // length. Without recomputing it the file would fail for its CRC and the size would not be
    // tested.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));

    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut in the pixel data",
         std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"bad CRC", badCrc},
        {"size beyond the data", huge},
    };
    // Any non-empty message will do here; which check refused the data is not examined.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TResultOf<TMyBitmap> loaded = LoadPng(c.data);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(loaded.message.empty());
    }
}

// ---------------------------------------------------------------- JPEG

TEST(Jpeg, RoundTripIsCloseAndWritesAJfifHeader) {
    // A smooth picture, as JPEG is meant for; odd size to cover partial blocks.
    TMyBitmap source;
    // The colours stay within a byte over the whole picture: red ends at 184, green at 162 and
    // blue at 62 in the last corner. No value wraps, so there are no sharp edges for JPEG to blur.
    ASSERT_TRUE(source.Create24(37, 23));
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x)
            source.SetPixel(x, y, MakeColor(40 + 4 * x, 30 + 6 * y, 200 - 2 * x - 3 * y));
    // Start marker, APP0 marker, segment length 16, the zero-terminated identifier and the major
    // version 1.
    const uint8_t jfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01};

    for (const int bpp : {3, 4}) {
        SCOPED_TRACE(bpp);
        TMyBitmap input;
        if (bpp == 3) {
            input.CopyFromBitmap(source);
        } else {
            // Colours are copied pixel by pixel because the target has four bytes per pixel. Both
            // passes thus encode the same picture and are measured against the same source.
            ASSERT_TRUE(input.Create32(source.Width(), source.Height()));
            for (int32_t y = 0; y < source.Height(); ++y)
                for (int32_t x = 0; x < source.Width(); ++x)
                    input.SetPixel(x, y, source.GetPixel(x, y));
        }
        const std::vector<uint8_t> jpeg = EncodeJpeg(input, 95);
        // Makes sure that memcmp below does not read past a short result.
        ASSERT_GE(jpeg.size(), sizeof jfif);
        EXPECT_EQ(std::memcmp(jpeg.data(), jfif, sizeof jfif), 0);
        EXPECT_EQ(SniffPictureBytes(jpeg), TPictureKind::Jpeg);

        const TResultOf<TMyBitmap> back = LoadJpeg(jpeg);
        ASSERT_TRUE(back) << back.message;
        ASSERT_EQ(back->Width(), source.Width());
        ASSERT_EQ(back->Height(), source.Height());
        EXPECT_EQ(back->bytesPerPixel(), 3);
        // JPEG is lossy, so the largest difference in a single colour byte is measured instead of
        // comparing for equality.
        int worst = 0;
        for (int32_t y = 0; y < source.Height(); ++y)
            for (int32_t x = 0; x < source.Width(); ++x)
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst,
                                     std::abs(source.PixelPtr(x, y)[k] - back->PixelPtr(x, y)[k]));
        EXPECT_LE(worst, 10);
    }
}

TEST(Jpeg, BadDataFailsWithAReason) {
    TMyBitmap source = Pattern(64, 48, 3);
    const std::vector<uint8_t> good = EncodeJpeg(source, 90);
    // The first three bytes look like a JPEG, so the data gets past a check of the signature and
    // has to fail in the decoder.
    std::vector<uint8_t> garbage = {0xFF, 0xD8, 0xFF};
    for (int i = 0; i < 200; ++i)
        garbage.push_back(static_cast<uint8_t>(i * 91 + 7));

    const struct {
        const char* name;
        std::vector<uint8_t> data;
        // Text the message must contain; an empty string leaves the wording open.
        const char* reasonPart;
    } cases[] = {
        {"not a JPEG", EncodePng(source), "not a JPEG"},
        {"empty", {}, "not a JPEG"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 100), ""},
        {"cut in the pixel data",
         std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "truncated"},
        {"garbage after the start marker", garbage, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TResultOf<TMyBitmap> loaded = LoadJpeg(c.data);
        EXPECT_FALSE(loaded);
        // find of an empty string returns 0, so cases without a fixed reason pass here and rest on
        // the length check below. The cut in the pixel data has to be reported as truncated:
        // libjpeg by itself only warns about it and fills in the rest.
        EXPECT_NE(loaded.message.find(c.reasonPart), std::string::npos) << loaded.message;
        EXPECT_GT(loaded.message.size(), 6u) << loaded.message;
    }
}

TEST(Jpeg, WarningsDoNotStopDecoding) {
    // Stray bytes before the end marker only draw a warning from libjpeg; the picture is fine.
    std::vector<uint8_t> jpeg = EncodeJpeg(Pattern(16, 16, 3), 90);
    // The file must end in the two-byte end marker, since the insertion and the later resize both
    // count back from it.
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    // None of the stray bytes is 0xFF, so they cannot be taken for the start of another marker.
    jpeg.insert(jpeg.end() - 2, {0x00, 0x11, 0x22});
    const TResultOf<TMyBitmap> s = LoadJpeg(jpeg);
    ASSERT_TRUE(s) << s.message;
    EXPECT_EQ(s->Width(), 16);

    // Without the final end marker every pixel is still there.
    jpeg.resize(jpeg.size() - 2);
    const TResultOf<TMyBitmap> unended = LoadJpeg(jpeg);
    EXPECT_TRUE(unended) << unended.message;
}

TEST(Jpeg, CmykPicturesBecomeRgb) {
    // Written the way Adobe's programs do: inverted inks, with the Adobe marker.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // errors through it. The standard handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate and grow the memory itself; it then
    // belongs to the caller, hence the std::free below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so that must be set first. For CMYK input they also
    // turn on the Adobe marker.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Left half red (no cyan, full magenta and yellow), right half a dark grey (black ink 50%).
    uint8_t row[16 * 4];
    for (int x = 0; x < 16; ++x) {
        const uint8_t ink[4] = {0, 255, 255, 0}, grey[4] = {0, 0, 0, 128};
        // Inverting turns red into 255, 0, 0, 255 and the grey into 255, 255, 255, 127. Each
        // colour then comes out as its ink byte times the black byte divided by 255, so the grey
        // is 255 * 127 / 255 = 127.
        for (int k = 0; k < 4; ++k)
            row[4 * x + k] = static_cast<uint8_t>(255 - (x < 8 ? ink[k] : grey[k]));
    }
    // next_scanline is advanced by jpeg_write_scanlines, so the loop ends after the 8 identical
    // rows.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row;
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // The rest of the data is flushed here and buffer and size get their final values, so the copy
    // below may not be made earlier.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const std::vector<uint8_t> data(buffer, buffer + size);
    std::free(buffer);

    const TResultOf<TMyBitmap> s = LoadJpeg(data);
    ASSERT_TRUE(s) << s.message;
    ASSERT_EQ(s->bytesPerPixel(), 3);
    // Each half fills one 8 x 8 block of a single colour, and both samples lie well inside their
    // half, so the tolerances can be tight.
    const TRgb red = SplitColor(s->GetPixel(2, 4)), grey = SplitColor(s->GetPixel(13, 4));
    EXPECT_GE(red.r, 245);
    EXPECT_LE(red.g, 10);
    EXPECT_LE(red.b, 10);
    EXPECT_NEAR(grey.r, 127, 6);
    EXPECT_NEAR(grey.g, 127, 6);
    EXPECT_NEAR(grey.b, 127, 6);
}

// ---------------------------------------------------------------- BMP

TEST(Bmp, TwentyFourBitRoundTripIsExact) {
    for (const int bpp : {3, 4}) { // a 32-bit surface is written without its alpha
        SCOPED_TRACE(bpp);
        const TMyBitmap source = Pattern(5, 3, bpp);
        const std::vector<uint8_t> bmp = EncodeBmp24(source);
        ASSERT_FALSE(bmp.empty());
        // Byte 28 is the low byte of the bit count.
        EXPECT_EQ(bmp[28], 24);
        // A row of 5 pixels takes 15 bytes padded to 16, and there are 3 rows after the 54 header
        // bytes.
        EXPECT_EQ(bmp.size(), 54u + 16u * 3u);
        const TResultOf<TMyBitmap> back = LoadBmp(bmp);
        ASSERT_TRUE(back) << back.message;
        EXPECT_EQ(back->bytesPerPixel(), 3);
        EXPECT_TRUE(SamePixels(source, *back));
    }
}

TEST(Bmp, ThirtyTwoBitFilesKeepTheirPixels) {
    const TMyBitmap source = Pattern(5, 4, 4);
    BmpSpec plain = Spec(5, 4, 32, FileRows(source, false));
    // The masks name the same byte order as the plain file, so the rows can be reused. They push
    // the pixels 12 bytes further back, which BuildBmp records in the offset field.
    BmpSpec fields = plain;
    fields.compression = 3;
    fields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    BmpSpec v5 = plain;
    v5.headerSize = 124;
    v5.compression = 3;
    // The fourth mask declares the alpha byte. With a 124-byte header the masks lie inside it, so
    // the pixel offset does not move.
    v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    BmpSpec topDown = v5;
    topDown.height = -4;
    topDown.rows = FileRows(source, true);

    for (const auto* spec : {&plain, &fields, &v5, &topDown}) {
        const TResultOf<TMyBitmap> back = LoadBmp(BuildBmp(*spec));
        ASSERT_TRUE(back) << back.message;
        EXPECT_TRUE(back->hasAlpha());
        // Includes alpha, which is 0 at pixel (0, 0). That pixel has to stay at 0 in the plain
        // file too, so a zero fourth byte may not be replaced pixel by pixel while others are
        // non-zero.
        EXPECT_TRUE(SamePixels(source, *back));
    }

    // The fourth byte of a plain 32-bit file is usually left 0: that must not mean invisible.
    TMyBitmap zeroAlpha = Pattern(5, 4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            zeroAlpha.PixelPtr(x, y)[3] = 0;
    plain.rows = FileRows(zeroAlpha, false);
    const TResultOf<TMyBitmap> back = LoadBmp(BuildBmp(plain));
    ASSERT_TRUE(back);
    // Pixel (2, 2) had alpha 74 + 118 = 192 before the loop cleared it. With the fourth byte 0
    // throughout the picture it must come back fully opaque.
    EXPECT_EQ(back->GetAlpha(2, 2), 255);
    EXPECT_EQ(back->GetPixel(2, 2), zeroAlpha.GetPixel(2, 2));
}

TEST(Bmp, TopDownTwentyFourBit) {
    const TMyBitmap source = Pattern(3, 4, 3);
    const BmpSpec spec = Spec(3, -4, 24, FileRows(source, true));
    const TResultOf<TMyBitmap> back = LoadBmp(BuildBmp(spec));
    ASSERT_TRUE(back) << back.message;
    EXPECT_TRUE(SamePixels(source, *back));
}

TEST(Bmp, EightBitWithAndWithoutPalette) {
    TMyBitmap indices;
    ASSERT_TRUE(indices.CreateIndexed8(5, 3));
    TPalette palette{};
    for (int i = 0; i < 256; ++i)
        palette[i] = MakeColor(i, 255 - i, (i * 3) & 255);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            *indices.PixelPtr(x, y) = static_cast<uint8_t>(x * 50 + y);
    const std::vector<uint8_t> bmp = EncodeBmp8(indices, palette);
    ASSERT_FALSE(bmp.empty());
    EXPECT_EQ(bmp[28], 8);

    // The same bytes are read twice: here as raw indices with their palette, and below through
    // LoadBmp, which must look each index up.
    const TResultOf<TIndexedBitmap> back = LoadBmpIndexed(bmp);
    ASSERT_TRUE(back) << back.message;
    EXPECT_EQ(back->pixels.bytesPerPixel(), 1);
    EXPECT_EQ(back->palette, palette);
    ASSERT_EQ(back->pixels.Width(), 5);
    ASSERT_EQ(back->pixels.Height(), 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(*back->pixels.PixelPtr(x, y), *indices.PixelPtr(x, y));

    const TResultOf<TMyBitmap> colours = LoadBmp(bmp);
    ASSERT_TRUE(colours) << colours.message;
    EXPECT_EQ(colours->bytesPerPixel(), 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(colours->GetPixel(x, y), palette[*indices.PixelPtr(x, y)]);
}

TEST(Bmp, ShortPaletteTopDownEightBit) {
    // Three palette entries; index 3 lies past them and reads as black.
    BmpSpec spec = Spec(2, -2, 8, {0, 1, 0, 0, 2, 3, 0, 0});
    // The table takes 12 bytes, not the 1024 of a full one. Each file row holds two indices and
    // two bytes of padding, and the negative height puts the row 0, 1 at the top.
    spec.colorsUsed = 3;
    spec.palette = {0x0000FF, 0x00FF00, 0xFF0000};
    const TResultOf<TMyBitmap> s = LoadBmp(BuildBmp(spec));
    ASSERT_TRUE(s) << s.message;
    EXPECT_EQ(s->GetPixel(0, 0), 0x0000FF);
    EXPECT_EQ(s->GetPixel(1, 0), 0x00FF00);
    EXPECT_EQ(s->GetPixel(0, 1), 0xFF0000);
    EXPECT_EQ(s->GetPixel(1, 1), 0);

    const TResultOf<TIndexedBitmap> indexed = LoadBmpIndexed(BuildBmp(spec));
    ASSERT_TRUE(indexed) << indexed.message;
    // The index is kept although it lies past the palette, so the palette itself must have a
    // defined entry there.
    EXPECT_EQ(*indexed->pixels.PixelPtr(1, 1), 3);
    EXPECT_EQ(indexed->palette[2], 0xFF0000);
    EXPECT_EQ(indexed->palette[3], 0); // entries the file lacks are 0
}

// The depths and compressions other programs write: 1- and 4-bit palettes, 16-bit colours
// (plain 5-5-5 and 5-6-5 bit fields), run-length compressed 8- and 4-bit pictures with an end of
// line, a move and skipped pixels.
TEST(Bmp, LowDepthsSixteenBitsAndRunLength) {
    const TColor r = MakeColor(255, 0, 0), g = MakeColor(0, 255, 0), b = MakeColor(0, 0, 255);
    const TColor w = MakeColor(255, 255, 255);
    std::vector<TColor> sixteen(16, 0);
    sixteen[1] = r, sixteen[2] = g, sixteen[15] = b;
    auto spec = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                   std::vector<TColor> palette, std::vector<uint8_t> rows) {
        BmpSpec s = Spec(width, height, bits, std::move(rows));
        s.compression = compression;
        // Gives the palette's length if it is shorter than the bit depth allows and 0 if it is
        // full: two colours at 1 bit give 0, three at 8 bits give 3. The limit of 16 keeps the
        // shift within 32 bits for deeper pictures.
        s.colorsUsed = static_cast<uint32_t>(
            palette.size() < (1u << std::min<int>(bits, 16)) ? palette.size() : 0);
        // The palette is moved from here on, so its size must have been read before.
        s.palette = std::move(palette);
        return s;
    };
    BmpSpec fields565 = spec(2, 1, 16, 3, {}, {0xE0, 0x07, 0xFF, 0xFF});
    // The first pixel, bytes E0 07, reads as 0x07E0 and is pure green; FF FF is white.
    fields565.masks = {0xF800, 0x07E0, 0x001F};
    // File rows run from the bottom up, so the expected rows appear in reverse. In the 1-bit case
    // B0 40 gives the bits 1011000001, the bottom row w r w w r r r r r w. In the 4-bit case 12 F0
    // gives indices 1, 2 and 15. For 5-5-5 the words are 0x7C00, red, and 0x001F, blue.
    const struct {
        const char* name;
        BmpSpec spec;
        std::vector<std::vector<TColor>> rows; // top to bottom
    } cases[] = {
        {"1 bit",
         spec(10, 2, 1, 0, {r, w}, {0xB0, 0x40, 0, 0, 0xFF, 0xC0, 0, 0}),
         {{w, w, w, w, w, w, w, w, w, w}, {w, r, w, w, r, r, r, r, r, w}}},
        {"4 bits", spec(3, 1, 4, 0, sixteen, {0x12, 0xF0, 0, 0}), {{r, g, b}}},
        {"16 bits 5-5-5", spec(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}), {{r, b}}},
        {"16 bits 5-6-5", fields565, {{g, w}}},
        {"RLE8",
         spec(3, 2, 8, 1, {w, r, g}, {2, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1}),
         {{g, r, g}, {r, r, w}}},
        {"RLE4",
         spec(4, 2, 4, 2, {w, r, g}, {3, 0x12, 0, 0, 0, 2, 2, 0, 2, 0x21, 0, 1}),
         {{w, w, g, r}, {r, g, r, w}}},
    };
    // In the RLE8 data, 2 1 writes index 1 twice and 0 0 ends the line, leaving the third pixel at
    // index 0, which is white. Then 0 3 announces three literal indices 2, 1, 2 and a padding
    // byte, and 0 1 ends the picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TResultOf<TMyBitmap> s = LoadBmp(BuildBmp(c.spec));
        ASSERT_TRUE(s) << s.message;
        ASSERT_EQ(s->Height(), static_cast<int32_t>(c.rows.size()));
        ASSERT_EQ(s->Width(), static_cast<int32_t>(c.rows[0].size()));
        for (int32_t y = 0; y < s->Height(); ++y)
            for (int32_t x = 0; x < s->Width(); ++x)
                EXPECT_EQ(s->GetPixel(x, y), c.rows[y][x]) << x << "," << y;
    }
    // Read as indices, a 4-bit run-length picture gives its indices.
    const TResultOf<TIndexedBitmap> indices = LoadBmpIndexed(BuildBmp(cases[5].spec));
    // The number 5 refers to the RLE4 case by position, so reordering the table changes what is
    // tested. In its data 3 12 writes indices 1, 2, 1; after the line end 0 2 2 0 moves two pixels
    // right, and 2 21 writes 2 and 1. Pixel (3, 0) is therefore 1.
    ASSERT_TRUE(indices);
    EXPECT_EQ(indices->pixels.bytesPerPixel(), 1);
    EXPECT_EQ(*indices->pixels.PixelPtr(3, 0), 1);
    EXPECT_EQ(indices->palette[2], g);
}

TEST(Bmp, BrokenAndHostileHeadersAreRefused) {
    const BmpSpec good = Spec(3, 2, 24, std::vector<uint8_t>(24, 0x40));
    // The unchanged picture has to load; otherwise the refusals below would prove nothing about
    // the changes. Its rows take 9 bytes padded to 12, twice, which makes the 24 bytes of data.
    ASSERT_TRUE(LoadBmp(BuildBmp(good)));
    // Applies one change to a fresh copy of the good description and builds the file, so the cases
    // do not influence each other.
    auto with = [&](auto change) {
        BmpSpec s = good;
        change(s);
        return BuildBmp(s);
    };
    auto cut = [](std::vector<uint8_t> d, size_t n) {
        d.resize(n);
        return d;
    };
    std::vector<uint8_t> offBitsPastEnd = BuildBmp(good);
    // Near the top of the 32-bit range, so adding the 24 data bytes in 32 bits would wrap round to
    // 8 and seem to fit.
    Put32(offBitsPastEnd, 10, 0xFFFFFFF0);
    std::vector<uint8_t> notBm = BuildBmp(good);
    notBm[1] = 'A';
    // Only the field is patched; the file keeps its real size. Setting BmpSpec::headerSize instead
    // would make BuildBmp allocate that many bytes, about 2 GB for the largest value.
    auto headerSize = [&](uint32_t size) {
        std::vector<uint8_t> d = BuildBmp(good);
        Put32(d, 14, size);
        return d;
    };

    // The size cases sit just past the largest side of 32767, in both directions for the height.
    // INT32_MIN is special because its absolute value does not fit into int32_t, so a reader
    // cannot simply negate it.
    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"not BM", notBm},
        {"cut in the file header", cut(BuildBmp(good), 10)},
        {"cut in the info header", cut(BuildBmp(good), 30)},
        {"header size 12", headerSize(12)},
        {"header size 64", headerSize(64)},
        {"header size huge", headerSize(0x7FFFFFF0)},
        {"width 0", with([](BmpSpec& s) { s.width = 0; })},
        {"width negative", with([](BmpSpec& s) { s.width = -3; })},
        {"width 32768", with([](BmpSpec& s) { s.width = 32768; })},
        {"height 0", with([](BmpSpec& s) { s.height = 0; })},
        {"height 32768", with([](BmpSpec& s) { s.height = 32768; })},
        {"height -32768", with([](BmpSpec& s) { s.height = -32768; })},
        {"height INT32_MIN", with([](BmpSpec& s) { s.height = INT32_MIN; })},
        {"largest size, no data", with([](BmpSpec& s) { s.width = s.height = 32767; })},
        {"2 bits per pixel", with([](BmpSpec& s) { s.bitCount = 2; })},
        {"16 bits, overlapping masks", with([](BmpSpec& s) {
             s.bitCount = 16;
             s.compression = 3;
             // Green 0x0FE0 and red 0xF800 share the bit 0x0800. The 24 data bytes are more than
             // the 16 needed at this depth, so the size gives no reason to refuse.
             s.masks = {0xF800, 0x0FE0, 0x001F};
         })},
        {"16 bits, a mask above 16 bits", with([](BmpSpec& s) {
             s.bitCount = 16;
             s.compression = 3;
             s.masks = {0x1F0000, 0x07E0, 0x001F};
         })},
        {"RLE8 of a 4-bit picture", with([](BmpSpec& s) {
             s.bitCount = 4;
             s.compression = 1;
         })},
        {"top-down run-length", with([](BmpSpec& s) {
             s.bitCount = 8;
             s.compression = 1;
             s.height = -2;
         })},
        {"run-length run past the end", with([](BmpSpec& s) {
             s.bitCount = 8;
             s.compression = 1;
             s.colorsUsed = 1;
             s.palette = {0};
             // Announces five literal indices but supplies only two.
             s.rows = {0, 5, 1, 2};
         })},
        {"run-length, largest size", with([](BmpSpec& s) {
             s.bitCount = 8;
             s.compression = 1;
             s.width = s.height = 32767;
             s.colorsUsed = 1;
             s.palette = {0};
             // An end code straight away is a complete stream, so the number of data bytes does
             // not contradict the declared size. The size itself has to be the reason for refusal.
             s.rows = {0, 1};
         })},
        {"JPEG inside", with([](BmpSpec& s) { s.compression = 4; })},
        {"24-bit bit fields", with([](BmpSpec& s) { s.compression = 3; })},
        {"odd masks", with([](BmpSpec& s) {
             s.bitCount = 32;
             s.compression = 3;
             // Red and blue are exchanged compared with the accepted 32-bit layout. The data has
             // the right length, 3 * 4 * 2 = 24 bytes, so the refusal depends on the masks.
             s.masks = {0xFF, 0xFF00, 0xFF0000};
         })},
        {"masks cut off", cut(with([](BmpSpec& s) {
                                  // The three masks run from byte 54 to 66, so a cut at 60 ends
                                  // inside the second one.
                                  s.bitCount = 32;
                                  s.compression = 3;
                                  s.masks = {0xFF0000, 0xFF00, 0xFF};
                              }),
                              60)},
        {"palette of 257", with([](BmpSpec& s) {
             s.bitCount = 8;
             s.colorsUsed = 257;
         })},
        {"palette past the end", with([](BmpSpec& s) {
             s.bitCount = 8;
             // Eight bytes are exactly what 3 x 2 pixels need at 8 bits. With colorsUsed 0 a full
             // table of 1024 bytes is implied, and the file is far too short for that.
             s.rows.resize(8);
         })},
        {"pixel data one byte short", cut(BuildBmp(good), BuildBmp(good).size() - 1)},
        {"pixel offset past the end", offBitsPastEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TResultOf<TMyBitmap> loaded = LoadBmp(c.data);
        EXPECT_FALSE(loaded);
        // More than six characters rules out an empty or token message.
        EXPECT_GT(loaded.message.size(), 6u);
        EXPECT_FALSE(LoadBmpIndexed(c.data));
    }
}

// ---------------------------------------------------------------- kinds and files

TEST(PictureFiles, SniffingAndDispatch) {
    const TMyBitmap source = Pattern(6, 4, 3);
    const std::vector<uint8_t> bmp = EncodeBmp24(source);
    const std::vector<uint8_t> png = EncodePng(source);
    const std::vector<uint8_t> jpeg = EncodeJpeg(source);
    // Just the first ten bytes of a GIF, enough to be recognised by its signature.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(SniffPictureBytes(bmp), TPictureKind::Bmp);
    EXPECT_EQ(SniffPictureBytes(png), TPictureKind::Png);
    EXPECT_EQ(SniffPictureBytes(jpeg), TPictureKind::Jpeg);
    EXPECT_EQ(SniffPictureBytes(gif), TPictureKind::Gif);
    EXPECT_EQ(SniffPictureBytes(text), TPictureKind::Unknown);
    // The PNG signature has eight bytes; with seven the kind must stay undecided.
    EXPECT_EQ(SniffPictureBytes(std::span<const uint8_t>(png.data(), 7)), TPictureKind::Unknown);

    for (const auto* data : {&bmp, &png}) {
        const TResultOf<TMyBitmap> s = LoadPicture(*data);
        ASSERT_TRUE(s) << s.message;
        EXPECT_TRUE(SamePixels(source, *s));
    }
    // Kept out of the loop above because JPEG does not return exact pixels.
    const TResultOf<TMyBitmap> fromJpeg = LoadPicture(jpeg);
    ASSERT_TRUE(fromJpeg) << fromJpeg.message;
    EXPECT_EQ(fromJpeg->Width(), 6);
    const TResultOf<TMyBitmap> fromGif = LoadPicture(gif);
    EXPECT_FALSE(fromGif);
    // Recognised but not supported: the message has to name the format, not just report failure.
    EXPECT_NE(fromGif.message.find("GIF"), std::string::npos);
    const TResultOf<TMyBitmap> fromText = LoadPicture(text);
    EXPECT_FALSE(fromText);
    EXPECT_FALSE(fromText.message.empty());
}

TEST(PictureFiles, SaveAndLoadThroughFiles) {
    TempFolder folder;
    const TMyBitmap source = Pattern(9, 7, 4);
    std::string error;
    const std::string png = folder.File("a.png");
    const std::string bmp = folder.File("b.bmp");
    ASSERT_TRUE(Succeeded(SavePng(source, png), error)) << error;
    ASSERT_TRUE(Succeeded(SaveBmp24(source, bmp), error)) << error;
    TResultOf<TMyBitmap> back = LoadPictureFile(png);
    ASSERT_TRUE(back) << back.message;
    EXPECT_TRUE(back->hasAlpha());
    EXPECT_TRUE(SamePixels(source, *back));
    back = LoadPictureFile(bmp);
    ASSERT_TRUE(back) << back.message;
    // The 32-bit source was saved as 24-bit BMP, so SamePixels compares colours alone here.
    EXPECT_FALSE(back->hasAlpha());
    EXPECT_TRUE(SamePixels(source, *back));
    EXPECT_EQ(folder.EntryCount(), 2u); // no temporaries left behind

    back = LoadPictureFile(folder.File("missing.png"));
    EXPECT_FALSE(back);
    EXPECT_NE(back.message.find("missing.png"), std::string::npos) << back.message;
    EXPECT_FALSE(LoadPictureFile(folder.File(""))); // a folder
}

TEST(PictureFiles, AtomicWriteReplacesOrLeavesNothing) {
    TempFolder folder;
    const std::string path = folder.File("data.bin");
    // The second content is shorter on purpose: writing over the old file without replacing it
    // would leave 9, 8, 3.
    const std::vector<uint8_t> first = {1, 2, 3}, second = {9, 8};
    std::string error;
    ASSERT_TRUE(Succeeded(WriteFileAtomic(path, first), error)) << error;
    ASSERT_TRUE(Succeeded(WriteFileAtomic(path, second), error)) << error;
    const TResultOf<std::vector<uint8_t>> read = ReadFileBytes(path);
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(*read, second);
    EXPECT_EQ(folder.EntryCount(), 1u);

    // Renaming onto a folder fails: the temporary must go, the folder stays.
    const std::string sub = folder.File("sub");
    fs::create_directory(sub);
    // Makes the target folder non-empty, so it cannot be replaced like an empty one.
    fs::create_directory(folder.File("sub/inner"));
    // Clearing first makes sure that the message found below comes from this call.
    error.clear();
    EXPECT_FALSE(Succeeded(WriteFileAtomic(sub, first), error));
    EXPECT_FALSE(error.empty());
    // data.bin and sub; the inner folder is not counted, and a leftover temporary would make
    // three.
    EXPECT_EQ(folder.EntryCount(), 2u);

    error.clear();
    EXPECT_FALSE(Succeeded(WriteFileAtomic(folder.File("no/such/folder.bin"), first), error));
    EXPECT_FALSE(error.empty());
}

// ---------------------------------------------------------------- FitThumb

namespace {

// Differs from the four quadrant colours, which is how PictureBox tells picture from background.
constexpr TColor kBackground = 0x00C8D0D4;

// Four flat quadrants, so that a scaled copy is easy to recognise.
TMyBitmap Quadrants(int32_t w, int32_t h, int bpp = 3) {
    // Red is top left, green bottom left, blue top right and black bottom right. The halves are
    // split by integer division, so an odd size gives the extra column or row to the right or
    // bottom.
    TMyBitmap s;
    if (bpp == 4)
        EXPECT_TRUE(s.Create32(w, h));
    else
        EXPECT_TRUE(s.Create24(w, h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s.SetPixel(x, y,
                       x < w / 2 ? (y < h / 2 ? 0x0000FF : 0x00FF00)
                                 : (y < h / 2 ? 0xFF0000 : 0x000000));
    return s;
}

// The box of pixels that differ from the background.
TPlainRect PictureBox(const TMyBitmap& s) {
    // Starts as an inside-out box that the first differing pixel turns into a real one. The edges
    // are inclusive, and if nothing differs right and bottom stay at -1.
    TPlainRect r{s.Width(), s.Height(), -1, -1};
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != kBackground) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x);
                r.bottom = std::max(r.bottom, y);
            }
    return r;
}

} // namespace

TEST(FitThumb, FitsCentresAndScalesAsDescribed) {
    // Boxes have inclusive edges. 300 x 100 shrinks by 0.8 to 240 x 80 with (180 - 80) / 2 = 50
    // rows above. Odd remainders round down: 180 x 135 leaves 45 rows, 22 of them above, and 100 x
    // 400 leaves 195 columns, 97 of them to the left.
    const struct {
        int32_t W, H;
        TPlainRect box;
    } cases[] = {
        {400, 300, {0, 0, 239, 179}},   // scaled down to the full box
        {300, 100, {0, 50, 239, 129}},  // 240 x 80, centred vertically
        {160, 120, {40, 30, 199, 149}}, // small enough to be copied 1:1
        {180, 135, {30, 22, 209, 156}}, // the largest size still copied 1:1
        {100, 400, {97, 0, 141, 179}},  // 45 x 180
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        const TMyBitmap source = Quadrants(c.W, c.H);
        TMyBitmap thumb, copy;
        FitThumb(thumb, 240, 180, nullptr, &copy, kBackground, true, source);
        ASSERT_EQ(thumb.Width(), 240);
        ASSERT_EQ(thumb.Height(), 180);
        EXPECT_EQ(thumb.bytesPerPixel(), 3);
        EXPECT_EQ(PictureBox(thumb), c.box);
        // Each corner of the box shows the matching quadrant.
        EXPECT_EQ(thumb.GetPixel(c.box.left, c.box.top), 0x0000FF);
        EXPECT_EQ(thumb.GetPixel(c.box.left, c.box.bottom), 0x00FF00);
        EXPECT_EQ(thumb.GetPixel(c.box.right, c.box.top), 0xFF0000);
        // The extra copy keeps the source's full size; it is not the scaled picture.
        EXPECT_TRUE(SamePixels(source, copy));
    }
}

TEST(FitThumb, SmallPicturesAreCopiedPixelForPixel) {
    const TMyBitmap source = Pattern(160, 120, 3);
    TMyBitmap thumb;
    FitThumb(thumb, 240, 180, nullptr, nullptr, kBackground, true, source);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            ASSERT_EQ(thumb.GetPixel(40 + x, 30 + y), source.GetPixel(x, y)) << x << "," << y;
    // The pixels just left of and above the copy show that it neither starts early nor bleeds out.
    EXPECT_EQ(thumb.GetPixel(39, 30), kBackground);
    EXPECT_EQ(thumb.GetPixel(40, 29), kBackground);
}

TEST(FitThumb, OverlaySitsOnePixelUpLeftWhereThereIsRoom) {
    TMyBitmap overlay;
    ASSERT_TRUE(overlay.Create24(16, 16));
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            overlay.SetPixel(x, y, 0x00FFFF);
    // ox and oy are the box corner less one, but not below 0: (40, 30) gives (39, 29), while (0,
    // 50) gives (0, 49).
    const struct {
        int32_t W, H;
        int32_t ox, oy;
    } cases[] = {
        {400, 300, 0, 0},  // box at (0, 0): nowhere to move
        {300, 100, 0, 49}, // box at (0, 50)
        {160, 120, 39, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        TMyBitmap thumb;
        FitThumb(thumb, 240, 180, &overlay, nullptr, kBackground, true, Quadrants(c.W, c.H));
        // The overlay's yellow is neither a quadrant colour nor the background, so finding it
        // proves the overlay is there. The two diagonal corners and the pixel just past them fix
        // its position and 16 x 16 size.
        EXPECT_EQ(thumb.GetPixel(c.ox, c.oy), 0x00FFFF);
        EXPECT_EQ(thumb.GetPixel(c.ox + 15, c.oy + 15), 0x00FFFF);
        EXPECT_NE(thumb.GetPixel(c.ox + 16, c.oy + 16), 0x00FFFF);
        // Looks at the column to the left, which exists only if ox is above 0.
        if (c.ox > 0) {
            EXPECT_NE(thumb.GetPixel(c.ox - 1, c.oy), 0x00FFFF);
        }
    }
}

TEST(FitThumb, KeepsAnExistingTargetAndTakesAlphaSources) {
    // Without reset the target keeps its surface; a 32-bit source is drawn opaque.
    TMyBitmap thumb;
    ASSERT_TRUE(thumb.Create24(256, 192));
    // The address is remembered to prove below that the pixels were not reallocated.
    const uint8_t* before = thumb.bits();
    TMyBitmap copy;
    // Exactly twice the target in both directions, so the picture fills it without a border.
    const TMyBitmap source = Quadrants(512, 384, 4);
    FitThumb(thumb, 256, 192, nullptr, &copy, kBackground, false, source);
    EXPECT_EQ(thumb.bits(), before);
    EXPECT_EQ(PictureBox(thumb), (TPlainRect{0, 0, 255, 191}));
    EXPECT_EQ(thumb.GetPixel(255, 0), 0xFF0000);
    EXPECT_EQ(copy.bytesPerPixel(), 3);
    EXPECT_EQ(copy.Width(), 512);
    EXPECT_TRUE(SamePixels(source, copy));

    // Nothing to show: just the background.
    TMyBitmap empty;
    // thumb and copy still hold the previous picture, so this also shows that both are cleared.
    FitThumb(thumb, 256, 192, nullptr, &copy, kBackground, false, empty);
    EXPECT_EQ(PictureBox(thumb).right, -1);
    EXPECT_EQ(copy.Width(), 0);
}

namespace {

// Appends with the high byte first, as PNG stores numbers, whereas Put32 overwrites in the
// opposite order.
void PutBig32(std::vector<uint8_t>& d, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        d.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The length counts the body alone, while the CRC covers type and body together, so those two are
// joined before it is computed. type must point to at least four characters.
void PngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    PutBig32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBig32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A complete, valid black 1-bit PNG of w x h: deflate packs its rows of zeros a thousand to one,
// so a 26000 x 26000 picture (2 GB once decoded) takes about 80 KB.
std::vector<uint8_t> BlackPng(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    PutBig32(ihdr, w);
    PutBig32(ihdr, h);
    ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0}); // 1-bit grey, no interlace
    PngChunk(png, "IHDR", ihdr);
    z_stream z{};
    deflateInit(&z, 9);
    // One row serves for the whole picture. At w = 26000 it has 1 + 3250 bytes, and a width that
    // is not a multiple of 8 rounds up to a whole byte.
    const std::vector<uint8_t> row(1 + (w + 7) / 8, 0); // filter byte 0, then the pixels
    std::vector<uint8_t> idat;
    std::vector<uint8_t> buffer(1 << 16);
    // Runs h + 1 times: h passes feed a row each, and the extra one has no input and finishes the
    // stream.
    for (uint32_t y = 0; y <= h; ++y) {
        const bool last = y == h;
        // next_in is not a pointer to const in zlib's default declaration, but deflate does not
        // write through it.
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int r = Z_OK;
        // A full output buffer may mean that more is waiting, so deflate is called again. On the
        // last pass the loop also goes on until the stream has really ended.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            r = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.insert(idat.end(), buffer.data(), z.next_out);
        } while (z.avail_out == 0 || (last && r != Z_STREAM_END));
    }
    deflateEnd(&z);
    PngChunk(png, "IDAT", idat);
    PngChunk(png, "IEND", {});
    return png;
}

// A small JPEG whose frame header is changed to declare w x h.
std::vector<uint8_t> JpegDeclaring(uint16_t w, uint16_t h) {
    // The scan data still describes 16 x 16 pixels, so the file only suits tests that expect a
    // refusal from the header.
    std::vector<uint8_t> jpeg = EncodeJpeg(Pattern(16, 16, 3), 80);
    // Starts after the two-byte start marker; the bound keeps the writes up to i + 8 inside the
    // vector. Height comes before width in the frame header, each with its high byte first.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) { // baseline frame: length, precision, h, w
            jpeg[i + 5] = static_cast<uint8_t>(h >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(h);
            jpeg[i + 7] = static_cast<uint8_t>(w >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(w);
            break;
        }
    return jpeg;
}

// A run-length BMP of w x h that is all one colour: a single end-of-picture code.
std::vector<uint8_t> RleBmp(int32_t w, int32_t h) {
    // The end code leaves the pixels at index 0, which the one-entry palette makes black. The file
    // has 54 + 4 + 2 = 60 bytes whatever its size claims.
    BmpSpec spec = Spec(w, h, 8, {0, 1});
    spec.compression = 1; // RLE8
    spec.palette = {0x000000};
    spec.colorsUsed = 1;
    return BuildBmp(spec);
}

} // namespace

// A picture whose header declares more pixels than the game ever handles is refused from the
// header, in every format, before its pixels are allocated or decoded.
TEST(PictureLimits, HugeDeclaredSizesAreRefusedFromTheHeader) {
    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"PNG 26000 x 26000", BlackPng(26000, 26000)},
        {"PNG 8193 x 8193", BlackPng(8193, 8193)},
        {"JPEG 20000 x 20000", JpegDeclaring(20000, 20000)},
        {"BMP 26000 x 26000", RleBmp(26000, 26000)},
        {"BMP 32767 x 4097", RleBmp(32767, 4097)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shows that the input really is small, so its length alone does not give away the size it
        // declares.
        EXPECT_LT(c.data.size(), 200000u);
        const TResultOf<TMyBitmap> r = LoadPicture(c.data);
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find("too large"), std::string::npos) << r.message;
    }
    // The limit is on the pixel count, 8192 x 8192 = 67,108,864, as well as on each side. 32767 x
    // 2048 is 67,106,816 and just passes, whereas 32768 x 1 fails for its side alone.
    EXPECT_TRUE(PictureSizeAllowed(8192, 8192));
    EXPECT_FALSE(PictureSizeAllowed(8192, 8193));
    EXPECT_TRUE(PictureSizeAllowed(32767, 2048));
    EXPECT_FALSE(PictureSizeAllowed(32768, 1));
    // Large pictures within the limit still load.
    const TResultOf<TMyBitmap> s = LoadPicture(BlackPng(8192, 2048));
    // 8192 x 2048 and the 4096 x 4096 below are both 16,777,216 pixels, a quarter of the limit.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), 8192);
    EXPECT_TRUE(LoadPicture(RleBmp(4096, 4096)));
}
