// The grid cutter (shape styles 4..6): every piece is one grid cell, every side between two
// cells carries one tab. Sides of 20..48 pixels are copied from the pixel tab sheet, longer
// ones are drawn from the grid templates.
#pragma once

#include "cut/cut_picture.h"
#include "cut/tab_curves.h"
#include "cut/tab_sheet.h"
#include "cut/tab_templates.h"

#include <cstdint>
#include <span>

namespace quorl {

// What a grid cut sets up once: the templates a side may draw from, the grid set, and what
// was measured from the sheet.
struct TGridSetup {
    std::span<const int32_t> candidates;
    std::span<const TAB_TEMPLATE> templates;
    TSheetKeys keys;
    bool useSheet = false;
};

// The candidate templates of a shape style: 4 one shape, 5 four, 6 all six.
std::span<const int32_t> GridCandidates(int32_t shapeStyle);
TGridSetup PrepareGrid(const TCutJob& cx);

// Draws the side from corner a to corner b with its knob on `side`, in colour c, choosing the
// template and mirroring at random. True when the side was copied from the sheet.
bool GridSide(TCutJob& cx, const TGridSetup& setup, TPointI a, TPointI b, int32_t side, TColor c);

// The whole cut from the current JIG_P: pieces, boxes, neighbours, the frame piece and the
// published cut picture. A piece that cannot be filled is reported to the player; the cut is
// still completed.
void CutGrid(TCutJob& cx);

} // namespace quorl
