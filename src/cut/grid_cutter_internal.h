// The grid cutter's steps, open to tests: what a cut sets up once and the drawing of one side.
#pragma once

#include "cut/grid_cutter.h"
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

// The candidate templates of a grid shape style: its first `gridTabs` tab shapes.
std::span<const int32_t> GridCandidates(int32_t shapeStyle);
TGridSetup PrepareGrid(const TCutJob& cx);

// Draws the side from corner a to corner b with its knob on `side`, in colour c, choosing the
// template and mirroring at random. True when the side was copied from the sheet.
bool GridSide(TCutJob& cx, const TGridSetup& setup, TPointI a, TPointI b, int32_t side, TColor c);

} // namespace quorl
