// The pixel rules that put one piece on a surface: the piece's own pixels from the picture
// (with its emboss relief, inverted when selected), and beyond its outline, towards the bottom
// right, its wood side face or its soft shadow over what is already there.
#pragma once

#include "effects/effect_options.h"
#include "game/game_state.h"
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quorl {

// What the drawing reads of the effect settings and of the game.
struct TJigPaint {
    uint8_t EmbossStyle = EMBOSS_NONE;
    uint8_t WoodStyle = WOOD_NONE;
    TColor WoodColor = DEFAULT_WOOD_COLOR;
    int32_t WoodDepth = 0; // the depth the wood edge maps were built with
    friend bool operator==(const TJigPaint&, const TJigPaint&) = default;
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

// The factor (of 256) that a soft shadow of depth k (1..7) keeps of each channel.
std::array<int32_t, 8> ShadowKeep(const TJigPaint& paint);

// For a drawing made once and shown over many backgrounds (a dragged group): the shadows that
// fall on what lies below are kept per pixel as a chain of depths, numbered 1..254 (0: none),
// each with the table of what it makes of a channel value.
class TShadowChains {
public:
    static constexpr uint8_t OPAQUE = 255; // a pixel of a colour, not a chain
    explicit TShadowChains(const TJigPaint& paint);
    // Chain `tag` followed by a shadow of depth k; 0 once there are too many chains.
    uint8_t Then(uint8_t tag, uint32_t k) {
        const uint8_t n = next_[tag][k];
        return n != 0 ? n : Add(tag, k);
    }
    [[nodiscard]] const std::array<uint8_t, 256>& Table(uint8_t tag) const { return tables_[tag]; }
    [[nodiscard]] bool Overflowed() const { return overflowed_; }

private:
    uint8_t Add(uint8_t tag, uint32_t k);
    std::array<int32_t, 8> keep_;
    std::vector<std::array<uint8_t, 256>> tables_;
    std::array<std::array<uint8_t, 8>, OPAQUE> next_{};
    bool overflowed_ = false;
};

// DrawJigPixels into a 32-bit sprite whose fourth byte marks what each pixel holds: OPAQUE for a
// colour (the pieces' own pixels, side faces, shadows over pieces drawn before), 0 for nothing,
// else the chain of shadows over what lies below. False when the chains ran out.
bool DrawJigSprite(TMyBitmap& sprite, const TMyRect& clip, TJigBlit at, const TJigSurfaces& src,
                   const JIG_ITEM& jig, const TJigPaint& paint, TShadowChains& chains);

// Piece i from the surfaces of its orientation, its box (widened by the reach) placed with its
// top-left corner at (x, y) of the target. Takes the whole game for the piece and the surfaces.
void DrawJigAt(TMyBitmap& target, const TMyRect& clip, const TGameState& g, int32_t i,
               const TJigPaint& paint, int32_t x, int32_t y);

// Every piece in index order at its own place in the picture of its orientation, moved by
// (ox, oy): the assembled picture as cut and embossed, wherever the pieces lie on the table.
// Takes the whole game: the piece count, the pieces and the surfaces.
void DrawAssembled(TMyBitmap& target, const TGameState& g, const TJigPaint& paint, int32_t ox,
                   int32_t oy);

} // namespace quorl
