// The irregular cutter (shape styles 0..3): the cells of irregular_cells.h painted into the cut
// picture, every boundary between two cells straight or with a tab whose knob keeps clear of
// the sites and of every line drawn before it. Its steps, for tests and benchmarks, are in
// irregular_cut_internal.h.
#pragma once

#include "cut/cut_picture.h"
#include "figures/figures.h"

namespace quorl {

// The whole cut of shape styles 0..3 from the current JIG_P; style 3 with the figures of the
// library given (none without one).
void CutIrregular(TCutJob& cx, const TFigureLibrary& figures = NoFigures());

} // namespace quorl
