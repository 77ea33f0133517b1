// The metafile renderer, the figure transforms and the figure library reader, robustness
// included.
#include "cut/levels.h"
#include "figures/figure_fixtures.h"
#include "figures/figures.h"
#include "metafile/emf_render.h"
#include "metafile/emf_write.h"
#include "raster/image_io.h"
#include "support/recording_ui.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

using namespace quorl;

namespace {

constexpr TColor kBlack = 0;

// A drawing with a solid brush and no pen, as the library's figures are made.
TEmfWriter SolidWriter(int32_t w, int32_t h) {
    TEmfWriter e(w, h);
    e.CreateBrush(1, 0, kBlack);
    e.SelectObject(1);
    e.CreatePen(2, EMF_PS_NULL, 0, kBlack);
    e.SelectObject(2);
    return e;
}

std::vector<uint8_t> Square(int32_t size, uint32_t type = EMR_POLYGON16) {
    TEmfWriter e = SolidWriter(size, size);
    const std::vector<TEmfPoint> pts{{0, 0}, {size - 1, 0}, {size - 1, size - 1}, {0, size - 1}};
    e.Poly(type, pts);
    return e.Finish();
}

TEmfMask Play(std::span<const uint8_t> emf, int32_t w, int32_t h) {
    TEmfMask m;
    EXPECT_TRUE(PlayEmf(emf, w, h, m));
    return m;
}

// A circle of radius r about (c, c) as a path of four Bézier segments.
std::vector<uint8_t> Circle(int32_t size, int32_t c, int32_t r) {
    TEmfWriter e = SolidWriter(size, size);
    const int32_t k = static_cast<int32_t>(std::lround(r * 0.5522847498));
    e.BeginPath();
    e.MoveTo({c + r, c});
    const std::vector<TEmfPoint> ctrl{
        {c + r, c + k}, {c + k, c + r}, {c, c + r}, {c - k, c + r}, {c - r, c + k}, {c - r, c},
        {c - r, c - k}, {c - k, c - r}, {c, c - r}, {c + k, c - r}, {c + r, c - k}, {c + r, c}};
    e.Poly(EMR_POLYBEZIERTO16, ctrl);
    e.CloseFigure();
    e.EndPath();
    e.FillPath();
    return e.Finish();
}

// Pixels where b differs from a mirrored left to right (or top to bottom).
int32_t Mismatches(const TEmfMask& a, const TEmfMask& b, bool leftRight) {
    int32_t n = 0;
    for (int32_t y = 0; y < a.h; ++y)
        for (int32_t x = 0; x < a.w; ++x)
            n += a.At(x, y) != (leftRight ? b.At(a.w - 1 - x, y) : b.At(x, a.h - 1 - y));
    return n;
}

// A library file: signature, count, table, then the drawings.
struct TEntry {
    std::vector<uint8_t> drawing;
    int32_t w = 0, h = 0;
    uint8_t flipV = 0, flipH = 0;
};
std::vector<uint8_t> LibraryFile(const std::vector<TEntry>& entries) {
    std::vector<uint8_t> b(FIGURE_TABLE + entries.size() * FIG_REC_SIZE, 0);
    std::copy(FIGURE_SIGNATURE, FIGURE_SIGNATURE + FIGURE_SIGNATURE_SIZE, b.begin());
    WriteU32(b, 8, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = FIGURE_TABLE + i * FIG_REC_SIZE;
        WriteU32(b, at, static_cast<uint32_t>(b.size()));
        WriteU32(b, at + 4, static_cast<uint32_t>(entries[i].drawing.size()));
        WriteI32(b, at + 8, entries[i].w);
        WriteI32(b, at + 12, entries[i].h);
        b[at + 32] = entries[i].flipV;
        b[at + 33] = entries[i].flipH;
        b.insert(b.end(), entries[i].drawing.begin(), entries[i].drawing.end());
    }
    return b;
}

std::vector<TEntry> ThreeFigures() {
    return {{Square(20), 20, 20, 0, 1},
            {Circle(41, 20, 18), 41, 41, 1, 1},
            {Square(30, EMR_POLYGON), 30, 30, 1, 0}};
}

// The first point of every point record, in order.
std::vector<TEmfPoint> FirstPoints(std::span<const uint8_t> emf) {
    std::vector<TEmfPoint> out;
    WalkEmf(emf, [&](const TEmfRecord& r) {
        TEmfPoints list;
        if (EmfPointList(emf, r, list) && list.count > 0) {
            if (list.small)
                out.push_back({ReadI16(emf, list.first), ReadI16(emf, list.first + 2)});
            else
                out.push_back({ReadI32(emf, list.first), ReadI32(emf, list.first + 4)});
        } else if (r.type == EMR_MOVETOEX || r.type == EMR_LINETO) {
            out.push_back({ReadI32(emf, r.at + 8), ReadI32(emf, r.at + 12)});
        }
        return true;
    });
    return out;
}

} // namespace

// Point (x, y) stands for the middle of its pixel; a pixel is covered when its centre is
// inside. A square from (0, 0) to (s - 1, s - 1) thus covers (s - 1)^2 pixels at scale 1.
TEST(EmfPlayback, CoversPixelsWhoseCentresLieInsideAndScalesTheFrame) {
    const std::vector<uint8_t> sq = Square(10);
    const TEmfMask m = Play(sq, 10, 10);
    EXPECT_EQ(m.Count(), 81);
    EXPECT_TRUE(m.At(0, 0));
    EXPECT_TRUE(m.At(8, 8));
    EXPECT_FALSE(m.At(9, 9));
    EXPECT_EQ(Play(sq, 20, 20).Count(), 18 * 18);
    EXPECT_EQ(Play(sq, 20, 10).Count(), 18 * 9);
    // 32-bit points draw the same.
    EXPECT_EQ(Play(Square(10, EMR_POLYGON), 10, 10).cover, m.cover);

    // Only the window is computed, in rectangle coordinates.
    TEmfMask part;
    ASSERT_TRUE(PlayEmf(sq, 20, 20, {5, 6, 30, 9}, part));
    EXPECT_EQ(part.x0, 5);
    EXPECT_EQ(part.y0, 6);
    EXPECT_EQ(part.w, 15);
    EXPECT_EQ(part.h, 4);
    EXPECT_EQ(part.Count(), 14 * 4);

    // The same bytes give the same pixels.
    const std::vector<uint8_t> c = Circle(41, 20, 18);
    EXPECT_EQ(Play(c, 37, 29).cover, Play(c, 37, 29).cover);
}

TEST(EmfPlayback, BezierPathsFillRoundAndSymmetric) {
    const TEmfMask m = Play(Circle(41, 20, 18), 41, 41);
    EXPECT_NEAR(static_cast<double>(m.Count()), 3.14159 * 18 * 18, 0.03 * 3.14159 * 18 * 18);
    // Symmetric but for the pixel centres an outline passes exactly through: those count for
    // the shape on its left and upper sides only.
    EXPECT_LE(Mismatches(m, m, true), 2);
    EXPECT_LE(Mismatches(m, m, false), 2);
}

TEST(EmfPlayback, FillRulesOfAPath) {
    // Two overlapping squares in one path, both clockwise.
    auto twoSquares = [](uint32_t mode) {
        TEmfWriter e = SolidWriter(30, 30);
        e.SetPolyFillMode(mode);
        e.BeginPath();
        for (const int32_t o : {0, 10}) {
            e.MoveTo({o, o});
            e.LineTo({o + 20, o});
            e.LineTo({o + 20, o + 20});
            e.LineTo({o, o + 20});
            e.CloseFigure();
        }
        e.EndPath();
        e.FillPath();
        return e.Finish();
    };
    const TEmfMask winding = Play(twoSquares(EMF_WINDING), 30, 30);
    const TEmfMask alternate = Play(twoSquares(EMF_ALTERNATE), 30, 30);
    EXPECT_EQ(winding.Count(), 2 * 400 - 100);
    EXPECT_EQ(alternate.Count(), 2 * 400 - 2 * 100);
    EXPECT_TRUE(winding.At(15, 15));
    EXPECT_FALSE(alternate.At(15, 15));
    // A path is drawn only once it is finished.
    TEmfWriter open = SolidWriter(30, 30);
    open.BeginPath();
    open.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{0, 0}, {20, 0}, {20, 20}});
    open.FillPath();
    EXPECT_EQ(Play(open.Finish(), 30, 30).Count(), 0);
}

TEST(EmfPlayback, PensAndBrushes) {
    // The device's default pen: a one-pixel line from pixel to pixel.
    TEmfWriter line(20, 20);
    line.Poly(EMR_POLYLINE16, std::vector<TEmfPoint>{{2, 3}, {17, 3}});
    TEmfMask m = Play(line.Finish(), 20, 20);
    EXPECT_EQ(m.Count(), 16);
    EXPECT_TRUE(m.At(2, 3) && m.At(17, 3));

    // Move-to and line-to; a null pen draws no line.
    TEmfWriter moved(20, 20);
    moved.MoveTo({1, 1});
    moved.LineTo({1, 10});
    moved.CreatePen(1, EMF_PS_NULL, 0, kBlack);
    moved.SelectObject(1);
    moved.LineTo({10, 10});
    EXPECT_EQ(Play(moved.Finish(), 20, 20).Count(), 10);

    // A wide geometric pen strokes a band about its width.
    TEmfWriter wide(40, 40);
    wide.ExtCreatePen(1, 0x00010000, 6, kBlack);
    wide.SelectObject(1);
    wide.Poly(EMR_POLYLINE, std::vector<TEmfPoint>{{10, 20}, {30, 20}});
    m = Play(wide.Finish(), 40, 40);
    EXPECT_TRUE(m.At(20, 18) && m.At(20, 22) && !m.At(20, 25));
    EXPECT_NEAR(static_cast<double>(m.Count()), 20 * 6 + 3.14159 * 9, 20);

    // Outline only: the stock null brush.
    TEmfWriter outline(20, 20);
    outline.SelectObject(EMF_STOCK | EMF_NULL_BRUSH);
    outline.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{2, 2}, {12, 2}, {12, 12}, {2, 12}});
    m = Play(outline.Finish(), 20, 20);
    EXPECT_EQ(m.Count(), 40);
    EXPECT_FALSE(m.At(7, 7));
}

// What the renderer does with records it does not draw, with broken ones, and with drawings it
// cannot play.
TEST(EmfPlayback, SkipsWhatItCannotDrawAndStopsAtABrokenRecord) {
    const std::vector<TEmfPoint> tri{{0, 0}, {19, 0}, {0, 19}};
    TEmfWriter e = SolidWriter(20, 20);
    const uint8_t junk[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    e.Raw(0x4321, junk);           // unknown: skipped
    e.SetPixel({15, 15}, kBlack);  // not drawn
    e.FloodFill({15, 15}, kBlack); // not drawn
    const uint8_t lying[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0};
    e.Raw(EMR_POLYGON16, lying); // 200 points in a 32-byte record: skipped
    e.Poly(EMR_POLYGON16, tri);
    std::vector<uint8_t> d = e.Finish();
    const int64_t triangle = Play(d, 20, 20).Count();
    EXPECT_GT(triangle, 150);

    // A record whose length runs past the drawing ends the playback there.
    TEmfWriter cut = SolidWriter(20, 20);
    cut.Poly(EMR_POLYGON16, tri);
    cut.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{19, 19}, {19, 5}, {5, 19}});
    std::vector<uint8_t> broken = cut.Finish();
    const size_t last = broken.size() - 20 - 40; // the second polygon (40 bytes), then EOF
    WriteU32(broken, last + 4, 4000);
    EXPECT_EQ(Play(broken, 20, 20).Count(), triangle);
    WriteU32(broken, last + 4, 6); // below the record header
    EXPECT_EQ(Play(broken, 20, 20).Count(), triangle);

    // Beyond a work limit a drawing built to stall the cutter is no longer played: a zigzag
    // of 70000 lines over the left half, then one across the right half.
    TEmfWriter zigzag(100, 100);
    std::vector<TEmfPoint> pts;
    for (int32_t i = 0; i < 70000; ++i)
        pts.push_back({i % 2 == 0 ? 0 : 40, (i / 2) % 100});
    pts.push_back({90, 50});
    zigzag.Poly(EMR_POLYLINE, pts);
    const TEmfMask stalled = Play(zigzag.Finish(), 100, 100);
    EXPECT_TRUE(stalled.At(20, 50));
    EXPECT_FALSE(stalled.At(80, 50));

    // No header, a wrong signature, an empty frame.
    TEmfMask m;
    EXPECT_FALSE(PlayEmf(std::vector<uint8_t>(40, 0), 20, 20, m));
    std::vector<uint8_t> unsigned_ = d;
    WriteU32(unsigned_, EMF_HDR_SIGNATURE, 0);
    EXPECT_FALSE(PlayEmf(unsigned_, 20, 20, m));
    std::vector<uint8_t> flat = d;
    WriteI32(flat, EMF_HDR_FRAME + 8, -5);
    WriteI32(flat, EMF_HDR_MILLIMETERS, 0); // no device either: the bounds count
    EXPECT_TRUE(PlayEmf(flat, 20, 20, m));
    WriteI32(flat, EMF_HDR_BOUNDS + 8, -5);
    EXPECT_FALSE(PlayEmf(flat, 20, 20, m));
    EXPECT_EQ(m.Count(), 0);
}

TEST(FigureTransforms, RecolorSetsEveryColourField) {
    TEmfWriter e(10, 10);
    e.SetPixel({1, 1}, 0x010203);
    e.SetColor(EMR_SETTEXTCOLOR, 0x040506);
    e.SetColor(EMR_SETBKCOLOR, 0x070809);
    e.CreatePen(1, 0, 1, 0x0A0B0C);
    e.CreateBrush(2, 0, 0x0D0E0F);
    e.FloodFill({2, 2}, 0x101112);
    e.ExtCreatePen(3, 0, 1, 0x131415);
    e.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{1, 1}, {8, 1}, {8, 8}});
    std::vector<uint8_t> d = e.Finish();
    const std::vector<uint8_t> before = d;
    Recolor(d, 0x7D0080);
    const std::pair<uint32_t, size_t> fields[] = {
        {EMR_SETPIXELV, 16},   {EMR_SETTEXTCOLOR, 8},         {EMR_SETBKCOLOR, 8},
        {EMR_CREATEPEN, 24},   {EMR_CREATEBRUSHINDIRECT, 16}, {EMR_EXTFLOODFILL, 16},
        {EMR_EXTCREATEPEN, 40}};
    int32_t changed = 0;
    WalkEmf(d, [&](const TEmfRecord& r) {
        for (const auto& [type, at] : fields)
            if (r.type == type) {
                EXPECT_EQ(ReadI32(d, r.at + at), 0x7D0080) << type;
                ++changed;
            }
        return true;
    });
    EXPECT_EQ(changed, 7);
    EXPECT_EQ(FirstPoints(d), FirstPoints(before));
}

TEST(FigureTransforms, MirrorFlipsThePointsWithinTheDrawing) {
    TEmfWriter e(100, 50);
    e.MoveTo({10, 5});
    e.LineTo({20, 6});
    e.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{30, 7}, {40, 8}, {35, 20}});
    e.Poly(EMR_POLYBEZIER, std::vector<TEmfPoint>{{0, 0}, {1, 1}, {2, 2}, {99, 49}});
    std::vector<uint8_t> d = e.Finish();
    const std::vector<uint8_t> original = d;
    ASSERT_TRUE(Mirror(d, true, false));
    EXPECT_EQ(FirstPoints(d), (std::vector<TEmfPoint>{{89, 5}, {79, 6}, {69, 7}, {99, 0}}));
    ASSERT_TRUE(Mirror(d, false, true));
    EXPECT_EQ(FirstPoints(d), (std::vector<TEmfPoint>{{89, 44}, {79, 43}, {69, 42}, {99, 49}}));
    ASSERT_TRUE(Mirror(d, true, true));
    EXPECT_EQ(d, original);
    // The played figure mirrors pixel for pixel.
    const std::vector<uint8_t> c = Circle(41, 14, 12);
    std::vector<uint8_t> m = c;
    ASSERT_TRUE(Mirror(m, true, false));
    EXPECT_LE(Mismatches(Play(c, 41, 41), Play(m, 41, 41), true), 2);
    std::vector<uint8_t> nothing(16, 0);
    EXPECT_FALSE(Mirror(nothing, true, true));
}

TEST(FigureTransforms, TurnEnlargesTheBoundsAndTurnsAboutTheMiddle) {
    auto drawing = [] {
        TEmfWriter e = SolidWriter(100, 50);
        e.MoveTo({99, 0});
        e.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{0, 0}, {99, 0}, {99, 49}, {0, 49}});
        return e.Finish();
    };
    std::vector<uint8_t> d = drawing();
    ASSERT_TRUE(Turn(d, 0));
    EXPECT_EQ(d, drawing());

    ASSERT_TRUE(Turn(d, 90));
    TEmfHeader h;
    ASSERT_TRUE(ReadEmfHeader(d, h));
    EXPECT_EQ(h.bounds, (TPlainRect{0, 0, 49, 99}));
    EXPECT_EQ(h.frame, (TPlainRect{0, 0, 49, 99}));
    EXPECT_EQ(FirstPoints(d)[0], (TEmfPoint{49, 99}));
    // A quarter turn of the full box covers the turned box.
    EXPECT_EQ(Play(d, 50, 100).Count(), 49 * 99);

    int32_t w = 0, hh = 0;
    TurnedSize(100, 50, 29, w, hh);
    std::vector<uint8_t> t = drawing();
    ASSERT_TRUE(Turn(t, 29));
    ASSERT_TRUE(ReadEmfHeader(t, h));
    EXPECT_EQ(h.bounds.right + 1, w);
    EXPECT_EQ(h.bounds.bottom + 1, hh);
    EXPECT_GT(w, 100);
    EXPECT_GT(hh, 50);
    // Turning keeps the area.
    EXPECT_NEAR(static_cast<double>(Play(t, w, hh).Count()), 99.0 * 49, 99.0 * 49 * 0.03);
    std::vector<uint8_t> nothing(16, 0);
    EXPECT_FALSE(Turn(nothing, 10));
}

TEST(FigureLibraryFile, ReadsTheTableAndTheDrawings) {
    const std::vector<TEntry> entries = ThreeFigures();
    const TResultOf<TFigureLoaded, TFigureLoad> r = ParseFigureLibrary(LibraryFile(entries));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->skipped, 0);
    const TFigureLibrary& lib = r->library;
    ASSERT_EQ(lib.Count(), 3);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(lib.figures[i].rec.FigW, entries[i].w);
        EXPECT_EQ(lib.figures[i].rec.FigH, entries[i].h);
        EXPECT_EQ(lib.figures[i].rec.FlipV, entries[i].flipV);
        EXPECT_EQ(lib.figures[i].rec.FlipH, entries[i].flipH);
        EXPECT_EQ(lib.figures[i].drawing, entries[i].drawing);
    }
}

// A damaged library never reaches the cutter: a file that is not a library at all (wrong
// signature, a table running past its end, no usable entry) is refused as a whole; an entry
// whose drawing cannot be used is left out and the others are kept.
TEST(FigureLibraryFile, DamagedFilesAreRefusedOrTheirBadEntriesLeftOut) {
    const std::vector<uint8_t> good = LibraryFile(ThreeFigures());
    const size_t second = FIGURE_TABLE + FIG_REC_SIZE;
    // Refused: the kind Invalid and no figures; read: the figures kept and those left out.
    struct TCase {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool refused;
        int32_t figures;
    };
    const TCase cases[] = {
        {"wrong signature", [](auto& b) { b[7] = 'X'; }, true, 0},
        {"shorter than the count", [](auto& b) { b.resize(10); }, true, 0},
        {"negative count", [](auto& b) { WriteI32(b, 8, -1); }, true, 0},
        {"table past the end", [](auto& b) { WriteI32(b, 8, 1000); }, true, 0},
        {"truncated in the table", [](auto& b) { b.resize(FIGURE_TABLE + 50); }, true, 0},
        {"no figures", [](auto& b) { WriteI32(b, 8, 0); }, false, 0},
        {"drawing offset past the end",
         [&](auto& b) { WriteU32(b, second, static_cast<uint32_t>(b.size() + 1)); }, false, 2},
        {"drawing size past the end", [&](auto& b) { WriteU32(b, second + 4, 0xFFFFFFF0); }, false,
         2},
        {"zero width", [&](auto& b) { WriteI32(b, second + 8, 0); }, false, 2},
        {"huge height", [&](auto& b) { WriteI32(b, second + 12, 100000); }, false, 2},
        {"drawing without a header", [&](auto& b) { WriteU32(b, ReadU32(b, second), EMR_EOF); },
         false, 2},
        {"record running past the drawing",
         [&](auto& b) {
             const size_t at = ReadU32(b, second);
             WriteU32(b, at + EMF_HEADER_SIZE + 4, 0x10000);
         },
         false, 2},
        {"every drawing cut short",
         [&](auto& b) {
             for (size_t i = 0; i < 3; ++i)
                 WriteU32(b, FIGURE_TABLE + i * FIG_REC_SIZE + 4, 60);
         },
         true, 0},
        {"file cut in the last drawing", [](auto& b) { b.resize(b.size() - 30); }, false, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = good;
        c.damage(b);
        const TResultOf<TFigureLoaded, TFigureLoad> r = ParseFigureLibrary(b);
        ASSERT_EQ(!r, c.refused);
        if (c.refused) {
            EXPECT_EQ(r.kind, TFigureLoad::Invalid);
            continue;
        }
        EXPECT_EQ(r->library.Count(), c.figures);
        EXPECT_EQ(r->skipped, c.figures == 2 ? 1 : 0);
    }

    // An unknown record in a drawing is played over, not refused.
    TEmfWriter e = SolidWriter(20, 20);
    const uint8_t body[8] = {};
    e.Raw(0x7777, body);
    e.Poly(EMR_POLYGON16, std::vector<TEmfPoint>{{0, 0}, {19, 0}, {19, 19}});
    const TResultOf<TFigureLoaded, TFigureLoad> r =
        ParseFigureLibrary(LibraryFile({{e.Finish(), 20, 20}}));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->library.Count(), 1);
    EXPECT_GT(Play(r->library.figures[0].drawing, 20, 20).Count(), 100);
}

TEST(FigureLibraryFile, TheProgramsLibraryComesFromItsFolder) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorl-figures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    test::RecordingUi ui;

    // Missing: an input/output error, no message.
    TResultOf<TFigureLibrary> lib = LoadFigures(dir.string(), ui);
    EXPECT_FALSE(lib);
    EXPECT_FALSE(lib.message.empty());
    EXPECT_TRUE(ui.messages.empty());
    const TResultOf<TFigureLoaded, TFigureLoad> missing =
        LoadFigureFile((dir / FIGURE_FILE).string());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.kind, TFigureLoad::ReadError);

    // Not a library: the message, and no figures.
    std::vector<uint8_t> bad = LibraryFile(ThreeFigures());
    bad[0] = 'X';
    ASSERT_TRUE(WriteFileAtomic((dir / FIGURE_FILE).string(), bad));
    lib = LoadFigures(dir.string(), ui);
    ASSERT_TRUE(lib) << lib.message;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Invalid DAT file!");
    EXPECT_EQ(lib->Count(), 0);

    ASSERT_TRUE(WriteFileAtomic((dir / FIGURE_FILE).string(), LibraryFile(ThreeFigures())));
    lib = LoadFigures(dir.string() + "/", ui);
    ASSERT_TRUE(lib) << lib.message;
    EXPECT_EQ(lib->Count(), 3);
    EXPECT_EQ(ui.messages.size(), 1u);
    std::filesystem::remove_all(dir);
}

// A few thousand random mutations of a small library: reading and every use the cutter makes
// of a figure that was taken (mirrored, turned, recoloured, played, made solid) must end in a
// clear result. Drawings are also played directly, unchecked by the reader.
TEST(FigureLibraryFile, MutatedLibrariesNeverCrashTheReaderOrTheRenderer) {
    const std::vector<uint8_t> valid = LibraryFile(ThreeFigures());
    std::mt19937 rng(20240917);
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const std::array<uint32_t, 8> interesting{0,          1,          4,          0x7FFF,
                                              0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFF8};
    auto mutate = [&](std::vector<uint8_t> b, int round) {
        switch (round % 4) {
        case 0:
            for (size_t k = 1 + below(8); k > 0; --k)
                b[below(b.size())] = static_cast<uint8_t>(below(256));
            break;
        case 1:
            b.resize(below(b.size()));
            break;
        case 2: {
            const size_t at = below(b.size() - 4) & ~size_t{3};
            WriteU32(b, at, interesting[below(interesting.size())]);
            break;
        }
        default: {
            const size_t at = below(b.size());
            if (rng() & 1)
                b.insert(b.begin() + static_cast<ptrdiff_t>(at), 1 + below(16),
                         static_cast<uint8_t>(rng()));
            else
                b.erase(b.begin() + static_cast<ptrdiff_t>(at),
                        b.begin() + static_cast<ptrdiff_t>(std::min(b.size(), at + 1 + below(16))));
        }
        }
        return b;
    };
    auto use = [&](std::vector<uint8_t> d) {
        Mirror(d, true, true);
        Turn(d, static_cast<int32_t>(below(60)) - 30);
        Recolor(d, CutColor(75));
        TEmfMask m;
        if (PlayEmf(d, 1 + static_cast<int32_t>(below(60)), 1 + static_cast<int32_t>(below(60)),
                    {-3, -3, 40, 40}, m)) {
            MakeSolid(m);
            EXPECT_EQ(m.cover.size(), static_cast<size_t>(m.w) * static_cast<size_t>(m.h));
        }
    };
    int read = 0, refused = 0, skipped = 0;
    for (int round = 0; round < 3000; ++round) {
        const TResultOf<TFigureLoaded, TFigureLoad> r = ParseFigureLibrary(mutate(valid, round));
        if (!r) {
            ++refused;
            EXPECT_EQ(r.kind, TFigureLoad::Invalid);
            continue;
        }
        ++read;
        skipped += r->skipped;
        for (const TFigure& f : r->library.figures) {
            EXPECT_GE(f.rec.FigW, 1);
            EXPECT_LE(f.rec.FigH, MAX_FIGURE_SIDE);
            use(f.drawing);
        }
    }
    // Every outcome is reached, so the loop tests what it claims to.
    EXPECT_GT(read, 300);
    EXPECT_GT(refused, 300);
    EXPECT_GT(skipped, 100);

    const std::vector<uint8_t> circle = Circle(41, 20, 18);
    for (int round = 0; round < 1500; ++round)
        use(mutate(circle, round));
}
