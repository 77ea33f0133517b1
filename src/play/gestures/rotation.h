// Turning a group a quarter about the pointer.
// Trigger: with rotation on, a press with the mouse scheme's counter-clockwise or clockwise
// combination (counter-clockwise is tested first), or a wheel step, over a piece or while
// pieces are held. The frame's group does not turn; held pieces stay under the pointer.
#pragma once

#include "play/gestures/pointer_hold.h"

#include <cstdint>

namespace quorl {

class TPlayController;

class TRotation {
public:
    explicit TRotation(TPlayController& c) : c_(c) {}
    void RotateAt(TPointerHold& h, int32_t x, int32_t y, bool clockwise);

private:
    TPlayController& c_;
};

} // namespace quorl
