// The grid cutter (shape styles 4..6): every piece is one grid cell, every side between two
// cells carries one tab. Sides of 20..48 pixels are copied from the pixel tab sheet, longer
// ones are drawn from the grid templates. Its steps, for tests, are in grid_cutter_internal.h.
#pragma once

#include "cut/cut_picture.h"

namespace quorl {

// The whole cut from the current JIG_P: pieces, boxes, neighbours, the frame piece and the
// published cut picture. A piece that cannot be filled is reported to the player; the cut is
// still completed.
void CutGrid(TCutJob& cx);

} // namespace quorl
