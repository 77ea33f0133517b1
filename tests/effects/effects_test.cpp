#include "effects/effect_fixtures.h"
#include "effects/effects.h"
#include "effects/wood_map.h"
#include "game/piece_box.h"
#include "raster/compositing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace quorl;

namespace {

// Pixels are stored blue, green, red. In a cut picture the blue byte is the key of the piece.
uint8_t Blue(const TMyBitmap& s, int32_t x, int32_t y) {
    return s.PixelPtr(x, y)[0];
}
// In a cut picture the red byte is 128 plus the emboss offset, so 128 means flat.
uint8_t Red(const TMyBitmap& s, int32_t x, int32_t y) {
    return s.PixelPtr(x, y)[2];
}

// The emboss rules walked literally, one pixel and one step at a time, on a copy of the cut
// picture: what the optimised walks must reproduce.
void ReferenceEmboss(TMyBitmap& cut, const TJigBox& box, uint8_t key, int32_t style) {
    const TEmbossParams ep = EmbossParams(style);
    // Distances are in 128ths of a pixel. An outline farther away than t + 1 straight steps adds
    // nothing; for Fat Card t is 3 and the threshold 512.
    const int32_t t = ep.t, threshold = 128 * (t + 1);
    for (int32_t y = box.y; y < box.y + box.h; ++y) {
        for (int32_t x = box.x; x < box.x + box.w; ++x) {
            // Only the blue byte is read and only the red one written, so the pixels may be
            // visited in any order without disturbing each other.
            if (Blue(cut, x, y) != key) continue;
            int32_t sum = 0;
            for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
                int32_t n = 0, px = x, py = y;
                // Counts the steps to the first pixel of another key, that pixel included, so a
                // pixel on the outline has n = 1. If none is met, n ends at t + 2 and d lies above
                // the threshold: with t = 3, 5 x 128 = 640 against 512.
                while (n < t + 2) {
                    // Tested before the step is taken: the edge of the box ends the walk without
                    // being counted, and no pixel outside the box is read.
                    if (!box.Contains(px + EMBOSS_DX[k], py + EMBOSS_DY[k])) break;
                    px += EMBOSS_DX[k];
                    py += EMBOSS_DY[k];
                    ++n;
                    if (Blue(cut, px, py) != key) break;
                }
                // The first four directions are straight, the others diagonal, where a step is
                // longer by the square root of 2: 128 x 1.414 is about 181.
                const int32_t d = n * (k < 4 ? 128 : 181);
                if (d <= threshold) sum += (threshold - d) * ep.weights[k];
            }
            // The limits keep 128 + e between 1 and 255. The division drops the fraction towards
            // zero, so opposite sides get equal amounts: 4810 / 128 gives 37, and -4810 / 128
            // gives -37.
            const int32_t e = std::clamp(sum / 128, -127, 127);
            // An offset of 0 writes nothing, so a value left by an earlier style would remain. The
            // caller has to start from a cleared picture.
            if (e != 0) cut.PixelPtr(x, y)[2] = static_cast<uint8_t>(128 + e);
        }
    }
}

// The wood edge map rules walked literally: per piece, depth A from deep to 0, every pixel.
struct TWoodRef {
    // One word of each kind per pixel: the mask has a bit for each class present, and the depths
    // have three bits per class, at bit 3 * c. Ten classes take 30 bits.
    int32_t w = 0, h = 0;
    std::vector<uint32_t> mask, depths; // rows from the top
};
TWoodRef ReferenceWood(const TGameState& g, int32_t r, int32_t depth) {
    const TMyBitmap cut = test::TurnedCut(g.draw, r);
    TWoodRef ref{cut.Width(), cut.Height(), {}, {}};
    ref.mask.assign(static_cast<size_t>(cut.Width()) * cut.Height(), 0);
    ref.depths = ref.mask;
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        const int32_t c = WoodClassOf(g.params.Cur, i);
        const TJigBox b = JigBoxIn(g.params.Cur, j, r);
        for (int32_t a = depth; a >= 0; --a)
            for (int32_t y = b.y; y < b.y + b.h; ++y)
                for (int32_t x = b.x; x < b.x + b.w; ++x) {
                    if (Blue(cut, x, y) != j.MaskId) continue;
                    const size_t at = static_cast<size_t>(y + a) * cut.Width() + x + a;
                    ref.mask[at] |= 1u << c;
                    ref.depths[at] = (ref.depths[at] & ~(7u << 3 * c)) | uint32_t(a) << 3 * c;
                }
    }
    return ref;
}

// Depth of class c at (x, y), -1 where the class is absent.
int32_t DepthAt(const TWoodMap& map, int32_t x, int32_t y, int32_t c) {
    const uint32_t word = map.Word(x, y);
    if (!(WoodMaskOf(word) & (1u << c))) return -1;
    return WoodDepthOf(WoodDepthsOf(word), c);
}

// One piece of key 25 filling (10..29, 10..29) on white; its box one pixel larger all round
// unless `tightBox`.
struct OnePiece {
    TMyBitmap cut;
    TJigBox box{9, 9, 22, 22};
    explicit OnePiece(bool tightBox = false) {
        EXPECT_TRUE(cut.Create24(40, 40));
        FillBox(cut, 0, 0, 40, 40, 0xFFFFFF);
        FillBox(cut, 10, 10, 20, 20, CutColor(25));
        if (tightBox) box = {10, 10, 20, 20};
    }
    int32_t Offset(int32_t x, int32_t y) const { return Red(cut, x, y) - 128; }
};

} // namespace

// The Fat Card rows can be followed along y = 20. From x = 12 the walk to the left takes 3 steps,
// d is 384, and (512 - 384) x 8 / 128 = 8; the diagonals, at 3 x 181 = 543, are already too far.
// From x = 13 it takes 4 steps, d is 512, and nothing is left.
TEST(Emboss, OffsetsOfARectangularPiece) {
    struct Case {
        int32_t style, x, y, offset;
        const char* what;
    };
    const Case cases[] = {
        // Fat Card: E = 384 x 8 + 384 x 8 + 331 x 12 + 331 x 5 - 331 x 5 = 10116.
        {3, 10, 10, 79, "fat card, top-left corner"},
        {3, 29, 29, -79, "fat card, bottom-right corner"},
        {3, 12, 20, 8, "fat card, third pixel from the left: 128 x 8"},
        {3, 13, 20, 0, "fat card, fourth pixel from the left"},
        // Paper: left 128 x 20, up-left 75 x 40, down-left 75 x -10.
        {1, 10, 20, 37, "paper, left outline"},
        {1, 11, 20, 0, "paper, one pixel in"},
        {1, 12, 12, 0, "paper, interior two pixels from every outline"},
        {1, 29, 20, -37, "paper, right outline"},
        // Cardboard: left 256 x 10, up-left 203 x 20, down-left 203 x -5.
        {2, 10, 20, 43, "cardboard, left outline"},
        {2, 20, 29, -59, "cardboard, bottom outline"},
    };
    // Each case needs a fresh piece, because EmbossPiece writes its offsets into the cut picture.
    for (const Case& c : cases) {
        OnePiece one;
        EmbossPiece(one.cut, one.box, 25, EmbossParams(c.style));
        EXPECT_EQ(one.Offset(c.x, c.y), c.offset) << c.what;
    }
    // Pixels outside the piece and pixels whose offset is 0 keep their red byte.
    OnePiece one;
    // The centre is too far from the outline to get an offset. The odd value 77 shows whether a
    // zero offset is skipped or written as 128.
    one.cut.PixelPtr(20, 20)[2] = 77;
    EmbossPiece(one.cut, one.box, 25, EmbossParams(3));
    EXPECT_EQ(Red(one.cut, 20, 20), 77);
    EXPECT_EQ(Red(one.cut, 9, 9), 255);
}

TEST(Emboss, WalksStopAtTheBox) {
    // With the box tight round the piece no step is taken out of it: the corner pixel's walks
    // up and left count 0 steps, so its offset is (512 x 8 x 2 + 512 x 12) / 128 = 112.
    OnePiece tight(true);
    EmbossPiece(tight.cut, tight.box, 25, EmbossParams(3));
    // The walks up-right and down-left count 0 steps as well, but their weights 5 and -5 cancel
    // out, so the sum above leaves them out.
    EXPECT_EQ(tight.Offset(10, 10), 112);
    EXPECT_EQ(tight.Offset(29, 29), -112);
}

TEST(Emboss, MatchesTheRulesOnRealCutsInEveryOrientation) {
    for (const uint8_t shape : {6, 0}) {
        TGameState g;
        test::CutRealGame(g, 230, 170, 1, shape, 1, true, 17);
        for (int32_t style = 1; style <= 3; ++style) {
            for (int32_t r = 0; r < 4; ++r) {
                TMyBitmap expected;
                expected = test::TurnedCut(g.draw, r);
                for (int32_t i = 0; i < g.PieceCount(); ++i) {
                    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
                    ReferenceEmboss(expected, JigBoxIn(g.params.Cur, j, r), j.MaskId, style);
                }
                // In two bands of rows, as two threads build it.
                const int32_t split = g.params.Cur.ImageH / 2 + 1;
                BuildEmboss(g, r, style, {INT32_MIN, split});
                BuildEmboss(g, r, style, {split, INT32_MAX});
                const TMyBitmap got = test::TurnedCut(g.draw, r);
                ASSERT_EQ(0,
                          std::memcmp(got.bits(), expected.bits(), static_cast<size_t>(got.Size())))
                    << "shape " << int{shape} << " style " << style << " orientation " << r;
                test::ClearEmbossIn(g.draw, r);
            }
        }
    }
}

// The box cut back to the surface, as the walks see it.
TJigBox InSurface(const TMyBitmap& cut, TJigBox b) {
    const int32_t x1 = std::min(b.x + b.w, cut.Width()), y1 = std::min(b.y + b.h, cut.Height());
    b.x = std::max(b.x, 0);
    b.y = std::max(b.y, 0);
    b.w = std::max(x1 - b.x, 0);
    b.h = std::max(y1 - b.y, 0);
    return b;
}

// Every orientation embossed piece by piece with the literal rules, against all four built
// in one pass per band of rows: rows before `split`, then the rest.
void ExpectTurnedMatchesRules(TGameState& g, int32_t style, int32_t split, const char* what) {
    std::array<TMyBitmap, 4> expected;
    for (int32_t r = 0; r < 4; ++r) {
        TMyBitmap& e = expected[static_cast<size_t>(r)];
        e = test::TurnedCut(g.draw, r);
        for (int32_t i = 0; i < g.PieceCount(); ++i) {
            const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
            ReferenceEmboss(e, InSurface(e, JigBoxIn(g.params.Cur, j, r)), j.MaskId, style);
        }
    }
    BuildEmbossTurned(g, style, {INT32_MIN, split});
    BuildEmbossTurned(g, style, {split, INT32_MAX});
    for (int32_t r = 0; r < 4; ++r) {
        const TMyBitmap got = test::TurnedCut(g.draw, r);
        const TMyBitmap& want = expected[static_cast<size_t>(r)];
        ASSERT_EQ(0, std::memcmp(got.bits(), want.bits(), static_cast<size_t>(got.Size())))
            << what << " style " << style << " orientation " << r;
    }
    ClearEmboss(g.draw);
}

TEST(Emboss, AllOrientationsInOnePassMatchTheRules) {
    for (const uint8_t shape : {6, 0}) {
        TGameState g;
        test::CutRealGame(g, 230, 170, 1, shape, 1, true, 17);
        for (int32_t style = 1; style <= 3; ++style) {
            const char* what = shape == 0 ? "irregular" : "grid";
            ExpectTurnedMatchesRules(g, style, INT32_MAX, what);
            ExpectTurnedMatchesRules(g, style, g.params.Cur.ImageH / 2 + 1, what);
        }
    }
}

TEST(Emboss, ABoxIntoTheMarginIsEmbossedInEachOrientationAlone) {
    // One piece in the bottom-right corner of a 20 x 16 picture whose box reaches into the
    // margin: turned, that part of the box lies beyond the surface, so each orientation sees
    // other surroundings.
    TGameState g;
    g.params.Cur.ImageW = 20;
    g.params.Cur.ImageH = 16;
    g.params.Cur.TotalTileNum = 1;
    g.table.aJigs.resize(1);
    JIG_ITEM& j = g.table.aJigs[0];
    j.MaskId = 25;
    j.BoxX = 8;
    j.BoxY = 4;
    j.BoxW = 17;
    j.BoxH = 17;
    TMyBitmap& cut = g.draw.CutPic;
    ASSERT_TRUE(cut.Create24(25, 21));
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 20; ++x)
            cut.SetPixel(x, y, x >= 8 && y >= 4 ? MakeColor(128, 0, 25) : 0xFFFFFF);
    test::RecordingUi ui;
    int32_t step = 0;
    MakeRotatedCopies(g.draw, true, ui, step);
    TEmbossScratch scratch;
    EXPECT_FALSE(EmbossPieceTurned(g.draw.CutPic, g.draw.TurnedRelief, JigBoxIn(g.params.Cur, j, 0),
                                   25, EmbossParams(3), scratch));
    // Split inside the piece, so that both bands write part of it and of the margin.
    for (int32_t style = 1; style <= 3; ++style)
        ExpectTurnedMatchesRules(g, style, 10, "corner piece");
}

TEST(Emboss, ClearEmbossResetsRedAndGreen) {
    TMyBitmap cut;
    ASSERT_TRUE(cut.Create24(3, 2));
    cut.SetPixel(0, 0, MakeColor(200, 17, 25));
    cut.SetPixel(2, 1, 0xFFFFFF);
    ClearEmboss(cut);
    EXPECT_EQ(cut.GetPixel(0, 0), MakeColor(128, 0, 25));
    EXPECT_EQ(cut.GetPixel(2, 1), MakeColor(128, 0, 255));
    EXPECT_EQ(cut.GetPixel(1, 0), MakeColor(128, 0, 0));
}

// Rows are cleared four pixels at a time and the rest one by one: every width up to two
// blocks and a rest, in both pixel sizes, keeps every blue (and alpha) byte and leaves the
// padding at the end of each row alone.
TEST(Emboss, ClearEmbossEveryRowLength) {
    for (const int32_t bpp : {3, 4})
        for (int32_t width = 1; width <= 11; ++width) {
            SCOPED_TRACE(testing::Message() << "bpp " << bpp << " width " << width);
            TMyBitmap cut;
            ASSERT_TRUE(bpp == 3 ? cut.Create24(width, 3) : cut.Create32(width, 3));
            for (int32_t i = 0; i < cut.Size(); ++i)
                cut.bits()[i] = static_cast<uint8_t>(i * 37 + 11);
            std::vector<uint8_t> expected(cut.bits(), cut.bits() + cut.Size());
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(cut.stride()) +
                                      static_cast<size_t>(x * bpp);
                    expected[at + 1] = 0;
                    expected[at + 2] = 128;
                }
            ClearEmboss(cut);
            EXPECT_EQ(std::vector<uint8_t>(cut.bits(), cut.bits() + cut.Size()), expected);
        }
}

TEST(WoodMap, ClassesAndDepthsAroundAPiece) {
    TGameState g;
    test::SetUpRectGame(g, 4, 4, 20, 4); // 80 x 80, piece 5 at (20..39, 20..39)
    for (const int32_t depth : {3, 5}) {
        BuildWoodMap(g, 0, depth);
        const TWoodMap& map = g.draw.WoodMap[0];
        ASSERT_EQ(map.Width, 85);
        ASSERT_EQ(map.Height, 85);
        EXPECT_EQ(g.table.aJigs[5].WoodClass, 4);
        EXPECT_EQ(g.table.aJigs[5].WoodBit, 16);
        EXPECT_EQ(g.table.aJigs[14].WoodClass, 2); // row 3, column 2
        // Along the diagonal from the bottom-right corner the depth grows one per step.
        for (int32_t k = 0; k <= depth; ++k)
            EXPECT_EQ(DepthAt(map, 39 + k, 39 + k, 4), k) << depth << " " << k;
        EXPECT_EQ(DepthAt(map, 39 + depth + 1, 39 + depth + 1, 4), -1);
        struct Case {
            int32_t x, y, expected;
        };
        for (const Case c : {Case{20, 20, 0}, Case{42, 30, 3}, Case{30, 40, 1}, Case{20, 40, -1},
                             Case{21, 40, 1}, Case{19, 30, -1}, Case{41, 22, 2}, Case{41, 21, -1}})
            EXPECT_EQ(DepthAt(map, c.x, c.y, 4), c.expected) << depth << " " << c.x << "," << c.y;
        // The neighbours' classes share the pixels around the outline.
        EXPECT_EQ(DepthAt(map, 42, 30, 5), 0);
        g.draw.WoodMap[0].Release();
    }
}

TEST(WoodMap, ClearedDepthsKeepAbsentClassesAbsent) {
    TWoodMap map;
    map.Create(2, 1);
    EXPECT_EQ(WoodMaskOf(map.Word(0, 0)), 0u);
    EXPECT_EQ(WoodDepthsOf(map.Word(0, 0)), 0u);
    // Class 2 with its own pixel, class 9 (the frame) with its shadow at depth 3.
    map.SetWord(0, 0, (WOOD_EMPTY & ~(7u << 6) & ~(7u << 27)) | 3u << 27);
    EXPECT_EQ(WoodMaskOf(map.Word(0, 0)), (1u << 2) | (1u << 9));
    EXPECT_EQ(WoodDepthsOf(map.Word(0, 0)), 3u << 27);
    // Unshading clears depths of the classes present: no other class may appear.
    map.SetWord(0, 0, WithWoodDepths(map.Word(0, 0), 0));
    EXPECT_EQ(WoodMaskOf(map.Word(0, 0)), (1u << 2) | (1u << 9));
    EXPECT_EQ(WoodDepthsOf(map.Word(0, 0)), 0u);
    EXPECT_EQ(WoodMaskOf(map.Word(1, 0)), 0u);
}

// A map keeps two-byte numbers of its words; one that needs more words than they can number
// goes over to the words themselves, losing none, whether a word is set alone or a row is
// entered.
TEST(WoodMap, MoreWordsThanThePaletteHoldsAreKept) {
    const auto wordOf = [](int32_t x, int32_t y) {
        return static_cast<uint32_t>(x * 7919 + y * 104729) & WOOD_EMPTY;
    };
    for (const bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "rows" : "single words");
        TWoodMap map;
        map.Create(300, 300);
        EXPECT_EQ(map.CellBytes(), 2);
        EXPECT_EQ(map.Word(299, 299), WOOD_EMPTY);
        std::vector<uint8_t> reach(300);
        for (int32_t y = 0; y < 300; ++y) {
            if (!rows) {
                for (int32_t x = 0; x < 300; ++x)
                    map.SetWord(x, y, wordOf(x, y));
                continue;
            }
            // Two fields a row, from the row's and the column's number.
            for (int32_t x = 0; x < 300; ++x)
                reach[static_cast<size_t>(x)] = static_cast<uint8_t>(x % 7);
            map.EnterRow(0, y, reach.data(), 300, y % 9, 255);
            for (int32_t x = 0; x < 300; ++x)
                reach[static_cast<size_t>(x)] = static_cast<uint8_t>(x / 7 % 7);
            map.EnterRow(0, y, reach.data(), 300, 9, 255);
        }
        EXPECT_EQ(map.CellBytes(), rows ? 2 : 4);
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                uint32_t want = wordOf(x, y);
                if (rows) {
                    want = WOOD_EMPTY & ~(7u << (3 * (y % 9))) & ~(7u << 27);
                    want |= static_cast<uint32_t>(x % 7) << (3 * (y % 9));
                    want |= static_cast<uint32_t>(x / 7 % 7) << 27;
                }
                ASSERT_EQ(map.Word(x, y), want) << x << "," << y;
            }
        if (!rows) continue;
        // A palette nearly full, then rows whose words it cannot all number: the map goes over
        // to words in the middle of a row.
        const auto early = [](int32_t x, int32_t y) { return y * 300 + x < 65000; };
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 300; ++x)
                if (early(x, y)) map.SetWord(x, y, wordOf(x, y) & ~(7u << 27));
        EXPECT_EQ(map.CellBytes(), 2);
        for (int32_t y = 0; y < 300; ++y) {
            for (int32_t x = 0; x < 300; ++x)
                reach[static_cast<size_t>(x)] = x % 3 == 0 ? 255 : static_cast<uint8_t>(y % 7);
            map.EnterRow(0, y, reach.data(), 300, 9, 255);
        }
        EXPECT_EQ(map.CellBytes(), 4);
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                uint32_t want = early(x, y) ? wordOf(x, y) & ~(7u << 27)
                                            : (WOOD_EMPTY & ~(7u << (3 * (y % 9)))) |
                                                  static_cast<uint32_t>(x % 7) << (3 * (y % 9));
                if (x % 3 != 0)
                    want = (want & ~(7u << 27)) | static_cast<uint32_t>(y % 7) << 27;
                else if (!early(x, y))
                    want = (want & ~(7u << 27)) | static_cast<uint32_t>(x / 7 % 7) << 27;
                ASSERT_EQ(map.Word(x, y), want) << x << "," << y;
            }
    }
}

TEST(WoodMap, BorderPiecesKeepTheirWholeShadowInTheMargin) {
    TGameState g;
    test::SetUpRectGame(g, 3, 2, 20, 4); // 60 x 40; piece 5 at the bottom-right corner
    BuildWoodMap(g, 0, 5);
    const int32_t c = g.table.aJigs[5].WoodClass;
    for (int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(DepthAt(g.draw.WoodMap[0], 59 + k, 39 + k, c), k);
        EXPECT_EQ(DepthAt(g.draw.WoodMap[0], 59 + k, 30, c), k); // right side
        EXPECT_EQ(DepthAt(g.draw.WoodMap[0], 50, 39 + k, c), k); // bottom side
    }
}

TEST(WoodMap, MatchesTheRulesAndTheTurnedPiecesInEveryOrientation) {
    for (const uint8_t shape : {5, 0}) {
        SCOPED_TRACE(testing::Message() << "shape " << int{shape});
        TGameState g;
        test::CutRealGame(g, 210, 160, 1, shape, 1, true, 4242);
        const int32_t depth = 5;
        const TWoodMap& map0 = g.draw.WoodMap[0];
        for (int32_t r = 0; r < 4; ++r) {
            BuildWoodMap(g, r, depth);
            const TWoodMap& map = g.draw.WoodMap[static_cast<size_t>(r)];
            const TWoodRef ref = ReferenceWood(g, r, depth);
            ASSERT_EQ(map.Width, ref.w);
            ASSERT_EQ(map.Height, ref.h);
            for (int32_t y = 0; y < ref.h; ++y)
                for (int32_t x = 0; x < ref.w; ++x) {
                    const size_t at = static_cast<size_t>(y) * ref.w + x;
                    const uint32_t word = map.Word(x, y);
                    ASSERT_EQ(WoodMaskOf(word), ref.mask[at]) << r << ": " << x << "," << y;
                    ASSERT_EQ(WoodDepthsOf(word), ref.depths[at]) << r << ": " << x << "," << y;
                }
            // The pieces themselves (depth 0) are map 0's pieces turned r times; the shadows
            // still fall to the bottom right, so they are not turned along.
            int32_t w = map0.Width, h = map0.Height;
            for (int32_t y = 0; y < map0.Height - CUT_MARGIN; ++y)
                for (int32_t x = 0; x < map0.Width - CUT_MARGIN; ++x) {
                    int32_t tx = x, ty = y, tw = w, th = h;
                    for (int32_t k = 0; k < r; ++k) { // one turn keeping the margin
                        const int32_t nx = th - CUT_MARGIN - 1 - ty, ny = tx;
                        tx = nx, ty = ny;
                        std::swap(tw, th);
                    }
                    const uint32_t p0 = map0.Word(x, y);
                    const uint32_t pr = map.Word(tx, ty);
                    for (int32_t c = 0; c < WOOD_CLASSES; ++c) {
                        const bool body0 =
                            (WoodMaskOf(p0) >> c & 1) && WoodDepthOf(WoodDepthsOf(p0), c) == 0;
                        const bool bodyR =
                            (WoodMaskOf(pr) >> c & 1) && WoodDepthOf(WoodDepthsOf(pr), c) == 0;
                        ASSERT_EQ(body0, bodyR) << r << ": " << x << "," << y << " class " << c;
                    }
                }
        }
    }
}

TEST(RotatedCopies, TurnedBoxesHoldTheTurnedPieces) {
    TGameState g;
    test::CutRealGame(g, 150, 110, 0, 4, 0, true, 9);
    for (int32_t r = 1; r < 4; ++r) {
        const TMyBitmap cutR = test::TurnedCut(g.draw, r);
        ASSERT_EQ(cutR.Width(), (r & 1) ? 115 : 155);
        for (int32_t i = 0; i < g.PieceCount(); ++i) {
            const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
            const TJigBox b0 = JigBoxIn(g.params.Cur, j, 0), br = JigBoxIn(g.params.Cur, j, r);
            int64_t count0 = 0, countR = 0;
            for (int32_t y = b0.y; y < b0.y + b0.h; ++y)
                for (int32_t x = b0.x; x < b0.x + b0.w; ++x)
                    count0 += Blue(g.draw.CutPic, x, y) == j.MaskId;
            for (int32_t y = br.y; y < br.y + br.h; ++y)
                for (int32_t x = br.x; x < br.x + br.w; ++x)
                    countR += Blue(cutR, x, y) == j.MaskId;
            ASSERT_EQ(count0, countR) << "piece " << i << " orientation " << r;
            // JigBoxIn is what UpdateJigGeometry gives a piece turned r times.
            JIG_ITEM& turned = g.table.aJigs[static_cast<size_t>(i)];
            turned.Rot = static_cast<uint8_t>(r);
            g.UpdateJigGeometry(i);
            EXPECT_EQ(turned.SrcX, br.x);
            EXPECT_EQ(turned.SrcY, br.y);
            EXPECT_EQ(turned.RotW, br.w);
            EXPECT_EQ(turned.RotH, br.h);
            turned.Rot = 0;
            g.UpdateJigGeometry(i);
        }
    }
    // The picture turns along: its top-left pixel ends at the top right.
    EXPECT_EQ(g.draw.PictureIn(1).GetPixel(109, 0), test::PatternColor(0, 0));
    EXPECT_EQ(g.draw.PictureIn(2).GetPixel(149, 109), test::PatternColor(0, 0));
}

// A turned orientation holds what turning the whole cut picture would: its keys read in place,
// the offsets the cut picture had when the copies were made, black in the margin.
TEST(RotatedCopies, TurnedOrientationsHoldTheTurnedCutPicture) {
    TGameState g;
    test::CutRealGame(g, 97, 71, 6, 0, 1, false, 5);
    for (int32_t y = 0; y < 71; ++y)
        for (int32_t x = 0; x < 97; ++x)
            g.draw.CutPic.PixelPtr(x, y)[2] = static_cast<uint8_t>(x * 3 + y * 7 + 1);
    test::RecordingUi ui;
    int32_t step = 0;
    MakeRotatedCopies(g.draw, true, ui, step);
    TMyBitmap turned;
    turned.CopyFromBitmap(g.draw.CutPic);
    for (int32_t r = 1; r < 4; ++r) {
        TMyBitmap next;
        RotateCWMargin(next, turned, CUT_MARGIN);
        turned = std::move(next);
        const TMyBitmap got = test::TurnedCut(g.draw, r);
        ASSERT_EQ(got.Width(), turned.Width());
        ASSERT_EQ(got.Height(), turned.Height());
        for (int32_t y = 0; y < got.Height(); ++y)
            ASSERT_EQ(0, std::memcmp(got.RowPtr(y), turned.RowPtr(y),
                                     static_cast<size_t>(got.Width()) * 3))
                << "orientation " << r << " row " << y;
        const TCutView view = g.draw.CutIn(r);
        EXPECT_EQ(view.KeyAt(view.Width() - 1, 0), 0); // the margin
        EXPECT_EQ(view.KeyAt(-1, 0), 0);
    }
    // Clearing reaches every orientation.
    ClearEmboss(g.draw);
    for (int32_t r = 0; r < 4; ++r)
        EXPECT_EQ(test::TurnedCut(g.draw, r).PixelPtr(3, 4)[2], 128) << r;
}

TEST(RotatedCopies, ProgressAndRelease) {
    TGameState g;
    test::RecordingUi ui;
    g.params.Cur.Rotate = 1;
    ASSERT_TRUE(g.draw.Picture.Create24(6, 4));
    ASSERT_TRUE(g.draw.CutPic.Create24(11, 9));
    int32_t step = 3;
    MakeRotatedCopies(g.draw, g.params.Cur.Rotate != 0, ui, step);
    EXPECT_EQ(step, 9);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"step:4", "step:5", "step:6", "step:7", "step:8",
                                                   "step:9"}));
    EXPECT_EQ(g.draw.PictureIn(3).Width(), 4);
    EXPECT_EQ(g.draw.ReliefIn(3).Width(), 9);
    g.params.Cur.Rotate = 0;
    MakeRotatedCopies(g.draw, g.params.Cur.Rotate != 0, ui, step);
    EXPECT_EQ(step, 9);
    for (size_t r = 1; r < 4; ++r) {
        EXPECT_TRUE(g.draw.PictureIn(static_cast<int32_t>(r)).Empty());
        EXPECT_EQ(g.draw.ReliefIn(static_cast<int32_t>(r)).Width(), 0);
    }
    EXPECT_EQ(g.draw.Picture.Width(), 6);
}

TEST(ApplyEffects, BuildsWhatTheOptionsAskForAndAdvancesPerOrientation) {
    struct Case {
        uint8_t emboss, wood, rotate;
        int32_t depth, steps;
        bool maps, offsets;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, false, false},
        {1, 0, 0, 0, 1, false, true},
        {0, 1, 0, 3, 1, true, false},
        {3, 2, 1, 5, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int{c.emboss} << " " << int{c.wood} << " " << int{c.rotate});
        TGameState g;
        test::CutRealGame(g, 120, 90, 2, 6, 0, c.rotate != 0, 3);
        g.draw.WoodMap[2].Create(5, 5); // a leftover of an earlier game
        test::RecordingUi ui;
        int32_t step = 7;
        ApplyEffects(g, {c.emboss, c.wood, DEFAULT_WOOD_COLOR}, ui, step);
        EXPECT_EQ(step, 7 + c.steps);
        EXPECT_EQ(ui.events.size(), static_cast<size_t>(c.steps));
        EXPECT_EQ(g.draw.WoodDepth, c.depth);
        EXPECT_EQ(static_cast<int32_t>(g.draw.aOrder.size()), g.PieceCount());
        const int32_t orientations = c.rotate ? 4 : 1;
        for (int32_t r = 0; r < 4; ++r) {
            const bool built = r < orientations;
            EXPECT_EQ(!g.draw.WoodMap[static_cast<size_t>(r)].Empty(), c.maps && built) << r;
            if (r >= orientations) continue;
            const TMyBitmap cut = test::TurnedCut(g.draw, r);
            bool offsets = false;
            for (int32_t y = 0; y < cut.Height() && !offsets; ++y)
                for (int32_t x = 0; x < cut.Width() && !offsets; ++x)
                    offsets = Red(cut, x, y) != 128 && Blue(cut, x, y) != 0;
            EXPECT_EQ(offsets, c.offsets) << r;
        }
    }
}

TEST(ApplyEffects, OrientationsBuiltSideBySideMatchOneAtATime) {
    for (const uint8_t shape : {0, 6}) {
        SCOPED_TRACE(testing::Message() << "shape " << int{shape});
        TGameState side, single;
        test::CutRealGame(side, 190, 140, 1, shape, 1, true, 31);
        test::CutRealGame(single, 190, 140, 1, shape, 1, true, 31);
        // A few joined neighbours, so the unshading runs in every orientation too.
        for (TGameState* g : {&side, &single})
            for (const int16_t j : g->table.aJigs[5].Near)
                if (j >= 0 && j < g->PieceCount()) g->table.aJigs[static_cast<size_t>(j)].Group = 5;
        const TEffectOptions options{EMBOSS_FAT_CARD, WOOD_SHADOWS, DEFAULT_WOOD_COLOR};
        test::RecordingUi ui;
        int32_t step = 0;
        ApplyEffects(side, options, ui, step);
        EXPECT_EQ(ui.events, (std::vector<std::string>{"step:1", "step:2", "step:3", "step:4"}));
        for (int32_t r = 0; r < 4; ++r)
            BuildEffects(single, options, r);
        for (int32_t r = 0; r < 4; ++r) {
            const TMyBitmap a = test::TurnedCut(side.draw, r);
            const TMyBitmap b = test::TurnedCut(single.draw, r);
            ASSERT_EQ(0, std::memcmp(a.bits(), b.bits(), static_cast<size_t>(a.Size()))) << r;
            const TWoodMap& ma = side.draw.WoodMap[static_cast<size_t>(r)];
            const TWoodMap& mb = single.draw.WoodMap[static_cast<size_t>(r)];
            ASSERT_EQ(ma.Height, mb.Height);
            ASSERT_EQ(ma.Width, mb.Width);
            size_t differ = 0;
            for (size_t k = 0; k < ma.CellCount(); ++k)
                differ += ma.WordAtCell(k) != mb.WordAtCell(k);
            EXPECT_EQ(differ, 0u) << r;
        }
    }
}

TEST(ApplyEffects, ChangingOnlyTheWoodStyleKeepsTheOffsets) {
    TGameState g;
    test::CutRealGame(g, 120, 90, 2, 6, 1, false, 8);
    test::RecordingUi ui;
    int32_t step = 0;
    ApplyEffects(g, {3, 2, DEFAULT_WOOD_COLOR}, ui, step);
    TMyBitmap before;
    before.CopyFromBitmap(g.draw.CutPic);
    ApplyEffects(g, {3, 1, DEFAULT_WOOD_COLOR}, ui, step);
    EXPECT_EQ(0,
              std::memcmp(before.bits(), g.draw.CutPic.bits(), static_cast<size_t>(before.Size())));
    EXPECT_EQ(g.draw.WoodDepth, 3);
    EXPECT_EQ(g.table.aJigs[static_cast<size_t>(g.PieceCount() - 1)].WoodClass, FRAME_WOOD_CLASS);
}

TEST(PreviewEffects, SamplePieceWithReliefAndShadow) {
    TMyBitmap mask, picture, dst;
    ASSERT_TRUE(mask.Create24(40, 40));
    FillBox(mask, 0, 0, 40, 40, 0xFFFFFF);
    FillBox(mask, 10, 10, 20, 20, 0); // the sample piece
    ASSERT_TRUE(picture.Create24(40, 40));
    FillBox(picture, 0, 0, 40, 40, MakeColor(100, 100, 100));
    ASSERT_TRUE(dst.Create24(40, 40));

    PreviewEffects(dst, mask, picture, DEFAULT_WOOD_COLOR, WOOD_SHADOWS, EMBOSS_FAT_CARD);
    EXPECT_EQ(dst.GetPixel(10, 10), MakeColor(179, 179, 179)); // 100 + 79
    EXPECT_EQ(dst.GetPixel(29, 29), MakeColor(21, 21, 21));
    EXPECT_EQ(dst.GetPixel(20, 20), MakeColor(100, 100, 100));
    EXPECT_EQ(dst.GetPixel(5, 5), PREVIEW_BACKGROUND);
    // Shadow factors 128, 156, 184, 212, 240 out of 256 over the grey 0x98 = 152.
    const int32_t shades[] = {76, 92, 109, 125, 142};
    for (int32_t k = 1; k <= 5; ++k)
        EXPECT_EQ(dst.GetPixel(29 + k, 29 + k) & 255, shades[k - 1]) << k;
    EXPECT_EQ(dst.GetPixel(35, 35), PREVIEW_BACKGROUND);

    PreviewEffects(dst, mask, picture, DEFAULT_WOOD_COLOR, WOOD_WOOD, EMBOSS_NONE, 0x102030);
    EXPECT_EQ(dst.GetPixel(10, 10), MakeColor(100, 100, 100)); // no relief
    EXPECT_EQ(dst.GetPixel(30, 30), DEFAULT_WOOD_COLOR);
    EXPECT_EQ(dst.GetPixel(32, 32), MakeColor(0x7A - 20, 0x68 - 20, 0x49 - 20));
    EXPECT_EQ(dst.GetPixel(33, 33), 0x102030);
}
