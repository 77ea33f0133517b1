// Emboss offsets: each piece pixel near the upper and left outline is lightened and near the
// lower and right outline darkened, as if lit from the top left. The offset e lives in the cut
// picture's red byte as 128 + e; the piece drawing adds e to every channel.
#pragma once

#include "game/game_state.h"
#include "game/piece_box.h"
#include "raster/my_bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quorl {

// Directions in the order the weights are given: left, up, right, down, up-left, up-right,
// down-right, down-left.
inline constexpr int32_t EMBOSS_DIRS = 8;
inline constexpr std::array<int32_t, EMBOSS_DIRS> EMBOSS_DX{-1, 0, 1, 0, -1, 1, 1, -1};
inline constexpr std::array<int32_t, EMBOSS_DIRS> EMBOSS_DY{0, -1, 0, 1, -1, -1, 1, 1};

struct TEmbossParams {
    int32_t t = 0; // reach in pixels
    std::array<int32_t, EMBOSS_DIRS> weights{};
};

// Paper (1), Cardboard (2) or Fat Card (3); styles above 3 count as Fat Card, style 0 gives
// reach 0 with the Fat Card weights.
TEmbossParams EmbossParams(int32_t style);

// Working memory of EmbossPiece, kept from piece to piece.
struct TEmbossScratch {
    std::vector<uint8_t> kind, prev, cur;
    std::vector<int32_t> sum;
};

// Writes the offsets of the piece with key `key` whose box is `box` into the cut picture's red
// bytes (pixels whose offset is 0 keep their red byte). Only the key bytes are read, so pieces
// may be embossed in any order.
void EmbossPiece(TMyBitmap& cut, const TJigBox& box, uint8_t key, const TEmbossParams& params);
void EmbossPiece(TMyBitmap& cut, const TJigBox& box, uint8_t key, const TEmbossParams& params,
                 TEmbossScratch& scratch);

// Every piece of the game in index order, in the cut picture of orientation r.
void BuildEmboss(TGameState& g, int32_t r, int32_t style);

// Removes all offsets: red 128 and green 0 in every pixel.
void ClearEmboss(TMyBitmap& cut);

} // namespace quorl
