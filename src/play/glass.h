// The magnifying glass: a round lens over the play area showing what lies under its centre two
// or three times larger, and clicks inside the lens reaching the magnified table point.
#pragma once

#include "game/my_win.h"
#include "raster/my_bitmap.h"

#include <cstdint>

namespace quorl {

inline constexpr int32_t LENS_SIZE = 490;
inline constexpr TColor LENS_KEY = 0xFF00FF;

struct GLASS_P {
    TMyWin Win;
    TMyBitmap Source; // 32-bit: the area under the lens, copied aside before drawing
    TMyBitmap Mask;   // 24-bit: 0 outside the lens, 255 inside, other values the rim
    int32_t Zoom = 2;
    double Rx = 0, Ry = 0;
};

// The glass window (hidden, 240 x 240 at the origin) and its buffers.
void CreateGlass(GLASS_P& glass);
// Lens radii and mask for the current client; call after every layout change of the glass.
void RebuildLens(GLASS_P& glass);
// Zoom 2 or 3; swaps which zoom button is shown.
void SetGlassZoom(GLASS_P& glass, int32_t zoom);
// Draws the lens onto `play` (the frame is drawn with the other frames): inside the ellipse the
// area around its centre magnified by pixel repetition, the rim in its own shades, outside it
// nothing. The play area under the glass must hold the scene, not a previous glass.
void DrawLens(TMyBitmap& play, GLASS_P& glass);
// A point inside the lens mapped to the play-area point shown under it; false outside the lens.
bool MapGlassPoint(const GLASS_P& glass, int32_t& x, int32_t& y);
// The glass rim: outside the lens, on an opaque part (alpha above 200) of a corner piece.
bool IsOnGlassRim(const GLASS_P& glass, const TMyBitmap& glassSkin, int32_t x, int32_t y);

} // namespace quorl
