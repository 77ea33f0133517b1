// Pixel operations every other subsystem draws with. They work on the surfaces' memory
// directly. Scaling, turning, Tint, PlotLine and FloodFill assume 24-bit surfaces; FillBox,
// BlendBlit, KeyBlit and CopyBlock step by each surface's own pixel size.
#pragma once

#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

namespace quorl {

// Bilinear scaling in 15-bit fixed point; the destination's size is set beforehand.
void ScaleBilinear(TMyBitmap& dst, const TMyBitmap& src);
// Scales the top-left sw x sh of src into the top-left dw x dh of dst (dw, dh > 0).
void ScaleRegion(TMyBitmap& dst, int32_t dw, int32_t dh, const TMyBitmap& src, int32_t sw,
                 int32_t sh);

// dst becomes src turned a quarter turn clockwise.
void RotateCW(TMyBitmap& dst, const TMyBitmap& src);
// As RotateCW for a picture with a black m-pixel margin at its right and bottom; the margin
// stays at the right and bottom.
void RotateCWMargin(TMyBitmap& dst, const TMyBitmap& src, int32_t m);

bool ClipToSurface(const TMyBitmap& surface, int32_t& x, int32_t& y, int32_t& width,
                   int32_t& height);
// Clips a blit to the destination. W != SW with H == SH (or H != SH with W == SW) replicates a
// one-pixel source strip across the destination.
bool ClipBlit(const TMyBitmap& dst, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h, int32_t& sx,
              int32_t& sy, int32_t& sw, int32_t& sh);
bool ClipToRect(const TMyRect& clip, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h, int32_t& sx,
                int32_t& sy);

// Opaque copy; between two 32-bit surfaces the alpha byte is copied too.
void CopyBlock(TMyBitmap& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const TMyBitmap& src,
               int32_t sx, int32_t sy);
// Copies honouring the source's straight alpha; never writes a destination alpha byte.
void BlendBlit(TMyBitmap& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const TMyBitmap& src,
               int32_t sx, int32_t sy, int32_t sw, int32_t sh, TMyRect clip);
// Copies every source pixel except those of the key colour.
void KeyBlit(TMyBitmap& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const TMyBitmap& src,
             int32_t sx, int32_t sy, int32_t sw, int32_t sh, TMyRect clip, TColor key);

// Halfway towards the tint colour, except pixels of the key colour; the box is not clipped.
void Tint(TMyBitmap& s, int32_t x, int32_t y, int32_t width, int32_t height, TColor tint,
          TColor key);
// Bresenham line including both end points; on a tie the minor coordinate steps.
void PlotLine(TMyBitmap& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor c);
void FrameBox(TMyBitmap& s, int32_t x, int32_t y, int32_t width, int32_t height, TColor c);
void FillBox(TMyBitmap& s, int32_t x, int32_t y, int32_t width, int32_t height, TColor c);

// Fills the 4-connected region of the seed's colour through (x, y). With trackBounds, `bounds`
// ends as the inclusive box of the filled pixels (the seed point when nothing was filled).
void FloodFill(TMyBitmap& s, int32_t x, int32_t y, TColor c, bool trackBounds, TPlainRect& bounds);
inline void FloodFill(TMyBitmap& s, int32_t x, int32_t y, TColor c) {
    TPlainRect unused;
    FloodFill(s, x, y, c, false, unused);
}

} // namespace quorl
