// The options dialog's live preview of the effects on a sample piece.
#pragma once

#include "raster/my_bitmap.h"

#include <cstdint>

namespace quorl {

// The preview's default background, the grey of the dialog's swatch.
inline constexpr TColor PREVIEW_BACKGROUND = 0x989898;

// Fills `dst` with the background, draws the sample piece's side face or shadow (wood style 1
// or 2) and then the piece itself from `picture` with its emboss relief, computed by the game's
// rules in floating point. A pixel of `mask` whose first byte is 0 belongs to the piece. The
// three surfaces have the preview's size (only their common part is drawn).
void PreviewEffects(TMyBitmap& dst, const TMyBitmap& mask, const TMyBitmap& picture,
                    TColor woodColor, uint8_t woodStyle, uint8_t embossStyle,
                    TColor background = PREVIEW_BACKGROUND);

} // namespace quorl
