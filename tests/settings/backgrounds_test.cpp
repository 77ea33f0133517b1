/*
 * Checks how texture pictures are loaded from a folder and how window backgrounds fall back when
 * one cannot be used. A background value is either a colour or a small texture number. The store
 * keeps one texture at a time, known by its tag, so applying a TBackgroundState through a job
 * turns textures that cannot be shown into DEFAULT_BACKGROUND. In the test folder 10 and 13 load,
 * 11 is missing and 14 is broken.
 */
#include "game/file_test_support.h"
#include "raster/image_io.h"
#include "settings/backgrounds.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

using test::TTempDir;
using test::WriteBytes;

// A folder with the parquet and wood1 textures (small pictures) and one button; the rest missing.
struct TTextureFolder {
    // Must stay ahead of store, which takes its path from it.
    TTempDir dir;
    TTextureStore store;
    TTextureFolder() : store(dir.Path() + "/") {
        TMyBitmap pic;
        test::MakeGradient(pic, 40, 30);
        WriteBytes(dir / "parquet-1600.jpg", EncodeJpeg(pic));
        WriteBytes(dir / "wood1-1600.jpg", EncodeJpeg(pic));
        WriteBytes(dir / "wood2-1600.jpg", {0xFF, 0xD8, 0xFF, 0x00}); // does not decode
        TMyBitmap but;
        test::MakeGradient(but, 63, 50);
        WriteBytes(dir / "stucco1-but.jpg", EncodeJpeg(but));
    }
};

TEST(Backgrounds, TexturesLoadAtTheTableSize) {
    TTextureFolder f;
    EXPECT_FALSE(f.store.LoadTexture(0x989898, 80, 60)); // a colour
    // The file holds 40 by 30 pixels, so the sizes below show that it was scaled up to the table.
    ASSERT_TRUE(f.store.LoadTexture(10, 80, 60));
    EXPECT_EQ(f.store.Tag(), 10);
    EXPECT_EQ(f.store.Picture().Width(), 80);
    EXPECT_EQ(f.store.Picture().Height(), 60);
    EXPECT_EQ(f.store.Picture().bytesPerPixel(), 3);
    EXPECT_FALSE(f.store.LoadTexture(11, 80, 60)); // missing file
    EXPECT_EQ(f.store.Tag(), 0);
    EXPECT_FALSE(f.store.LoadTexture(14, 80, 60)); // broken file

    f.store.LoadTextureButtons();
    EXPECT_EQ(f.store.Buttons()[1].Width(), 63);
    EXPECT_EQ(f.store.Buttons()[0].Width(), 0);
    EXPECT_EQ(TTextureStore::TextureFile(17), "wood5-1600.jpg");
}

TEST(Backgrounds, AMissingTextureShowsGreyAndIsReportedOnce) {
    TTextureFolder f;
    TBackgroundState st;
    TBackgroundJob job{f.store, 80, 60};
    // -1 picks the background for all windows and the common value; an index, as in the last call,
    // changes that window alone.
    ApplyPickedBackground(st, job, -1, 11);
    EXPECT_EQ(job.failedTexture, 11);
    EXPECT_EQ(st.iCommon, DEFAULT_BACKGROUND);
    for (int32_t v : st.aWin)
        EXPECT_EQ(v, DEFAULT_BACKGROUND);
    EXPECT_TRUE(f.store.TakeFirstFailure(11));
    EXPECT_FALSE(f.store.TakeFirstFailure(11));
    EXPECT_TRUE(f.store.TakeFirstFailure(14));

    job.failedTexture = 0;
    ApplyPickedBackground(st, job, -1, 10);
    EXPECT_EQ(job.failedTexture, 0);
    EXPECT_EQ(st.iCommon, 10);
    for (int32_t v : st.aWin)
        EXPECT_EQ(v, 10);

    ApplyPickedBackground(st, job, 3, 0x00E0);
    EXPECT_EQ(st.aWin[3], 0x00E0);
    EXPECT_EQ(st.iCommon, 10);
}

TEST(Backgrounds, OnlyOneTextureAtATime) {
    TTextureFolder f;
    TBackgroundJob job{f.store, 80, 60};
    TBackgroundState st;
    // The first texture met is 13, so it wins and its second use stays. 10 and 11 give way to the
    // default, and the colours are untouched.
    st.aWin = {0x0000E0, 13, 10, 13, 11, 0x00FF00};
    ApplyAllBackgrounds(st, job);
    EXPECT_EQ(st.aWin, (std::array<int32_t, 6>{0x0000E0, 13, DEFAULT_BACKGROUND, 13,
                                               DEFAULT_BACKGROUND, 0x00FF00}));
    EXPECT_EQ(f.store.Tag(), 13);

    // Texture 11 comes first and fails. The 10 behind it is not tried instead, although its file
    // would load.
    st.aWin = {11, 0x0000E0, 11, 10, 11, 11}; // the kept texture cannot be loaded
    ApplyAllBackgrounds(st, job);
    EXPECT_EQ(job.failedTexture, 11);
    EXPECT_EQ(st.aWin,
              (std::array<int32_t, 6>{DEFAULT_BACKGROUND, 0x0000E0, DEFAULT_BACKGROUND,
                                      DEFAULT_BACKGROUND, DEFAULT_BACKGROUND, DEFAULT_BACKGROUND}));
}

} // namespace
} // namespace quorl
