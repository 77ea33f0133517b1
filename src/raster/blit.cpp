// Clipping and the block copies: opaque, alpha-blended and colour-keyed.
#include "raster/compositing.h"

#include <cstring>

namespace quorl {

// Cuts rectangles down to the target surface and copies pixels between surfaces. BlendBlit and
// KeyBlit hand a per-pixel function to ClippedBlit, which clips to the surface with ClipBlit, then
// to the caller's rectangle with ClipToRect, then walks the pixels; CopyBlock needs only ClipBlit.
// ClipToSurface serves fills, which have no source. The clip functions change their arguments in
// place and return false when nothing is left, so the values count only after true. The source is
// not clipped: its rectangle must lie inside the source surface.
bool ClipToSurface(const TMyBitmap& surface, int32_t& x, int32_t& y, int32_t& width,
                   int32_t& height) {
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (x + width > surface.Width()) width = surface.Width() - x;
    if (x >= surface.Width() || width <= 0) return false;
    if (y < 0) {
        height += y;
        y = 0;
    }
    if (y + height > surface.Height()) height = surface.Height() - y;
    return y < surface.Height() && height > 0;
}

namespace {

struct Replication {
    bool horizontal; // one source column repeated across the width
    bool vertical;   // one source row repeated down the height
};

// An axis replicates only when its size differs while the other matches: 200 x 20 from 1 x 20 is
// horizontal. If both differ, neither does, and pixels are copied one to one.
Replication ReplicationOf(int32_t w, int32_t h, int32_t sw, int32_t sh) {
    return {w != sw && h == sh, h != sh && w == sw};
}

} // namespace

bool ClipBlit(const TMyBitmap& dst, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h, int32_t& sx,
              int32_t& sy, int32_t& sw, int32_t& sh) {
    // Decided before clipping, because a plain blit 50 wide cut to 40 would otherwise look like
    // replication.
    const Replication rep = ReplicationOf(w, h, sw, sh);
    if (dx < 0) {
        // With dx = -10, w = 50 and sx = 0 this gives sx = 10, w = 40 and dx = 0. A replicated
        // strip keeps its source column.
        if (!rep.horizontal) sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dx + w > dst.Width()) w = dst.Width() - dx;
    if (dx >= dst.Width() || w <= 0) return false;
    if (dy < 0) {
        if (!rep.vertical) sy -= dy;
        h += dy;
        dy = 0;
    }
    if (dy + h > dst.Height()) h = dst.Height() - dy;
    if (dy >= dst.Height() || h <= 0) return false;
    // Without replication the source is read one to one, so its size follows the clipped
    // destination.
    if (!rep.horizontal) sw = w;
    if (!rep.vertical) sh = h;
    return true;
}

// The clip's Right and Bottom are inclusive, hence the + 1. With Left = 10 and Right = 19, a blit
// at dx = 5 with w = 30 first becomes dx = 10, w = 25, sx + 5, and then w = 10.
bool ClipToRect(const TMyRect& clip, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h, int32_t& sx,
                int32_t& sy) {
    if (dx < clip.Left) {
        const int32_t d = clip.Left - dx;
        w -= d;
        sx += d;
        dx = clip.Left;
    }
    if (dx + w > clip.Right + 1) w = clip.Right + 1 - dx;
    if (dy < clip.Top) {
        const int32_t d = clip.Top - dy;
        h -= d;
        sy += d;
        dy = clip.Top;
    }
    if (dy + h > clip.Bottom + 1) h = clip.Bottom + 1 - dy;
    return w > 0 && h > 0;
}

void CopyBlock(TMyBitmap& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const TMyBitmap& src,
               int32_t sx, int32_t sy) {
    if (dst.Width() == 0 || src.Width() == 0) return;
    // Equal sizes rule out replication, so ClipBlit only shifts and shortens.
    int32_t sw = w, sh = h;
    if (!ClipBlit(dst, dx, dy, w, h, sx, sy, sw, sh)) return;
    const int32_t dbpp = dst.bytesPerPixel(), sbpp = src.bytesPerPixel();
    const uint8_t* s = src.PixelPtr(sx, sy);
    uint8_t* d = dst.PixelPtr(dx, dy);
    for (int32_t y = 0; y < h; ++y, s -= src.stride(), d -= dst.stride()) {
        if (dbpp == sbpp) { // same layout: alpha, if any, goes along
            std::memcpy(d, s, static_cast<size_t>(w) * static_cast<size_t>(dbpp));
            continue;
        }
        const uint8_t* sp = s;
        uint8_t* dp = d;
        // With differing pixel sizes only the three colour bytes are written; a fourth destination
        // byte keeps its value.
        for (int32_t x = 0; x < w; ++x, sp += sbpp, dp += dbpp) {
            dp[0] = sp[0];
            dp[1] = sp[1];
            dp[2] = sp[2];
        }
    }
}

namespace {

// The clipping and stepping BlendBlit and KeyBlit share; `pixel` does the per-pixel work on a
// (destination, source) pair of pixel pointers.
template <class PixelFn>
void ClippedBlit(TMyBitmap& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const TMyBitmap& src,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, const TMyRect& clip,
                 PixelFn pixel) {
    if (dst.Width() == 0 || src.Width() == 0) return;
    // Must precede ClipBlit, which changes the sizes this is derived from.
    const Replication rep = ReplicationOf(w, h, sw, sh);
    if (!ClipBlit(dst, dx, dy, w, h, sx, sy, sw, sh)) return;
    // ClipToRect knows nothing of replication and shifts the source on both axes, so the position
    // is kept for restoring.
    const int32_t sxBefore = sx, syBefore = sy;
    if (!ClipToRect(clip, dx, dy, w, h, sx, sy)) return;
    // Every column (row) reads the same strip, so clipping must not move it.
    if (rep.horizontal) sx = sxBefore;
    if (rep.vertical) sy = syBefore;

    const int32_t sxStep = rep.horizontal ? 0 : src.bytesPerPixel();
    const ptrdiff_t syStep = rep.vertical ? 0 : src.stride();
    const int32_t dbpp = dst.bytesPerPixel();
    const uint8_t* srow = src.PixelPtr(sx, sy);
    uint8_t* drow = dst.PixelPtr(dx, dy);
    // The next row down lies one stride lower in memory, so both pointers are decreased.
    for (int32_t y = 0; y < h; ++y, srow -= syStep, drow -= dst.stride()) {
        const uint8_t* s = srow;
        uint8_t* d = drow;
        for (int32_t x = 0; x < w; ++x, s += sxStep, d += dbpp)
            pixel(d, s);
    }
}

} // namespace

void BlendBlit(TMyBitmap& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const TMyBitmap& src,
               int32_t sx, int32_t sy, int32_t sw, int32_t sh, TMyRect clip) {
    // Pixels without alpha have no fourth byte to read, so they take a plain colour copy.
    if (!src.hasAlpha()) {
        ClippedBlit(dst, dx, dy, w, h, src, sx, sy, sw, sh, clip, [](uint8_t* d, const uint8_t* s) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        });
        return;
    }
    ClippedBlit(dst, dx, dy, w, h, src, sx, sy, sw, sh, clip, [](uint8_t* d, const uint8_t* s) {
        const uint32_t a = s[3];
        if (a == 255) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        } else if (a != 0) {
            // Weighted mean, rounded down: 100 under 200 at a = 128 gives (12700 + 25600) / 255 =
            // 150.
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((d[k] * (255 - a) + s[k] * a) / 255);
        }
    });
}

void KeyBlit(TMyBitmap& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const TMyBitmap& src,
             int32_t sx, int32_t sy, int32_t sw, int32_t sh, TMyRect clip, TColor key) {
    // TColor holds red in its low byte, while pixels are stored blue, green, red.
    const uint8_t kb = static_cast<uint8_t>(key >> 16), kg = static_cast<uint8_t>(key >> 8),
                  kr = static_cast<uint8_t>(key);
    ClippedBlit(dst, dx, dy, w, h, src, sx, sy, sw, sh, clip, [=](uint8_t* d, const uint8_t* s) {
        if (s[0] == kb && s[1] == kg && s[2] == kr) return;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    });
}

} // namespace quorl
