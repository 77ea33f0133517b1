// Playback of Enhanced Metafile drawings into a rectangle: our own renderer of the records the
// figure library uses, exact and deterministic so that a seed reproduces a cut.
//
// The drawing's frame is scaled onto the rectangle (its right and bottom edges exclusive). A
// point (x, y) stands for the middle of its logical pixel, (x + 0.5, y + 0.5), so mirroring and
// turning a drawing about its middle are exact. A destination pixel is covered when its centre
// lies inside a filled shape (no anti-aliasing: every pixel is covered or not); lines are
// one-pixel Bresenham lines, or filled outlines when the pen is wider than a pixel and a half.
//
// Records played: polygon, polyline, Bézier and Bézier-to (32-bit and 16-bit points),
// move-to, line-to, the path records (begin, end, close figure, fill, stroke and fill,
// stroke), the fill mode, and the pen and brush records with object selection and deletion,
// which decide only whether outlines and fills are drawn. Colours do not matter: the caller
// paints the coverage in one colour. Every other record, set-pixel and flood fill among them,
// is skipped, as is a point record whose count does not fit its length. Playback stops at the
// end-of-file record or at a record whose length runs past the drawing.
#pragma once

#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

// The header fields playback and the figure transforms use.
struct TEmfHeader {
    TPlainRect bounds; // inclusive, logical units
    TPlainRect frame;  // inclusive, hundredths of a millimetre
    int32_t deviceW = 0, deviceH = 0;
    int32_t millimetersW = 0, millimetersH = 0;
};
// False when the drawing does not start with a header record of at least the header's size
// carrying the signature.
bool ReadEmfHeader(std::span<const uint8_t> emf, TEmfHeader& h);

// Which pixels of a rectangle a drawing covers, within a window of it.
struct TEmfMask {
    int32_t x0 = 0, y0 = 0;     // the window's top-left within the rectangle
    int32_t w = 0, h = 0;       // the window's size
    std::vector<uint8_t> cover; // w * h, row by row from the top; 1 = covered

    [[nodiscard]] bool At(int32_t x, int32_t y) const { // rectangle coordinates
        x -= x0, y -= y0;
        return x >= 0 && y >= 0 && x < w && y < h &&
               cover[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != 0;
    }
    [[nodiscard]] int64_t Count() const;
};

// Plays the drawing into a rectW x rectH rectangle, computing the pixels inside `window`
// (inclusive, rectangle coordinates; clipped to the rectangle). False when the drawing has no
// header or its frame is empty; the mask is then empty.
bool PlayEmf(std::span<const uint8_t> emf, int32_t rectW, int32_t rectH, TPlainRect window,
             TEmfMask& out);
// The same for the whole rectangle.
bool PlayEmf(std::span<const uint8_t> emf, int32_t rectW, int32_t rectH, TEmfMask& out);

// Sets the covered pixels of a mask played into the rectangle at (x, y) to colour c on a
// 24-bit surface (clipped to the surface).
void PaintEmfMask(TMyBitmap& s, int32_t x, int32_t y, const TEmfMask& m, TColor c);

} // namespace quorl
