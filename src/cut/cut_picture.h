// The cut picture every cutter produces, and the finishing steps the cutters share.
//
// The cut picture is a 24-bit surface of (ImageW + 5) x (ImageH + 5): a piece's pixels hold
// CutColor(MaskId), the frame CutColor(5), the 5-pixel margin at the right and bottom is black.
// While a cutter runs it draws on its own working surface, where white marks pixels that belong
// to no piece yet.
#pragma once

#include "cut/cut_job.h"
#include "game/game_state.h"
#include "game/player_ui.h"
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <cstdint>
#include <string>
#include <variant>

namespace quorl {

inline constexpr TColor CUT_WHITE = 0xFFFFFF;

// The working surface: white over ImageW x ImageH, black margin at the right and bottom.
void NewWorkSurface(TCutJob& cx);
// FloodFill from the piece's (SiteX, SiteY) with its cut colour; with `trackBounds` the filled
// area's bounding rectangle is merged into the piece's box.
void FillPiece(TCutJob& cx, int32_t index, bool trackBounds);
// Grows a piece's box to cover the inclusive rectangle r (nothing for an empty r).
void GrowBox(JIG_ITEM& j, const TPlainRect& r);
// With a frame: the white ring outside the jigsaw rectangle becomes CutColor(5).
void FillFrame(TCutJob& cx);
// Absorbs white pockets touching colour c inside `rect` (inclusive corners, clipped to the
// picture) and returns the bounding box of the c pixels met by the scan: left = top = 10000,
// right = bottom = -10000 when there were none.
TPlainRect AbsorbPockets(TCutJob& cx, TPlainRect rect, TColor c);
// Straightens the jigsaw rectangle's outermost rows and columns and replaces isolated pixels.
void TidyEdges(TCutJob& cx);
// With a frame: appends the frame piece at index TotalTileNum and counts it.
void AddFramePiece(TCutJob& cx);

inline constexpr const char* GRID_PAINT_ERROR =
    "Jigsaw has not been cut properly! Please reopen the puzzle.";
// The irregular cutter's second message.
TUiText PaintErrorText();

// Adds the messages that piece `index` could not be filled from (x, y), then `second`.
void AddPaintError(TCutJob& cx, int32_t index, int32_t x, int32_t y, TCutMessage second);

} // namespace quorl
