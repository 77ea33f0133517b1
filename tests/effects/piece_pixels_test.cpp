/*
 * Checks how jigsaw pieces are painted into a bitmap: relief, selection, wood edge, shadow,
 * clipping and rotation. The usual path is to set up a game, let Apply build the effect data in
 * its drawing state, let Paint pack the settings with the resulting depth, and draw into a
 * prepared target. Apply has to come before Paint, because Paint reads the depth that Apply leaves
 * behind. Some tests compare with worked-out colours, others compare two renderings of the same
 * piece or table.
 */
#include "effects/effect_fixtures.h"
#include "effects/effects.h"
#include "effects/piece_pixels.h"
#include "raster/compositing.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace quorl;

namespace {

TMyRect Whole(const TMyBitmap& s) {
    TMyRect r;
    r.InitSize(0, 0, s.Width(), s.Height());
    return r;
}

// EXPECT_TRUE is used because the ASSERT macros need a function returning void; a failed Create24
// is recorded and the fill still runs.
TMyBitmap Filled(int32_t w, int32_t h, TColor c) {
    TMyBitmap s;
    EXPECT_TRUE(s.Create24(w, h));
    FillBox(s, 0, 0, w, h, c);
    return s;
}

// Rebuilds the wood data and WoodDepth in g.draw, so it has to be called again after a change of
// style or grouping before that change shows in a drawing.
void Apply(TGameState& g, uint8_t emboss, uint8_t wood, TColor woodColor = DEFAULT_WOOD_COLOR) {
    test::RecordingUi ui;
    int32_t step = 0;
    ApplyEffects(g, {emboss, wood, woodColor}, ui, step);
}

// The depth comes from g.draw and not from the style, so pass the same wood style as in the last
// Apply.
TJigPaint Paint(const TGameState& g, uint8_t emboss, uint8_t wood) {
    return MakeJigPaint({emboss, wood, DEFAULT_WOOD_COLOR}, g.draw.WoodDepth);
}

} // namespace

TEST(DrawJigPixels, OwnPixelsWithReliefAndSelection) {
    TGameState g;
    test::SetUpRectGame(g, 2, 1, 10, 3); // piece 0: (0..9, 0..9), its box reaches x = 12
    g.draw.Picture.SetPixel(2, 2, MakeColor(10, 20, 30));
    // Byte 2 of a cut picture pixel holds the relief as an offset around 128: 128 + 80 brightens
    // by 80. The bytes are written by hand, with no Apply afterwards that could replace them.
    g.draw.CutPic.PixelPtr(2, 2)[2] = 128 + 80; // offsets as the emboss leaves them
    g.draw.CutPic.PixelPtr(3, 3)[2] = 128 - 100;
    // 200 + 90 = 290 does not fit a byte, so this pixel checks the clamp to 255.
    g.draw.CutPic.PixelPtr(4, 4)[2] = 128 + 90;
    struct Case {
        uint8_t emboss, selected;
        TColor at22, at33, at44;
    };
    // Relief comes first, then selection inverts the result. At (2, 2) red 10 becomes 10 + 80 = 90
    // with emboss, and 255 - 90 = 165 when also selected; without emboss the offset is ignored and
    // 255 - 10 = 245. At (4, 4) the clamped 255 inverts to 0, where inverting first would give 55
    // + 90 = 145.
    const Case cases[] = {
        {0, 0, MakeColor(10, 20, 30), MakeColor(200, 200, 200), MakeColor(200, 200, 200)},
        {1, 0, MakeColor(90, 100, 110), MakeColor(100, 100, 100), MakeColor(255, 255, 255)},
        {1, 1, MakeColor(165, 155, 145), MakeColor(155, 155, 155), MakeColor(0, 0, 0)},
        {0, 1, MakeColor(245, 235, 225), MakeColor(55, 55, 55), MakeColor(55, 55, 55)},
    };
    for (const Case& c : cases) {
        g.table.aJigs[0].Selected = c.selected;
        TMyBitmap target = Filled(20, 12, 0x123456);
        DrawJigAt(target, Whole(target), g, 0, Paint(g, c.emboss, 0), 0, 0);
        EXPECT_EQ(target.GetPixel(2, 2), c.at22) << int{c.emboss} << int{c.selected};
        EXPECT_EQ(target.GetPixel(3, 3), c.at33);
        EXPECT_EQ(target.GetPixel(4, 4), c.at44);
        // The neighbour's pixels inside the box stay as they were.
        EXPECT_EQ(target.GetPixel(11, 5), 0x123456);
    }
}

TEST(DrawJigPixels, ShadowAndWoodByDepth) {
    TGameState g;
    test::SetUpRectGame(g, 1, 1, 20, 0);
    Apply(g, 0, WOOD_SHADOWS);
    ASSERT_EQ(g.draw.WoodDepth, 5);
    TMyBitmap white = Filled(30, 30, 0xFFFFFF), grey = Filled(30, 30, MakeColor(100, 100, 100));
    DrawJigAt(white, Whole(white), g, 0, Paint(g, 0, WOOD_SHADOWS), 0, 0);
    DrawJigAt(grey, Whole(grey), g, 0, Paint(g, 0, WOOD_SHADOWS), 0, 0);
    // Shadow factors 128, 100, 72, 44, 16: what stays is (256 - f) / 256.
    const int32_t onWhite[] = {127, 155, 183, 211, 239};
    // Results are cut down, not rounded: 255 * 128 / 256 = 127.5 gives 127 on white, 100 * 156 /
    // 256 = 60.9 gives 60 on grey. Two backgrounds show that the shadow darkens what lies beneath
    // instead of painting fixed greys.
    const int32_t onGrey[] = {50, 60, 71, 82, 93};
    // The piece covers 0..19, so 19 + k is the k-th pixel beyond its edge. White is sampled along
    // the diagonal and grey beside the right edge; both fade by the same steps.
    for (int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(white.GetPixel(19 + k, 19 + k),
                  MakeColor(onWhite[k - 1], onWhite[k - 1], onWhite[k - 1]))
            << k;
        EXPECT_EQ(grey.GetPixel(19 + k, 10), MakeColor(onGrey[k - 1], onGrey[k - 1], onGrey[k - 1]))
            << k;
    }
    // Six pixels out, one past the depth of 5.
    EXPECT_EQ(white.GetPixel(25, 25), 0xFFFFFF);
    EXPECT_EQ(white.GetPixel(10, 10), MakeColor(200, 200, 200));

    // The low byte is red, so this is red 0x7A, green 0x68, blue 0x49. The first step of the side
    // face has the plain colour and each further step is 10 darker per channel, hence minus 20 at
    // the third.
    const TColor woodColor = 0x49687A;
    Apply(g, 0, WOOD_WOOD, woodColor);
    ASSERT_EQ(g.draw.WoodDepth, 3);
    TMyBitmap table = Filled(30, 30, 0);
    DrawJigAt(table, Whole(table), g, 0, MakeJigPaint({0, WOOD_WOOD, woodColor}, 3), 0, 0);
    EXPECT_EQ(table.GetPixel(20, 20), woodColor);
    EXPECT_EQ(table.GetPixel(21, 15), MakeColor(0x7A - 10, 0x68 - 10, 0x49 - 10));
    EXPECT_EQ(table.GetPixel(22, 22), MakeColor(0x7A - 20, 0x68 - 20, 0x49 - 20));
    EXPECT_EQ(table.GetPixel(23, 23), 0);
    // A dark wood colour stops at black.
    DrawJigAt(table, Whole(table), g, 0, MakeJigPaint({0, WOOD_WOOD, 0x000F05}, 3), 0, 0);
    // 0x000F05 is red 5, green 15, blue 0. Two steps of 10 take them all to 0 instead of wrapping
    // round to high values; one step leaves green at 5. No new Apply is needed, as the wood colour
    // comes from the paint.
    EXPECT_EQ(table.GetPixel(22, 22), MakeColor(0, 0, 0));
    EXPECT_EQ(table.GetPixel(21, 21), MakeColor(0, 5, 0));
}

TEST(DrawJigPixels, ClippingMovesTheSourceAlong) {
    TGameState g;
    test::SetUpRectGame(g, 3, 3, 16, 4);
    // A pattern is needed here: on a flat picture, a source read from the wrong offset would look
    // right.
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x)
            g.draw.Picture.SetPixel(x, y, test::PatternColor(x, y));
    Apply(g, 3, WOOD_SHADOWS);
    const TJigPaint paint = Paint(g, 3, WOOD_SHADOWS);
    TMyBitmap full = Filled(100, 100, 0x808080);
    DrawJigAt(full, Whole(full), g, 4, paint, 30, 30);

    TMyBitmap clipped = Filled(100, 100, 0x808080);
    TMyRect clip;
    // The clip starts 5 pixels right of and 3 below the drawing position, so the source has to
    // advance by the same amounts.
    clip.Init(35, 33, 50, 44);
    DrawJigAt(clipped, clip, g, 4, paint, 30, 30);
    TMyBitmap corner = Filled(20, 20, 0x808080);
    // Negative positions cut the piece at the target's own top left. Against the drawing at (30,
    // 30) the shift is 30 + 7 = 37 and 30 + 5 = 35, the offsets used in the comparison below.
    DrawJigAt(corner, Whole(corner), g, 4, paint, -7, -5);
    int32_t drawn = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const bool inside = clip.Contains(x, y);
            ASSERT_EQ(clipped.GetPixel(x, y), inside ? full.GetPixel(x, y) : 0x808080)
                << x << "," << y;
            drawn += full.GetPixel(x, y) != 0x808080;
        }
    // If nothing had been drawn, the comparison above would hold trivially. More than the 256
    // pixels of a bare square must have changed.
    EXPECT_GT(drawn, 16 * 16);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(corner.GetPixel(x, y), full.GetPixel(x + 37, y + 35)) << x << "," << y;
    // Nothing at all outside the target or with an empty clip rectangle.
    TMyBitmap none = Filled(20, 20, 0x808080);
    DrawJigAt(none, Whole(none), g, 4, paint, 20, 0);
    DrawJigAt(none, TMyRect{}, g, 4, paint, 0, 0);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(none.GetPixel(x, y), 0x808080);
}

TEST(DrawJigPixels, ThirtyTwoBitTargetsKeepTheirAlpha) {
    TGameState g;
    test::SetUpRectGame(g, 1, 1, 8, 0);
    Apply(g, 0, WOOD_SHADOWS);
    TMyBitmap target;
    ASSERT_TRUE(target.Create32(14, 14));
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 14; ++x) {
            target.SetPixel(x, y, 0xFFFFFF);
            // The marker is neither 0 nor 255, so a drawing that clears alpha or makes it opaque
            // is caught. It is stored after SetPixel, which makes it the last value of that byte
            // before drawing.
            target.PixelPtr(x, y)[3] = 77;
        }
    DrawJigAt(target, Whole(target), g, 0, Paint(g, 0, WOOD_SHADOWS), 0, 0);
    EXPECT_EQ(target.GetPixel(3, 3), MakeColor(200, 200, 200));
    // The first shadow pixel beyond the 8 x 8 piece. Copied and darkened pixels alike must leave
    // byte 3 alone.
    EXPECT_EQ(target.GetPixel(8, 8), MakeColor(127, 127, 127));
    EXPECT_EQ(target.GetAlpha(3, 3), 77);
    EXPECT_EQ(target.GetAlpha(8, 8), 77);
}

// A solved puzzle shows the picture with no seam between pieces, in every orientation, with
// either wood style and either cutter, while the group's border still throws its shadow or
// side face.
// A turned piece drawn from the picture and the keys in place gives the pixels turned copies of
// the picture and the cut picture give: every piece of a cut with emboss and each wood style, in
// every orientation, drawn clipped and unclipped into 24-bit and 32-bit targets and into a drag
// sprite.
TEST(DrawJigPixels, TurnedPiecesReadThePictureInPlace) {
    TGameState g;
    test::CutRealGame(g, 97, 71, 6, 0, 0, true, 21);
    // copies[r] is the picture after r clockwise quarter turns, made from the copy before it.
    TMyBitmap copies[4];
    copies[0].CopyFromBitmap(g.draw.Picture);
    for (int32_t r = 1; r < 4; ++r)
        RotateCW(copies[r], copies[r - 1]);
    for (const uint8_t wood : {WOOD_NONE, WOOD_WOOD, WOOD_SHADOWS}) {
        Apply(g, 3, wood);
        const TJigPaint paint = Paint(g, 3, wood);
        for (int32_t r = 0; r < 4; ++r) {
            test::TurnAll(g, r);
            // Taken after Apply, because the relief offsets live in the cut picture and have to be
            // in the copy too.
            const TMyBitmap cutCopy = test::TurnedCut(g.draw, r);
            for (int32_t i = 0; i < g.PieceCount(); ++i) {
                SCOPED_TRACE(testing::Message()
                             << "wood " << int{wood} << " orientation " << r << " piece " << i);
                JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
                j.Selected = static_cast<uint8_t>(i % 2);
                const TJigSurfaces inPlace = SurfacesOf(g.draw, r);
                // The copies are already turned, so their views get orientation 0, while inPlace
                // reads the unturned originals through orientation r. Sharing one wood map leaves
                // the picture and the cut picture as the sources of a difference.
                const TJigSurfaces copied{TTurnedView(copies[r], 0), TCutView(cutCopy, nullptr, 0),
                                          inPlace.WoodMap};
                const TJigBlit at{3, 2, j.RotW + 5, j.RotH + 5, j.SrcX, j.SrcY};
                // Starts left of and above the target and shifts the source by -2 and +1, so
                // clipping and source offset are exercised together.
                const TJigBlit cut{-4, -3, j.RotW + 5, j.RotH + 5, j.SrcX - 2, j.SrcY + 1};
                for (const TJigBlit b : {at, cut}) {
                    for (const bool wide : {false, true}) {
                        TMyBitmap a, e;
                        ASSERT_TRUE(wide ? a.Create32(j.RotW + 6, j.RotH + 4)
                                         : a.Create24(j.RotW + 6, j.RotH + 4));
                        ASSERT_TRUE(wide ? e.Create32(a.Width(), a.Height())
                                         : e.Create24(a.Width(), a.Height()));
                        DrawJigPixels(a, Whole(a), b, inPlace, j, paint);
                        DrawJigPixels(e, Whole(e), b, copied, j, paint);
                        // The whole buffer is compared, including pixels outside the piece, so a
                        // stray write by one of the drawings fails as well.
                        ASSERT_EQ(std::memcmp(a.bits(), e.bits(), static_cast<size_t>(a.Size())),
                                  0);
                    }
                    TMyBitmap a, e;
                    ASSERT_TRUE(a.Create32(j.RotW + 6, j.RotH + 6));
                    ASSERT_TRUE(e.Create32(a.Width(), a.Height()));
                    // Separate chains keep anything left by the first sprite from influencing the
                    // second.
                    TShadowChains ca(paint), ce(paint);
                    EXPECT_TRUE(DrawJigSprite(a, Whole(a), b, inPlace, j, paint, ca));
                    EXPECT_TRUE(DrawJigSprite(e, Whole(e), b, copied, j, paint, ce));
                    ASSERT_EQ(std::memcmp(a.bits(), e.bits(), static_cast<size_t>(a.Size())), 0);
                }
            }
        }
    }
}

// A map too rich for two-byte numbers keeps its words themselves; the pieces look the same
// drawn from either, upright and turned.
TEST(DrawAssembled, WoodMapsOfWordsDrawAsTheirNumbers) {
    TGameState g;
    // The size matters: 300 * 240 = 72000 pixels is more than the 65536 values of a two-byte
    // number, so giving a different word to each cell must run out of numbers.
    test::CutRealGame(g, 300, 240, 2, 0, 1, true, 55);
    for (const uint8_t wood : {WOOD_WOOD, WOOD_SHADOWS}) {
        for (const int32_t r : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "wood " << int{wood} << " orientation " << r);
            test::TurnAll(g, r);
            Apply(g, 3, wood);
            const TJigPaint paint = Paint(g, 3, wood);
            const TTurnedView pic = g.draw.PictureIn(r);
            TMyBitmap numbers = Filled(pic.Width() + 8, pic.Height() + 8, 0x989898);
            DrawAssembled(numbers, g, paint, 0, 0);

            // A reference, not a copy: the changes below must reach the game's own map.
            TWoodMap& map = g.draw.WoodMap[static_cast<size_t>(r)];
            ASSERT_EQ(map.CellBytes(), 2);
            std::vector<uint32_t> words;
            for (int32_t y = 0; y < map.Height; ++y)
                for (int32_t x = 0; x < map.Width; ++x)
                    words.push_back(map.Word(x, y));
            // As many different words as cells go over to words; then the old ones come back.
            for (int32_t y = 0; y < map.Height && map.CellBytes() == 2; ++y)
                for (int32_t x = 0; x < map.Width; ++x)
                    map.SetWord(x, y, static_cast<uint32_t>(y * map.Width + x));
            ASSERT_EQ(map.CellBytes(), 4);
            size_t k = 0;
            for (int32_t y = 0; y < map.Height; ++y)
                for (int32_t x = 0; x < map.Width; ++x)
                    map.SetWord(x, y, words[k++]);
            TMyBitmap asWords = Filled(numbers.Width(), numbers.Height(), 0x989898);
            // No Apply in between, as it could rebuild the map and undo the switch being tested.
            DrawAssembled(asWords, g, paint, 0, 0);
            ASSERT_EQ(
                std::memcmp(numbers.bits(), asWords.bits(), static_cast<size_t>(numbers.Size())),
                0);
        }
    }
}

TEST(DrawAssembled, JoinedPiecesShowNoSeam) {
    struct Case {
        uint8_t wood, shape;
    };
    for (const Case c : {Case{WOOD_WOOD, 6}, Case{WOOD_SHADOWS, 6}, Case{WOOD_SHADOWS, 0}}) {
        const uint8_t wood = c.wood;
        TGameState g;
        test::CutRealGame(g, 190, 150, 2, c.shape, 1, true, 55);
        // Joining comes before Apply, because the wood data depend on which pieces share a group.
        test::JoinAll(g);
        for (int32_t r = 0; r < 4; ++r) {
            SCOPED_TRACE(testing::Message() << "wood " << int{wood} << " shape " << int{c.shape}
                                            << " orientation " << r);
            test::TurnAll(g, r);
            // Relief is off, since its offsets would change pixels and be counted as seams.
            Apply(g, 0, wood);
            const TTurnedView pic = g.draw.PictureIn(r);
            TMyBitmap target = Filled(pic.Width() + 8, pic.Height() + 8, 0x989898);
            DrawAssembled(target, g, Paint(g, 0, wood), 0, 0);
            int32_t seams = 0;
            for (int32_t y = 0; y < pic.Height(); ++y)
                for (int32_t x = 0; x < pic.Width(); ++x)
                    seams += target.GetPixel(x, y) != pic.GetPixel(x, y);
            EXPECT_EQ(seams, 0);
            // The border's shadow reaches 5 (or 3) pixels into the margin.
            const int32_t d = g.draw.WoodDepth;
            // With depth 5 the last shaded column is width + 4 and width + 5 is clear again. The
            // margin of 8 has room for either depth.
            EXPECT_NE(target.GetPixel(pic.Width() + d - 1, pic.Height() / 2), 0x989898);
            EXPECT_EQ(target.GetPixel(pic.Width() + d, pic.Height() / 2), 0x989898);
            EXPECT_NE(target.GetPixel(pic.Width() / 2, pic.Height() + d - 1), 0x989898);
        }
        // Loose pieces do shade their neighbours.
        for (int32_t i = 0; i < g.PieceCount(); ++i)
            g.table.aJigs[static_cast<size_t>(i)].Group = i;
        test::TurnAll(g, 2);
        // Needed again: until now the wood data describe one joined group.
        Apply(g, 0, wood);
        const TTurnedView pic = g.draw.PictureIn(2);
        TMyBitmap target = Filled(pic.Width() + 8, pic.Height() + 8, 0x989898);
        DrawAssembled(target, g, Paint(g, 0, wood), 0, 0);
        int32_t seams = 0;
        for (int32_t y = 0; y < pic.Height(); ++y)
            for (int32_t x = 0; x < pic.Width(); ++x)
                seams += target.GetPixel(x, y) != pic.GetPixel(x, y);
        EXPECT_GT(seams, 100);
    }
}

TEST(UnshadeJoined, OnlyTheNearerOfTwoJoinedReachesStays) {
    // Two pieces side by side; the left one's shadow falls on the right one's pixels.
    TGameState g;
    test::SetUpRectGame(g, 2, 1, 10, 3);
    Apply(g, 0, WOOD_SHADOWS);
    // Depth of a piece's wood at a map cell, or -1 when the piece's bit is missing there. 0 means
    // the piece is listed but throws nothing, as on its own pixels. WoodClass picks the depth out
    // of the packed ones.
    const auto depthAt = [&](int32_t x, int32_t y, int32_t piece) {
        const uint32_t word = g.draw.WoodMap[0].Word(x, y);
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(piece)];
        if (!(WoodMaskOf(word) & static_cast<uint32_t>(j.WoodBit))) return -1;
        return WoodDepthOf(WoodDepthsOf(word), j.WoodClass);
    };
    // The depth is the number of diagonal steps up and left that lead back onto the piece: (11, 5)
    // needs 2 to reach (9, 3) in piece 0, and (14, 11) needs 5 to reach (9, 6). Piece 1 covers x
    // 10..19, so from (14, 11) it takes 2, to (12, 9).
    EXPECT_EQ(depthAt(11, 5, 0), 2);
    EXPECT_EQ(depthAt(11, 5, 1), 0);
    EXPECT_EQ(depthAt(14, 11, 0), 5);
    EXPECT_EQ(depthAt(14, 11, 1), 2);
    // Changing the group alone leaves the map as it was; the second Apply drops the shadows inside
    // the group.
    g.table.aJigs[1].Group = 0;
    Apply(g, 0, WOOD_SHADOWS);
    EXPECT_EQ(depthAt(11, 5, 0), 0); // no shadow on the joined neighbour
    EXPECT_EQ(depthAt(11, 5, 1), 0);
    EXPECT_EQ(depthAt(22, 5, 1), 3); // the group's outer shadow stays
    EXPECT_EQ(depthAt(5, 12, 0), 3);
    // Below the right piece both shadows reach (14, 11): the farther one goes.
    EXPECT_EQ(depthAt(14, 11, 0), 0);
    // The nearer reach is kept, so the shadow below the pair has no gap here.
    EXPECT_EQ(depthAt(14, 11, 1), 2);
}
