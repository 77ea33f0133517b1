/*
 * Fills or releases orientations 1 to 3 of both pictures; orientation 0 is only read, so it must
 * be complete beforehand.
 */
#include "game/rotated_copies.h"

#include "raster/compositing.h"

namespace quorl {

void MakeRotatedCopies(TGameState& g, IPlayerUi& ui, int32_t& step) {
    if (g.Cur.Rotate == 0) {
        for (size_t r = 1; r < 4; ++r) {
            g.Picture[r].Release();
            g.CutPic[r].Release();
        }
        return;
    }
    // Ascending order matters, since each turn reads the result of the one before.
    for (size_t r = 1; r < 4; ++r) {
        RotateCW(g.Picture[r], g.Picture[r - 1]);
        ui.StepProgress(++step);
    }
    for (size_t r = 1; r < 4; ++r) {
        RotateCWMargin(g.CutPic[r], g.CutPic[r - 1], CUT_MARGIN);
        ui.StepProgress(++step);
    }
}

} // namespace quorl
