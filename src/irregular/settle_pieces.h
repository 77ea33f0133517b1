// The irregular cutter's last pass over its working surface.
//
// Lines meet at odd angles in an irregular cut, so the shared finishing steps can leave a few
// stray pixels behind: a line pixel at a junction that touches its piece only diagonally, a
// pixel the tidying gives to a piece just outside that piece's box, or a short edge drawn over
// by its neighbours so that the two pieces it separated no longer meet. Such pixels would show
// as holes in the picture and such neighbours would join pieces that do not adjoin.
#pragma once

#include "cut/cut_picture.h"

#include <cstdint>
#include <vector>

namespace quorl {

// Makes pieces 0 .. count - 1 a clean partition of the jigsaw rectangle: each piece is the
// 4-connected region of its colour around its seed (or its largest one when the seed was lost),
// cut-off pixels join a piece next to them, boxes grow to cover their pieces, and Near keeps
// only pieces that share a pixel side (the frame, index TotalTileNum, when the piece reaches
// the rectangle's border), listed on both sides.
// Returns the pieces whose seed lay in a region an earlier piece had already taken: a piece
// with the same key whose pixels ran together with theirs.
std::vector<int32_t> SettlePieces(TCutJob& cx, int32_t count);

} // namespace quorl
