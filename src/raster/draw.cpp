// Lines, boxes and tinting.
#include "raster/compositing.h"
#include "raster/line_walk.h"

#include <utility>

namespace quorl {

// Draws straight into a surface's pixels: tinted areas, lines, box outlines and filled boxes.
// FrameBox is built from four PlotLine calls and so inherits its clipping, while FillBox clips
// once through ClipToSurface and then writes bytes directly. Tint does no clipping, so its caller
// must pass a box that lies within the surface.
void Tint(TMyBitmap& s, int32_t x, int32_t y, int32_t width, int32_t height, TColor tint,
          TColor key) {
    const TRgb t = SplitColor(tint);
    const uint8_t kb = static_cast<uint8_t>(key >> 16), kg = static_cast<uint8_t>(key >> 8),
                  kr = static_cast<uint8_t>(key);
    uint8_t* row = s.PixelPtr(x, y);
    for (int32_t j = 0; j < height; ++j, row -= s.stride()) {
        uint8_t* p = row;
        for (int32_t i = 0; i < width; ++i, p += 3) {
            if (p[0] == kb && p[1] == kg && p[2] == kr) continue;
            // Both halves are rounded down before adding: 201 tinted with 100 gives 100 + 50 =
            // 150.
            p[0] = static_cast<uint8_t>(ClampByte(p[0] / 2 + t.b / 2));
            p[1] = static_cast<uint8_t>(ClampByte(p[1] / 2 + t.g / 2));
            p[2] = static_cast<uint8_t>(ClampByte(p[2] / 2 + t.r / 2));
        }
    }
}

void PlotLine(TMyBitmap& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor c) {
    auto inside = [&](int32_t x, int32_t y) {
        return x >= 0 && x < s.Width() && y >= 0 && y < s.Height();
    };
    if (x1 == x2 && y1 == y2) {
        if (inside(x1, y1)) s.SetPixel(x1, y1, c);
        return;
    }
    // Horizontal and vertical lines are clipped once up front, which spares the test per pixel.
    // The ends are sorted because the loops only count upwards.
    if (y1 == y2 || x1 == x2) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        // Must come before the clamping: a vertical line at x = -3 would otherwise have x1 raised
        // to 0 and appear in column 0.
        if (x2 < 0 || y2 < 0 || x1 >= s.Width() || y1 >= s.Height()) return;
        x1 = MaxOf(x1, 0);
        y1 = MaxOf(y1, 0);
        x2 = MinOf(x2, s.Width() - 1);
        y2 = MinOf(y2, s.Height() - 1);
        if (y1 == y2) {
            for (int32_t x = x1; x <= x2; ++x)
                s.SetPixel(x, y1, c);
        } else {
            for (int32_t y = y1; y <= y2; ++y)
                s.SetPixel(x1, y, c);
        }
        return;
    }
    // A slanted line is walked between its unclipped ends and tested point by point, so its
    // visible part keeps the true slope.
    WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y) {
        if (inside(x, y)) s.SetPixel(x, y, c);
    });
}

void FrameBox(TMyBitmap& s, int32_t x, int32_t y, int32_t width, int32_t height, TColor c) {
    // The far edges are inclusive: x = 10 with width = 5 puts the sides at 10 and 14.
    const int32_t right = x + width - 1, bottom = y + height - 1;
    PlotLine(s, x, y, right, y, c);
    PlotLine(s, right, y, right, bottom, c);
    PlotLine(s, right, bottom, x, bottom, c);
    PlotLine(s, x, bottom, x, y, c);
}

void FillBox(TMyBitmap& s, int32_t x, int32_t y, int32_t width, int32_t height, TColor c) {
    if (!ClipToSurface(s, x, y, width, height)) return;
    const uint8_t b = static_cast<uint8_t>(c >> 16), g = static_cast<uint8_t>(c >> 8),
                  r = static_cast<uint8_t>(c);
    const int32_t bpp = s.bytesPerPixel();
    uint8_t* row = s.PixelPtr(x, y);
    for (int32_t j = 0; j < height; ++j, row -= s.stride()) {
        uint8_t* p = row;
        // Steps by the surface's pixel size but writes three bytes, leaving any alpha byte as it
        // was.
        for (int32_t i = 0; i < width; ++i, p += bpp) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

} // namespace quorl
