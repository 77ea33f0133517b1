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

// The rows of orientation 0, from `from` up to `to` (excluded), whose pixels a call writes, in
// whatever orientation they lie after turning; the margin's pixels count to the row they would
// turn from, before 0 or past the picture. Calls for rows that do not overlap write disjoint
// pixels, each as the call for all rows would, so they can run side by side.
struct TEmbossRows {
    int32_t from = INT32_MIN, to = INT32_MAX;
};

// Working memory of EmbossPiece, kept from piece to piece.
struct TEmbossScratch {
    std::vector<uint8_t> kind, prev, cur;
    std::array<std::vector<int32_t>, 4> sums; // one per orientation summed at once
};

// Writes the offsets of the piece with key `key` whose box is `box` into the cut picture's red
// bytes (pixels whose offset is 0 keep their red byte). Only the key bytes are read, so pieces
// may be embossed in any order.
void EmbossPiece(TMyBitmap& cut, const TJigBox& box, uint8_t key, const TEmbossParams& params);
void EmbossPiece(TMyBitmap& cut, const TJigBox& box, uint8_t key, const TEmbossParams& params,
                 TEmbossScratch& scratch);

// The same for the piece in all four orientations at once (`cuts` as a game with rotation holds
// them, `box` its box in orientation 0): its walks are taken once and weighed for each turn.
// False, with nothing written, when the box reaches into the margin or beyond the picture:
// there the surroundings differ from turn to turn, and each orientation needs EmbossPiece.
bool EmbossPieceTurned(std::array<TMyBitmap, 4>& cuts, const TJigBox& box, uint8_t key,
                       const TEmbossParams& params, TEmbossScratch& scratch, TEmbossRows rows = {});

// Every piece of the game in index order, in the cut picture of orientation r. Both take the
// whole game: the grid, the pieces and the cut pictures.
void BuildEmboss(TGameState& g, int32_t r, int32_t style, TEmbossRows rows = {});
// Every piece in index order in all four orientations of a game with rotation; the same bytes
// as BuildEmboss for r = 0..3.
void BuildEmbossTurned(TGameState& g, int32_t style, TEmbossRows rows = {});

// Removes all offsets: red 128 and green 0 in every pixel.
void ClearEmboss(TMyBitmap& cut);

} // namespace quorl
