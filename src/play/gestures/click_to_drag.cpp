#include "play/gestures/click_to_drag.h"

#include "play/play_controller.h"
#include "play/win_layout.h"

#include <cstdlib>

namespace quorl {

bool TClickToDrag::Carrying() const {
    return c_.g_.bGameLoaded && c_.params_.Play.bClickToDrag && c_.g_.iDragMode == DM_PIECES;
}

bool TClickToDrag::Press(TPointerHold& h, int32_t x, int32_t y) {
    if (c_.g_.iDragMode == DM_PIECES) return false;
    h.clickPending = true;
    h.pressX = x;
    h.pressY = y;
    return true;
}

void TClickToDrag::ReturnToWindow() {
    TGameState& g = c_.g_;
    if (c_.params_.Play.bClickToDrag && g.iDragMode == DM_PIECES && g.Wins.Current < 0 &&
        g.iCurJig >= 0)
        ActivateWin(g.Wins, c_.glass_.Win, g.aJigs[static_cast<size_t>(g.iCurJig)].Win);
}

bool TClickToDrag::KeepsCarrying(TPointerHold& h, int32_t x, int32_t y) {
    if (!c_.params_.Play.bClickToDrag || c_.g_.iDragMode != DM_PIECES || !h.clickPending)
        return false;
    h.clickPending = false;
    // A click picks up; the pieces stay on the pointer until the next click.
    return std::abs(x - h.pressX) <= 1 && std::abs(y - h.pressY) <= 2;
}

} // namespace quorl
