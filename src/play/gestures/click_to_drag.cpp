/*
 * Lets a click, not a held button, carry pieces. Press notes where the button went down, and
 * KeepsCarrying compares the release with it, so both need the same hold, in that order.
 */
#include "play/gestures/click_to_drag.h"

#include "play/play_controller.h"
#include "play/win_layout.h"

#include <cstdlib>

namespace quorl {

bool TClickToDrag::Carrying() const {
    return c_.flags_.bGameLoaded && c_.params_.Play.bClickToDrag && c_.hold_.iDragMode == DM_PIECES;
}

bool TClickToDrag::Press(TPointerHold& h, int32_t x, int32_t y) {
    // The hold is left untouched, so clickPending stays false and the coming release drops the
    // pieces.
    if (c_.hold_.iDragMode == DM_PIECES) return false;
    h.clickPending = true;
    h.pressX = x;
    h.pressY = y;
    return true;
}

void TClickToDrag::ReturnToWindow() {
    TGameState& g = c_.g_;
    if (c_.params_.Play.bClickToDrag && c_.hold_.iDragMode == DM_PIECES &&
        g.table.Wins.Current < 0 && c_.hold_.iCurJig >= 0)
        ActivateWin(g.table.Wins, c_.glass_.Win,
                    g.table.aJigs[static_cast<size_t>(c_.hold_.iCurJig)].Win);
}

bool TClickToDrag::KeepsCarrying(TPointerHold& h, int32_t x, int32_t y) {
    if (!c_.params_.Play.bClickToDrag || c_.hold_.iDragMode != DM_PIECES || !h.clickPending)
        return false;
    // Cleared whatever the distance, so one press answers for one release.
    h.clickPending = false;
    // A click picks up; the pieces stay on the pointer until the next click.
    return std::abs(x - h.pressX) <= 1 && std::abs(y - h.pressY) <= 2;
}

} // namespace quorl
