// Quarter turns clockwise, with and without the cut picture's margin.
#include "raster/compositing.h"

#include <cstring>

namespace quorl {
namespace {

// Turns the top-left w x h of src clockwise into dst: source (x, y) goes to (h - 1 - y, x).
// Works in square tiles so that both the reads and the scattered writes stay in cache.
void TurnBlock(TMyBitmap& dst, const TMyBitmap& src, int32_t w, int32_t h) {
    constexpr int32_t kTile = 32;
    for (int32_t y0 = 0; y0 < h; y0 += kTile) {
        const int32_t y1 = MinOf(y0 + kTile, h);
        for (int32_t x0 = 0; x0 < w; x0 += kTile) {
            const int32_t x1 = MinOf(x0 + kTile, w);
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* s = src.RowPtr(y) + static_cast<ptrdiff_t>(x0) * 3;
                uint8_t* d = dst.RowPtr(x0) + static_cast<ptrdiff_t>(h - 1 - y) * 3;
                for (int32_t x = x0; x < x1; ++x, s += 3, d -= dst.stride()) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
            }
        }
    }
}

} // namespace

void RotateCW(TMyBitmap& dst, const TMyBitmap& src) {
    if (!dst.Create24(src.Height(), src.Width()) || dst.Width() == 0) return;
    TurnBlock(dst, src, src.Width(), src.Height());
}

void RotateCWMargin(TMyBitmap& dst, const TMyBitmap& src, int32_t m) {
    // Fresh surfaces are black, margin included.
    if (!dst.Create24(src.Height(), src.Width()) || dst.Width() == 0) return;
    TurnBlock(dst, src, src.Width() - m, src.Height() - m);
}

} // namespace quorl
