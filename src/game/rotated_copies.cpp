#include "game/rotated_copies.h"

#include "raster/compositing.h"

namespace quorl {

void MakeRotatedCopies(TGameState& g, IPlayerUi& ui, int32_t& step) {
    if (g.params.Cur.Rotate == 0) {
        for (size_t r = 1; r < 4; ++r) {
            g.draw.Picture[r].Release();
            g.draw.CutPic[r].Release();
        }
        return;
    }
    for (size_t r = 1; r < 4; ++r) {
        RotateCW(g.draw.Picture[r], g.draw.Picture[r - 1]);
        ui.StepProgress(++step);
    }
    for (size_t r = 1; r < 4; ++r) {
        RotateCWMargin(g.draw.CutPic[r], g.draw.CutPic[r - 1], CUT_MARGIN);
        ui.StepProgress(++step);
    }
}

} // namespace quorl
