/*
 * Paints one piece, or all of them side by side, from the cut picture and the picture. For each
 * pixel of a clipped rectangle the blue byte of the cut picture decides whether it is the piece's
 * own and is copied, with relief and inversion, or lies outside and may get a wood face or shadow.
 * DrawJigAt picks the surfaces and the rectangle for a piece, and DrawAssembled calls it in index
 * order. The rectangle must not reach another piece with the same key, whose pixels would be drawn
 * too.
 */
#include "cut/piece_pixels.h"

#include "raster/compositing.h"

#include <algorithm>
#include <array>

namespace quorl {
namespace {

// Cuts the source area back to the cut picture, moving the destination along.
bool ClipToSource(const TMyBitmap& cut, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h,
                  int32_t& sx, int32_t& sy) {
    // With sx = -3 and w = 10 the destination moves 3 to the right, 7 columns remain and sx
    // becomes 0.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, cut.Width - sx);
    h = std::min(h, cut.Height - sy);
    return w > 0 && h > 0;
}

} // namespace

void DrawJigPixels(TMyBitmap& target, const TMyRect& clip, int32_t dx, int32_t dy, int32_t w,
                   int32_t h, const TJigSurfaces& src, int32_t sx, int32_t sy, const JIG_ITEM& jig,
                   const TJigPaint& paint) {
    const TMyBitmap& cut = src.CutPic;
    const TMyBitmap& pic = src.Picture;
    if (target.Width == 0 || cut.Width == 0) return;
    if (!ClipToRect(clip, dx, dy, w, h, sx, sy)) return;
    int32_t sw = w, sh = h;
    if (!ClipBlit(target, dx, dy, w, h, sx, sy, sw, sh)) return;
    if (!ClipToSource(cut, dx, dy, w, h, sx, sy)) return;

    const uint8_t key = jig.MaskId;
    const bool emboss = paint.EmbossStyle != EMBOSS_NONE;
    const bool selected = jig.Selected != 0;
    const TWoodMap& map = src.WoodMap;
    // The map is read at the cut picture's coordinates, so wood is left out when the sizes differ.
    const bool wood = paint.WoodStyle != WOOD_NONE && !map.Empty() && map.Width == cut.Width &&
                      map.Height == cut.Height;
    const uint32_t woodBit = static_cast<uint32_t>(jig.WoodBit);
    // Each wood class has its own 3-bit depth: class 2 sits in bits 6 to 8.
    const int32_t woodShift = 3 * std::clamp(jig.WoodClass, 0, WOOD_CLASSES - 1);

    // What each depth k (1..7) paints: the wood colour darkened by 10 per level, or the
    // factor (256 - a_k) / 256 of a soft shadow.
    const bool faces = paint.WoodStyle == WOOD_WOOD;
    std::array<std::array<uint8_t, 3>, 8> face{}; // blue, green, red
    std::array<int32_t, 8> keep{};
    const TRgb wc = SplitColor(paint.WoodColor);
    // With WoodDepth 5, fade is 28: depth 1 keeps 128 / 256 of the target, depth 2 keeps 156 and
    // depth 5 keeps 240. Deeper levels clamp to 256, which leaves the pixel unchanged. A WoodDepth
    // of 1 or less gives every level one half.
    const int32_t fade = paint.WoodDepth > 1 ? 112 / (paint.WoodDepth - 1) : 0;
    for (int32_t k = 1; k < 8; ++k) {
        const int32_t dark = 10 * (k - 1);
        face[k] = {static_cast<uint8_t>(std::max(wc.b - dark, 0)),
                   static_cast<uint8_t>(std::max(wc.g - dark, 0)),
                   static_cast<uint8_t>(std::max(wc.r - dark, 0))};
        keep[k] = 256 - std::clamp(128 - (k - 1) * fade, 0, 256);
    }

    const int32_t tb = target.bytesPerPixel;
    const int32_t pb = pic.bytesPerPixel;
    // Picture columns exist only left of the picture's right edge (the cut picture is 5
    // wider); a pixel beyond it can never be the piece's own.
    const int32_t picCols = std::clamp(pic.Width - sx, 0, w);
    for (int32_t row = 0; row < h; ++row) {
        const int32_t y = sy + row;
        const uint8_t* m = cut.RowPtr(y) + static_cast<ptrdiff_t>(sx) * 3;
        const bool inPicture = y < pic.Height && picCols > 0;
        const uint8_t* p = inPicture ? pic.RowPtr(y) + static_cast<ptrdiff_t>(sx) * pb : nullptr;
        const int32_t ownCols = inPicture ? picCols : 0;
        const uint8_t* e =
            wood ? map.RowPtr(y) + static_cast<ptrdiff_t>(sx) * WOOD_PIXEL_BYTES : nullptr;
        uint8_t* t = target.RowPtr(dy + row) + static_cast<ptrdiff_t>(dx) * tb;
        for (int32_t i = 0; i < w; ++i, m += 3, t += tb) {
            // A pixel with the key but beyond the picture's columns fails both this test and the
            // next, so nothing is drawn there.
            if (m[0] == key && i < ownCols) {
                const uint8_t* q = p + static_cast<ptrdiff_t>(i) * pb;
                int32_t b = q[0], g = q[1], r = q[2];
                if (emboss && m[2] != 128) {
                    // Red 128 is flat: 150 lightens each channel by 22, and 100 darkens it by 28.
                    const int32_t off = m[2] - 128;
                    b = ClampByte(b + off);
                    g = ClampByte(g + off);
                    r = ClampByte(r + off);
                }
                // Inverting comes after the relief, so its light and dark edges swap too.
                if (selected) {
                    b = 255 - b;
                    g = 255 - g;
                    r = 255 - r;
                }
                t[0] = static_cast<uint8_t>(b);
                t[1] = static_cast<uint8_t>(g);
                t[2] = static_cast<uint8_t>(r);
            } else if (wood && m[0] != key) {
                const uint8_t* f = e + static_cast<ptrdiff_t>(i) * WOOD_PIXEL_BYTES;
                if (!(WoodMaskAt(f) & woodBit)) continue;
                const uint32_t k = (WoodDepthsAt(f) >> woodShift) & 7;
                if (k == 0) continue;
                if (faces) {
                    t[0] = face[k][0];
                    t[1] = face[k][1];
                    t[2] = face[k][2];
                } else {
                    t[0] = static_cast<uint8_t>(t[0] * keep[k] >> 8);
                    t[1] = static_cast<uint8_t>(t[1] * keep[k] >> 8);
                    t[2] = static_cast<uint8_t>(t[2] * keep[k] >> 8);
                }
            }
        }
    }
}

void DrawJigAt(TMyBitmap& target, const TMyRect& clip, const TGameState& g, int32_t i,
               const TJigPaint& paint, int32_t x, int32_t y) {
    const JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
    // The rectangle is widened only to the right and down, so wood left of or above the box is not
    // painted.
    const int32_t reach = JigReach(paint);
    DrawJigPixels(target, clip, x, y, j.RotW + reach, j.RotH + reach, SurfacesOf(g, j.Rot), j.SrcX,
                  j.SrcY, j, paint);
}

void DrawAssembled(TMyBitmap& target, const TGameState& g, const TJigPaint& paint, int32_t ox,
                   int32_t oy) {
    TMyRect all;
    all.InitSize(0, 0, target.Width, target.Height);
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
        // The same offset added to each source position keeps the pieces edge to edge; a later
        // piece covers wood an earlier one left on its pixels.
        DrawJigAt(target, all, g, i, paint, j.SrcX + ox, j.SrcY + oy);
    }
}

} // namespace quorl
