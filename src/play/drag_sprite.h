// The held pieces drawn once, when they are picked up, and then only moved: each drag step puts
// the sprite over the cached scene instead of drawing every held piece with its effects again.
// A pixel of the sprite is a colour, nothing, or a chain of shadows that darkens whatever lies
// below it, so the sprite shows exactly what drawing the pieces there would.
#pragma once

#include "effects/piece_pixels.h"
#include "game/game_state.h"
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorl {

// One held piece as the sprite drew it: where it lay relative to the anchor piece, and what
// else decides its pixels.
struct THeldPiece {
    int32_t index = 0;
    int32_t dx = 0, dy = 0; // its place minus the anchor's, table coordinates
    uint8_t rot = 0;
    uint8_t selected = 0;
    friend bool operator==(const THeldPiece&, const THeldPiece&) = default;
};

class TDragSprite {
public:
    // Draws `held` (in drawing order, the anchor piece among them) into the sprite; false (and
    // empty) when it cannot be drawn as a sprite. Takes the whole game: the frame's place, the
    // pieces and the surfaces.
    bool Build(const TGameState& g, const TJigPaint& paint, int32_t anchor,
               std::vector<THeldPiece> held);
    void Release();
    [[nodiscard]] bool Empty() const { return pixels_.Width() == 0; }
    // Whether the sprite shows `held` of `anchor` with `paint`.
    [[nodiscard]] bool Shows(int32_t anchor, const TJigPaint& paint,
                             const std::vector<THeldPiece>& held) const;
    // The play-area rectangle the sprite covers with the anchor's box corner at (x, y).
    [[nodiscard]] TMyRect Box(int32_t x, int32_t y) const;
    // Draws the sprite with the anchor's box corner at (x, y) of a 32-bit target, within `clip`.
    void Draw(TMyBitmap& target, const TMyRect& clip, int32_t x, int32_t y) const;
    // The target's `area` becomes `below` (a surface of its size, 32 bits) with the sprite drawn
    // over it as Draw does, in one pass.
    void DrawOver(TMyBitmap& target, const TMyBitmap& below, const TMyRect& area,
                  const TMyRect& clip, int32_t x, int32_t y) const;

private:
    // Draw and DrawOver: `area` lies within the target.
    void Put(TMyBitmap& target, const TMyBitmap& below, const TMyRect& area, const TMyRect& clip,
             int32_t x, int32_t y) const;
    // A stretch of one row: colours to copy, or pixels whose chain of shadows darkens the target.
    struct TRun {
        int32_t x = 0, n = 0;
        bool opaque = false;
    };
    TMyBitmap pixels_; // 32 bits: colour, and in the fourth byte what the pixel holds
    std::optional<TShadowChains> chains_;
    std::vector<TRun> runs_;
    std::vector<uint32_t> rowRuns_; // runs of row y: rowRuns_[y] .. rowRuns_[y + 1]
    int32_t anchor_ = -1;
    int32_t anchorX_ = 0, anchorY_ = 0; // the anchor's box corner in the sprite
    TJigPaint paint_;
    std::vector<THeldPiece> held_;
};

} // namespace quorl
