#include "game/rotated_copies.h"

#include "raster/compositing.h"

namespace quorl {

void MakeRotatedCopies(TDrawState& d, bool rotate, IPlayerUi& ui, int32_t& step) {
    for (size_t r = 1; r < 4; ++r)
        d.CutPic[r].Release();
    if (!rotate) return;
    // The turned copies are made before the progress is told: telling it runs the event loop,
    // which may draw from these surfaces.
    for (size_t r = 1; r < 4; ++r)
        RotateCWMargin(d.CutPic[r], d.CutPic[r - 1], CUT_MARGIN);
    for (int32_t k = 0; k < 6; ++k)
        ui.StepProgress(++step);
}

} // namespace quorl
