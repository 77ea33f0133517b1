// Raster primitives side by side with Qt: bilinear scaling against QImage's smooth scaling,
// the cut picture's quarter turn, and a flood fill of a whole picture.
#include "raster/compositing.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

using namespace quorl;

namespace {

// A picture with some structure, so neither side can shortcut flat colour.
TMyBitmap TestPicture(int w, int h) {
    TMyBitmap b;
    if (!b.Create24(w, h)) std::exit(1);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b.RowPtr(y);
        for (int x = 0; x < w; ++x, p += 3) {
            // The cast keeps the low eight bits, so the ramps wrap: at x = 40, y = 0 the first
            // byte is 280 - 256 = 24.
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(x ^ y);
            p[2] = static_cast<uint8_t>(y * 3);
        }
    }
    return b;
}

QImage TestImage(int w, int h) {
    const TMyBitmap b = TestPicture(w, h);
    QImage img(w, h, QImage::Format_BGR888);
    // Rows are copied one at a time because QImage pads each scan line to a multiple of four
    // bytes, so the two strides can differ. BGR888 takes the three bytes in the order they already
    // have.
    for (int y = 0; y < h; ++y)
        std::memcpy(img.scanLine(y), b.RowPtr(y), static_cast<size_t>(w) * 3);
    return img;
}

void BM_ScaleBilinear(benchmark::State& state) {
    const TMyBitmap src = TestPicture(1600, 1200);
    TMyBitmap dst;
    // Made once, before the timed loop, so creating the target is not measured.
    if (!dst.Create24(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))))
        std::exit(1);
    for (auto _ : state) {
        ScaleBilinear(dst, src);
        benchmark::DoNotOptimize(dst.bits());
    }
}
// From 1600 x 1200 these are a reduction to 0.8 and an enlargement to 1.5 times the size.
BENCHMARK(BM_ScaleBilinear)->Args({1280, 960})->Args({2400, 1800})->Unit(benchmark::kMillisecond);

void BM_QtSmoothScale(benchmark::State& state) {
    const QImage src = TestImage(1600, 1200);
    for (auto _ : state) {
        // scaled() returns a new image on each pass, so unlike the bilinear run above this time
        // includes making the result.
        QImage out = src.scaled(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_QtSmoothScale)->Args({1280, 960})->Args({2400, 1800})->Unit(benchmark::kMillisecond);

void BM_RotateCWMargin(benchmark::State& state) {
    TMyBitmap cut = TestPicture(1605, 1205);
    // The picture is 1600 x 1200 plus five extra columns on the right and five extra rows below.
    // Both strips are zeroed, and their width must match the margin of 5 passed to the turn.
    FillBox(cut, 1600, 0, 5, 1205, 0);
    FillBox(cut, 0, 1200, 1605, 5, 0);
    TMyBitmap turned;
    for (auto _ : state) {
        RotateCWMargin(turned, cut, 5);
        benchmark::DoNotOptimize(turned.bits());
    }
}
BENCHMARK(BM_RotateCWMargin)->Unit(benchmark::kMillisecond);

void BM_FloodFillWholeArea(benchmark::State& state) {
    TMyBitmap area;
    if (!area.Create24(1600, 1200)) std::exit(1);
    TColor colours[2] = {0xFFFFFF, 0x800080};
    int k = 0;
    FillBox(area, 0, 0, 1600, 1200, colours[0]);
    for (auto _ : state) {
        // The area starts in colours[0] and the first pass fills with colours[1], then they
        // alternate. Without the flip, from the second pass on the start point would already have
        // the fill colour.
        k ^= 1;
        TPlainRect bounds;
        FloodFill(area, 800, 600, colours[k], true, bounds);
        benchmark::DoNotOptimize(bounds);
    }
}
BENCHMARK(BM_FloodFillWholeArea)->Unit(benchmark::kMillisecond);

} // namespace
