// Click-to-drag: pieces carried without a button held.
// Trigger: with the mouse scheme's click-to-drag on, a left click on a piece (press and release
// at most 1 pixel apart across and 2 down) picks it up; the pieces then follow the pointer, over
// window elements too, until the next left click drops them. A press and release further apart
// drop at once, as a plain drag does.
#pragma once

#include "play/gestures/pointer_hold.h"

#include <cstdint>

namespace quorl {

class TPlayController;

class TClickToDrag {
public:
    explicit TClickToDrag(TPlayController& c) : c_(c) {}
    // Pieces are carried by click-to-drag (the press goes to them, not to window elements).
    [[nodiscard]] bool Carrying() const;
    // A left press that may pick up; false while pieces are carried (the press is ignored).
    bool Press(TPointerHold& h, int32_t x, int32_t y);
    // A release with nothing current: the carried pieces' window becomes current.
    void ReturnToWindow();
    // A left release: true when it ends a click that picked pieces up, which stay carried.
    bool KeepsCarrying(TPointerHold& h, int32_t x, int32_t y);

private:
    TPlayController& c_;
};

} // namespace quorl
