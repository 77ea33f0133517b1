// Keys of the irregular cutter's pieces beyond the grid's pattern.
//
// The 3 x 3 key pattern gives different keys to cells up to two rows and columns apart, but
// relaxed cells, tabs and figures can bring two pieces with the same key (three or more cells
// apart on the grid) together: a pixel of one then lies in the other's box, where it would
// belong to both, or their pixels run into one region. Such a piece needs a key of its own.
#pragma once

#include "cut/cut_picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

// A key for piece q that none of the other pieces 0 .. count - 1 whose box overlaps q's box
// has: the first free one of the grid's keys 25, 50, .. 225, else the first free other value
// (never 0, 255 or the frame's 5); 0 when every value is taken.
uint8_t FreeKey(std::span<const JIG_ITEM> jigs, int32_t count, int32_t q);

// Pieces 0 .. count - 1, after the pieces are settled: the later piece of each same-key pair
// whose boxes overlap in a pixel of that key gets a free key, and its pixels are recoloured.
// Returns the pieces it could not part so, their pixels not a region of their own (it runs
// into another piece's or out of their box), or their seed not on their colour.
std::vector<int32_t> SeparateKeys(TCutJob& cx, int32_t count);

} // namespace quorl
