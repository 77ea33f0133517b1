// The pixel rules that put one piece on a surface: the piece's own pixels from the picture
// (with its emboss relief, inverted when selected), and beyond its outline, towards the bottom
// right, its wood side face or its soft shadow over what is already there.
#pragma once

#include "effects/effect_options.h"
#include "game/game_state.h"
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <cstdint>

namespace quorl {

// What the drawing reads of the effect settings and of the game.
struct TJigPaint {
    uint8_t EmbossStyle = EMBOSS_NONE;
    uint8_t WoodStyle = WOOD_NONE;
    TColor WoodColor = DEFAULT_WOOD_COLOR;
    int32_t WoodDepth = 0; // the depth the wood edge maps were built with
};

inline TJigPaint MakeJigPaint(const TEffectOptions& options, int32_t woodDepth) {
    return {options.EmbossStyle, options.WoodStyle, options.WoodColor, woodDepth};
}

// How far a drawn piece reaches beyond its box to the right and below.
inline int32_t JigReach(const TJigPaint& paint) {
    return paint.WoodStyle != WOOD_NONE ? paint.WoodDepth : 0;
}

// The picture, cut picture and wood edge map of one orientation. The wood map may be empty
// (no side faces or shadows are drawn then).
struct TJigSurfaces {
    const TMyBitmap& Picture;
    const TMyBitmap& CutPic;
    const TWoodMap& WoodMap;
};

inline TJigSurfaces SurfacesOf(const TDrawState& d, int32_t r) {
    const auto k = static_cast<size_t>(r & 3);
    return {d.Picture[k], d.CutPic[k], d.WoodMap[k]};
}

// Where a piece drawing goes and where it comes from.
struct TJigBlit {
    int32_t dx = 0, dy = 0; // destination corner in the target
    int32_t w = 0, h = 0;   // size of the area
    int32_t sx = 0, sy = 0; // source corner in the piece's surfaces
};

// Draws the w x h area at (sx, sy) of piece `jig`'s surfaces to (dx, dy) of `target` (24 or
// 32 bits; an alpha byte is left alone), clipped to `clip`, to the target and to the cut
// picture; clipping moves the source with the destination.
void DrawJigPixels(TMyBitmap& target, const TMyRect& clip, TJigBlit at, const TJigSurfaces& src,
                   const JIG_ITEM& jig, const TJigPaint& paint);

// Piece i from the surfaces of its orientation, its box (widened by the reach) placed with its
// top-left corner at (x, y) of the target.
void DrawJigAt(TMyBitmap& target, const TMyRect& clip, const TGameState& g, int32_t i,
               const TJigPaint& paint, int32_t x, int32_t y);

// Every piece in index order at its own place in the picture of its orientation, moved by
// (ox, oy): the assembled picture as cut and embossed, wherever the pieces lie on the table.
void DrawAssembled(TMyBitmap& target, const TGameState& g, const TJigPaint& paint, int32_t ox,
                   int32_t oy);

} // namespace quorl
