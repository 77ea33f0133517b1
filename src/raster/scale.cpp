// Bilinear scaling in 15-bit fixed point.
#include "raster/compositing.h"

#include <vector>

namespace quorl {

void ScaleRegion(TMyBitmap& dst, int32_t dw, int32_t dh, const TMyBitmap& src, int32_t sw,
                 int32_t sh) {
    if (src.Width() == 0 || dst.Width() == 0 || dw <= 0 || dh <= 0) return;
    // The destination spans sw - 1 source pixels, so the right and lower neighbours of every
    // sample exist whenever the source is at least 2 pixels wide and high.
    const int32_t xstep = static_cast<int32_t>((static_cast<int64_t>(sw - 1) * 32768) / dw);
    const int32_t ystep = static_cast<int32_t>((static_cast<int64_t>(sh - 1) * 32768) / dh);

    // Per destination column: byte offsets of the two source columns and the weight.
    struct Column {
        int32_t off0, off1;
        uint32_t wx;
    };
    std::vector<Column> columns(static_cast<size_t>(dw));
    uint32_t fx = 0;
    for (auto& c : columns) {
        const int32_t sx0 = static_cast<int32_t>(fx >> 15);
        const int32_t sx1 = sx0 + 1 < sw ? sx0 + 1 : sx0;
        c = {sx0 * 3, sx1 * 3, fx & 32767u};
        fx += static_cast<uint32_t>(xstep);
    }

    uint32_t fy = 0;
    uint8_t* drow = dst.RowPtr(0);
    for (int32_t y = 0; y < dh; ++y, drow -= dst.stride(), fy += static_cast<uint32_t>(ystep)) {
        const int32_t sy0 = static_cast<int32_t>(fy >> 15);
        const int32_t sy1 = sy0 + 1 < sh ? sy0 + 1 : sy0;
        const uint32_t wy = fy & 32767u;
        const uint32_t iwy = 32768u - wy;
        const uint8_t* r0 = src.RowPtr(sy0);
        const uint8_t* r1 = src.RowPtr(sy1);
        uint8_t* d = drow;
        for (const Column& c : columns) {
            const uint32_t w10 = (c.wx * iwy) >> 15;
            const uint32_t w00 = iwy - w10;
            const uint32_t w11 = (c.wx * wy) >> 15;
            const uint32_t w01 = wy - w11;
            const uint8_t* p00 = r0 + c.off0;
            const uint8_t* p10 = r0 + c.off1;
            const uint8_t* p01 = r1 + c.off0;
            const uint8_t* p11 = r1 + c.off1;
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(
                    (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11) >> 15);
            d += 3;
        }
    }
}

void ScaleBilinear(TMyBitmap& dst, const TMyBitmap& src) {
    ScaleRegion(dst, dst.Width(), dst.Height(), src, src.Width(), src.Height());
}

} // namespace quorl
