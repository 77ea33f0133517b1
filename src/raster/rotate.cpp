// Quarter turns clockwise, with and without the cut picture's margin.
#include "raster/compositing.h"

#include <cstring>

namespace quorl {
namespace {

// The three bytes of a 24-bit pixel as one value, first byte lowest.
inline uint32_t Load3(const uint8_t* p) {
    return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
}

// Turns the top-left w x h of src clockwise into dst: source (x, y) goes to (h - 1 - y, x).
// Works in square tiles so that both the reads and the scattered writes stay in cache.

void TurnBlock(TMyBitmap& dst, const TMyBitmap& src, int32_t w, int32_t h) {
    constexpr int32_t kTile = 32;
    // Byte stores may alias the surfaces' own fields: the strides and row pointers are taken
    // once, not after every store.
    const ptrdiff_t dstStride = dst.stride();
    const ptrdiff_t srcStride = src.stride();
    for (int32_t y0 = 0; y0 < h; y0 += kTile) {
        const int32_t y1 = MinOf(y0 + kTile, h);
        for (int32_t x0 = 0; x0 < w; x0 += kTile) {
            const int32_t n = MinOf(x0 + kTile, w) - x0;
            uint8_t* const column = dst.RowPtr(x0);
            int32_t y = y0;
            // Four source rows at a time: four pixels side by side in each turned row, stored
            // as one 12-byte run. Rows are bottom-up: the next source row lies a stride lower.
            for (; y + 4 <= y1; y += 4) {
                const uint8_t* s = src.RowPtr(y) + static_cast<ptrdiff_t>(x0) * 3;
                uint8_t* d = column + static_cast<ptrdiff_t>(h - 4 - y) * 3;
                for (int32_t k = 0; k < n; ++k, s += 3, d -= dstStride) {
                    const uint64_t lo = Load3(s - 3 * srcStride) |
                                        (static_cast<uint64_t>(Load3(s - 2 * srcStride)) << 24) |
                                        (static_cast<uint64_t>(Load3(s - srcStride)) << 48);
                    const uint32_t hi =
                        static_cast<uint32_t>(Load3(s - srcStride) >> 16) | (Load3(s) << 8);
                    std::memcpy(d, &lo, 8);
                    std::memcpy(d + 8, &hi, 4);
                }
            }
            for (; y < y1; ++y) {
                const uint8_t* s = src.RowPtr(y) + static_cast<ptrdiff_t>(x0) * 3;
                uint8_t* d = column + static_cast<ptrdiff_t>(h - 1 - y) * 3;
                for (int32_t k = 0; k < n; ++k, s += 3, d -= dstStride) {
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
