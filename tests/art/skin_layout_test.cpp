// The skin pictures are sliced by fixed block maps: these checks make sure every block sits where
// the game cuts it, that stretched middles are uniform along their stretch, that transparent
// parts are transparent and that each state row or look really differs from the others.
#include "raster/image_io.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace quorl;

namespace {

std::string SkinFile(const char* name) {
    return std::string(QUORL_BUILD_DATA_DIR) + "/skin/" + name;
}

TMyBitmap Load(const char* name) {
    TResultOf<TMyBitmap> b = LoadPictureFile(SkinFile(name));
    EXPECT_TRUE(b) << name << ": " << b.message;
    return b ? std::move(*b) : TMyBitmap();
}

uint32_t Pixel(const TMyBitmap& b, int x, int y) {
    return static_cast<uint32_t>(b.GetPixel(x, y)) | (uint32_t(b.GetAlpha(x, y)) << 24);
}

// Every column of the block equals its first (the block may be stretched sideways).
bool UniformAcross(const TMyBitmap& b, int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x + 1; xx < x + w; ++xx)
            if (Pixel(b, xx, yy) != Pixel(b, x, yy)) return false;
    return true;
}
// Every row of the block equals its first (the block may be stretched downwards).
bool UniformDown(const TMyBitmap& b, int x, int y, int w, int h) {
    for (int yy = y + 1; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (Pixel(b, xx, yy) != Pixel(b, xx, y)) return false;
    return true;
}
bool SameBlock(const TMyBitmap& a, int ax, int ay, const TMyBitmap& b, int bx, int by, int w,
               int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Pixel(a, ax + x, ay + y) != Pixel(b, bx + x, by + y)) return false;
    return true;
}
bool Opaque(const TMyBitmap& b, int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (b.GetAlpha(xx, yy) != 255) return false;
    return true;
}

class SkinLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        skin_ = new TMyBitmap(Load("skin.png"));
        glass_ = new TMyBitmap(Load("glass.png"));
        sheet_ = new TMyBitmap(Load("toolbar.bmp"));
        star_ = new TMyBitmap(Load("star.bmp"));
    }
    static void TearDownTestSuite() {
        delete skin_;
        delete glass_;
        delete sheet_;
        delete star_;
    }
    static inline TMyBitmap* skin_ = nullptr;
    static inline TMyBitmap* glass_ = nullptr;
    static inline TMyBitmap* sheet_ = nullptr;
    static inline TMyBitmap* star_ = nullptr;
};

} // namespace

TEST_F(SkinLayout, FilesHaveTheirSizesAndPixelFormats) {
    struct Case {
        const char* name;
        int w, h;
        bool alpha;
    };
    const Case cases[] = {
        {"skin.png", 390, 170, true},    {"glass.png", 290, 189, true},
        {"toolbar.bmp", 661, 91, false}, {"star.bmp", 120, 23, false},
        {"weight.png", 29, 37, true},    {"weight_small.png", 25, 33, true},
        {"dragaaa.png", 32, 32, true},   {"dragbbb.png", 32, 32, true},
    };
    for (const Case& c : cases) {
        const TMyBitmap b = Load(c.name);
        EXPECT_EQ(b.Width(), c.w) << c.name;
        EXPECT_EQ(b.Height(), c.h) << c.name;
        EXPECT_EQ(b.hasAlpha(), c.alpha) << c.name;
    }
}

TEST_F(SkinLayout, WindowFramesStretchCleanlyAndLeaveTheClientOpen) {
    const TMyBitmap& s = *skin_;
    for (const int x : {1, 103}) { // inactive, active
        SCOPED_TRACE(x);
        // Caption band (22 rows): rounded outer corners, solid middle that stretches sideways.
        EXPECT_LT(s.GetAlpha(x, 1), 128);
        EXPECT_LT(s.GetAlpha(x + 99, 1), 128);
        EXPECT_TRUE(Opaque(s, x + 6, 1, 6, 22));
        EXPECT_TRUE(UniformAcross(s, x + 6, 1, 6, 22));
        // Side borders: top caps from row 23, middles from row 31 stretched downwards.
        EXPECT_TRUE(Opaque(s, x, 23, 4, 5));
        EXPECT_TRUE(Opaque(s, x + 96, 23, 4, 5));
        EXPECT_TRUE(UniformDown(s, x, 31, 4, 50));
        EXPECT_TRUE(UniformDown(s, x + 96, 31, 4, 50));
        EXPECT_TRUE(Opaque(s, x, 31, 4, 50));
        // Bottom border: middle stretched sideways, caps with rounded outer corners.
        EXPECT_TRUE(UniformAcross(s, x + 10, 97, 50, 4));
        EXPECT_TRUE(Opaque(s, x + 10, 97, 50, 4));
        EXPECT_LT(s.GetAlpha(x, 100), 200);
        // The client area is see-through, so nothing of the skin shows inside a window.
        EXPECT_EQ(s.GetAlpha(x + 50, 60), 0);
    }
    // Active and inactive captions look different.
    EXPECT_FALSE(SameBlock(s, 7, 1, s, 109, 1, 6, 22));
}

TEST_F(SkinLayout, ButtonLooksAllDiffer) {
    const TMyBitmap& s = *skin_;
    // Close button: five 20 x 20 looks at a pitch of 23.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_FALSE(SameBlock(s, 2 + 23 * i, 110, s, 2 + 23 * j, 110, 20, 20)) << i << j;
    // Scroll buttons and thumbs: normal, hot, pressed at a pitch of 20, opaque squares.
    for (const int y : {1, 21, 41, 61, 81, 101}) {
        SCOPED_TRACE(y);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(Opaque(s, 211 + 20 * k, y, 17, 17));
        EXPECT_FALSE(SameBlock(s, 211, y, s, 231, y, 17, 17));
        EXPECT_FALSE(SameBlock(s, 231, y, s, 251, y, 17, 17));
        EXPECT_FALSE(SameBlock(s, 211, y, s, 251, y, 17, 17));
    }
    // The four arrows point four different ways.
    const int arrows[4] = {1, 21, 61, 81};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_FALSE(SameBlock(s, 211, arrows[i], s, 211, arrows[j], 17, 17));
}

TEST_F(SkinLayout, ThumbsAndTracksStretchAlongTheirBars) {
    const TMyBitmap& s = *skin_;
    for (int k = 0; k < 3; ++k) {
        const int x = 211 + 20 * k;
        // Thumbs are cut in three slices: 6-pixel caps and a 5-pixel middle that repeats.
        EXPECT_TRUE(UniformAcross(s, x + 6, 41, 5, 17)) << k;
        EXPECT_TRUE(UniformDown(s, x, 101 + 6, 17, 5)) << k;
        EXPECT_FALSE(UniformAcross(s, x, 41, 17, 17)) << k; // but the caps are shaped
    }
    EXPECT_TRUE(UniformDown(s, 276, 21, 17, 3));  // vertical track
    EXPECT_TRUE(UniformAcross(s, 296, 1, 3, 17)); // horizontal track
    EXPECT_TRUE(Opaque(s, 276, 1, 17, 17));       // grip
    EXPECT_TRUE(Opaque(s, 276, 21, 17, 3));
    EXPECT_TRUE(Opaque(s, 296, 1, 3, 17));
}

TEST_F(SkinLayout, ToolbarPiecesTileAndButtonsSitSeamlesslyOnTheStrip) {
    const TMyBitmap& s = *skin_;
    const TMyBitmap& sheet = *sheet_;
    // Tiles repeat sideways: toolbar middle, progress panel middle, both bars' middles.
    EXPECT_TRUE(UniformAcross(s, 318, 115, 50, 35));
    EXPECT_TRUE(UniformAcross(s, 318, 1, 10, 100));
    EXPECT_TRUE(UniformAcross(s, 350, 1, 10, 20));
    EXPECT_TRUE(UniformAcross(s, 350, 22, 10, 20));
    EXPECT_FALSE(SameBlock(s, 340, 1, s, 340, 22, 30, 20)); // full and empty bars differ
    // Their colour bytes are copied as they are, so every one of these pixels is opaque.
    EXPECT_TRUE(Opaque(s, 308, 115, 70, 35));
    EXPECT_TRUE(Opaque(s, 308, 1, 30, 100));
    EXPECT_TRUE(Opaque(s, 340, 1, 30, 20));
    EXPECT_TRUE(Opaque(s, 340, 22, 30, 20));
    // A button's edge column (normal and disabled rows) carries the strip's rows 2..30, since
    // buttons stand at top 2 of the 35-pixel strip.
    for (int n = 0; n < 22; ++n) {
        for (const int row : {1, 61}) {
            for (int y = 0; y < 29; ++y) {
                ASSERT_EQ(sheet.GetPixel(n * 30 + 1, row + y), s.GetPixel(318, 115 + 2 + y))
                    << "picture " << n << " row " << row << " y " << y;
            }
        }
    }
}

TEST_F(SkinLayout, ButtonSheetHasThreeDistinctStatesPerPicture) {
    const TMyBitmap& sheet = *sheet_;
    for (int n = 0; n < 22; ++n) {
        const int x = n * 30 + 1;
        EXPECT_FALSE(SameBlock(sheet, x, 1, sheet, x, 31, 29, 29)) << n;
        EXPECT_FALSE(SameBlock(sheet, x, 1, sheet, x, 61, 29, 29)) << n;
        EXPECT_FALSE(SameBlock(sheet, x, 31, sheet, x, 61, 29, 29)) << n;
        // Each picture shows its own icon.
        for (int m = n + 1; m < 22; ++m)
            EXPECT_FALSE(SameBlock(sheet, x, 1, sheet, m * 30 + 1, 1, 25, 29)) << n << " " << m;
    }
}

TEST_F(SkinLayout, StarFramesAreKeyedOnWhite) {
    const TMyBitmap& st = *star_;
    constexpr int32_t kWhite = 0xFFFFFF;
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        const int x = 24 * f;
        EXPECT_NE(st.GetPixel(x + 11, 11), kWhite); // the star's heart is drawn
        EXPECT_EQ(st.GetPixel(x, 0), kWhite);       // its corners are not
        EXPECT_EQ(st.GetPixel(x + 22, 22), kWhite);
        for (int y = 0; y < 23; ++y) // nothing spills into the pixel between frames
            EXPECT_EQ(st.GetPixel(x + 23, y), kWhite);
    }
}

TEST_F(SkinLayout, GlassCornersAreSolidWhereTheGlassIsGrabbedAndPressed) {
    const TMyBitmap& g = *glass_;
    // Corner squares at (0, 0), (96, 0), (0, 96), (96, 96): solid metal near each outer corner,
    // see-through towards the lens.
    const int corners[4][4] = {
        {15, 15, 92, 92}, {96 + 77, 15, 96, 92}, {15, 96 + 77, 92, 96}, {96 + 77, 96 + 77, 96, 96}};
    for (const auto& c : corners) {
        EXPECT_GT(g.GetAlpha(c[0], c[1]), 200);
        EXPECT_EQ(g.GetAlpha(c[2], c[3]), 0);
    }
    // On the smallest (240 x 240) glass the close button (right 16, top 15, 14 x 14) and the zoom
    // button (left 9, top 8, 27 x 27) stand on metal, and the grip zone's outer triangle
    // (21 x 21 at right - 25, bottom - 24) is metal too.
    const int closeX = 96 + (240 - 16 - 14 - 147), closeY = 15;
    EXPECT_GT(g.GetAlpha(closeX + 7, closeY + 7), 200);
    EXPECT_GT(g.GetAlpha(9 + 2, 8 + 13), 200);
    const int gripX = 96 + (240 - 25 - 147), gripY = 96 + (240 - 24 - 147);
    for (int d = 0; d < 21; ++d)
        EXPECT_GT(g.GetAlpha(gripX + 20 - d / 2, gripY + 20 - (d + 1) / 2), 200) << d;
    // Button looks: three per button, all different.
    const int buttons[3][3] = {{2, 14, 17}, {25, 27, 30}, {55, 27, 30}};
    for (const auto& b : buttons) {
        EXPECT_FALSE(SameBlock(g, 196, b[0], g, 196 + b[2], b[0], b[1], b[1]));
        EXPECT_FALSE(SameBlock(g, 196 + b[2], b[0], g, 196 + 2 * b[2], b[0], b[1], b[1]));
    }
}

TEST(AppIcon, EveryHicolorSizeIsSquareWithTransparentCornersAndAnOpaqueMiddle) {
    for (const int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(n);
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        const TResultOf<TMyBitmap> read = LoadPictureFile(
            std::string(QUORL_BUILD_DATA_DIR) + "/icons/hicolor/" + size + "/apps/quorl.png");
        ASSERT_TRUE(read) << read.message;
        const TMyBitmap& b = *read;
        EXPECT_EQ(b.Width(), n);
        EXPECT_EQ(b.Height(), n);
        EXPECT_TRUE(b.hasAlpha());
        EXPECT_EQ(b.GetAlpha(0, 0), 0);
        EXPECT_EQ(b.GetAlpha(n - 1, n - 1), 0);
        EXPECT_EQ(b.GetAlpha(n / 2, n / 2), 255);
    }
    EXPECT_TRUE(std::filesystem::exists(std::string(QUORL_BUILD_DATA_DIR) +
                                        "/icons/hicolor/scalable/apps/quorl.svg"));
}

TEST(DialogPictures, HaveTheirSizesAndSeeThroughCorners) {
    struct Case {
        const char* name;
        int w, h;
        bool clear; // sits on any dialog colour; the toolbar's buttons bring their strip
    };
    const Case cases[] = {{"tool_open.png", 29, 29, false},  {"tool_download.png", 29, 29, false},
                          {"tool_menu.png", 29, 29, false},  {"mouse_left.png", 30, 42, true},
                          {"mouse_right.png", 30, 42, true}, {"mouse_wheel.png", 30, 42, true},
                          {"key_f1.png", 34, 30, true},      {"side1.png", 40, 32, true},
                          {"side2.png", 40, 32, true},       {"tick.png", 16, 16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TResultOf<TMyBitmap> read =
            LoadPictureFile(std::string(QUORL_BUILD_DATA_DIR) + "/pictures/" + c.name);
        ASSERT_TRUE(read) << read.message;
        const TMyBitmap& b = *read;
        EXPECT_EQ(b.Width(), c.w);
        EXPECT_EQ(b.Height(), c.h);
        EXPECT_TRUE(b.hasAlpha());
        EXPECT_EQ(b.GetAlpha(0, 0), c.clear ? 0 : 255);
    }
}

TEST(LevelPictures, HaveTheirSizes) {
    struct Case {
        const char* name;
        int w, h;
        bool alpha;
    };
    const Case cases[] = {{"shape_masks.bmp", 1155, 168, false}, {"shape_bkg.bmp", 164, 168, false},
                          {"borders.bmp", 101, 50, false},       {"mix.bmp", 101, 50, false},
                          {"rotation.bmp", 50, 50, false},       {"fit.bmp", 50, 50, false},
                          {"save_icon.bmp", 16, 16, false},      {"about.png", 480, 300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TResultOf<TMyBitmap> read =
            LoadPictureFile(std::string(QUORL_BUILD_DATA_DIR) + "/pictures/" + c.name);
        ASSERT_TRUE(read) << read.message;
        const TMyBitmap& b = *read;
        EXPECT_EQ(b.Width(), c.w);
        EXPECT_EQ(b.Height(), c.h);
        EXPECT_EQ(b.hasAlpha(), c.alpha);
    }
}

TEST(LevelPictures, EveryShapeCellHoldsOneWholePieceInsideItsCell) {
    const TResultOf<TMyBitmap> read =
        LoadPictureFile(std::string(QUORL_BUILD_DATA_DIR) + "/pictures/shape_masks.bmp");
    ASSERT_TRUE(read);
    const TMyBitmap& m = *read;
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE(s);
        const int x0 = s * 165 + 1;
        int inside = 0, edge = 0;
        for (int y = 0; y < 168; ++y)
            for (int x = 0; x < 164; ++x) {
                const TColor c = m.GetPixel(x0 + x, y);
                ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y; // a clean two-colour mask
                if (c == 0) continue;
                ++inside;
                if (x == 0 || y == 0 || x == 163 || y == 167) ++edge;
            }
        // A piece of real size: more than a third of the cell, never cut off at its edge.
        EXPECT_GT(inside, 164 * 168 / 3);
        EXPECT_EQ(edge, 0);
        for (int y = 0; y < 168; ++y) // the column between cells stays empty
            ASSERT_EQ(m.GetPixel(x0 - 1, y), 0);
    }
}

TEST(TextureButtons, EveryTextureHasItsPickerButton) {
    for (const char* name :
         {"parquet", "stucco1", "stucco4", "wood1", "wood2", "wood3", "wood4", "wood5"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string(QUORL_BUILD_DATA_DIR) + "/bkg-pics/" + name;
        const TResultOf<TMyBitmap> button = LoadPictureFile(base + "-but.jpg");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Width(), 63);
        EXPECT_EQ(button->Height(), 50);
        const TResultOf<TMyBitmap> texture = LoadPictureFile(base + "-1600.jpg");
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 1600);
        EXPECT_EQ(texture->Height(), 1200);
    }
}

TEST(DragCursors, HotSpotLiesOnTheDrawingAndTheCornersAreClear) {
    for (const char* name : {"dragaaa.png", "dragbbb.png"}) {
        SCOPED_TRACE(name);
        const TMyBitmap b = Load(name);
        EXPECT_GT(b.GetAlpha(16, 16), 200);
        EXPECT_EQ(b.GetAlpha(0, 0), 0);
        EXPECT_EQ(b.GetAlpha(31, 31), 0);
    }
}

TEST(DialogPictures, TickMarkPictureAndMaskMatchForDrawingByAndThenOr) {
    const TResultOf<TMyBitmap> read =
        LoadPictureFile(std::string(QUORL_BUILD_DATA_DIR) + "/pictures/tick_mark.bmp");
    ASSERT_TRUE(read);
    const TMyBitmap& b = *read;
    ASSERT_EQ(b.Width(), 49);
    ASSERT_EQ(b.Height(), 24);
    int marked = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const TColor mask = b.GetPixel(25 + x, y), picture = b.GetPixel(x, y);
            ASSERT_TRUE(mask == 0 || mask == 0xFFFFFF) << x << "," << y;
            // Outside the mark the picture must be black, or OR would tint the thumbnail.
            if (mask == 0xFFFFFF) {
                ASSERT_EQ(picture, 0) << x << "," << y;
            }
            if (mask == 0) ++marked;
        }
    EXPECT_GT(marked, 24 * 24 / 2);
    EXPECT_EQ(b.GetPixel(25, 0), 0xFFFFFF); // the corners stay clear
}
