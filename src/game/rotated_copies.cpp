#include "game/rotated_copies.h"

#include "raster/turned_view.h"

#include <algorithm>

namespace quorl {

void MakeRotatedCopies(TDrawState& d, bool rotate, IPlayerUi& ui, int32_t& step) {
    for (TMyBitmap& relief : d.TurnedRelief)
        relief.Release();
    if (!rotate || d.CutPic.Width() == 0) return;
    // Each turned orientation starts with the offsets the cut picture holds, turned along; its
    // margin holds none (0), as a turned copy of the whole cut picture would.
    const TMyBitmap& cut = d.CutPic;
    for (int32_t r = 1; r < 4; ++r) {
        const bool across = (r & 1) != 0;
        TMyBitmap& relief = d.ReliefIn(r);
        if (!relief.CreateIndexed8(across ? cut.Height() : cut.Width(),
                                   across ? cut.Width() : cut.Height()))
            continue;
        const TTurnedView from(cut, r, cut.Width() - CUT_MARGIN, cut.Height() - CUT_MARGIN);
        const ptrdiff_t column = from.ColumnStep();
        // In square tiles, so that the reads across the cut picture's rows stay in cache.
        constexpr int32_t kTile = 64;
        for (int32_t y0 = 0; y0 < from.Height(); y0 += kTile)
            for (int32_t x0 = 0; x0 < from.Width(); x0 += kTile) {
                const int32_t y1 = std::min(y0 + kTile, from.Height());
                const int32_t x1 = std::min(x0 + kTile, from.Width());
                for (int32_t y = y0; y < y1; ++y) {
                    const uint8_t* s = from.PixelPtr(x0, y) + 2;
                    uint8_t* o = relief.RowPtr(y);
                    for (int32_t x = x0; x < x1; ++x, s += column)
                        o[x] = *s;
                }
            }
    }
    for (int32_t k = 0; k < 6; ++k)
        ui.StepProgress(++step);
}

} // namespace quorl
