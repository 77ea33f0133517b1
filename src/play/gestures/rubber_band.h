// The rubber band: a selection rectangle drawn on the table.
// Trigger: a left press without modifiers on empty table of a piece window (no piece under the
// pointer). It clears the selection; moves stretch the rectangle's far corner; the release
// selects every group that lies inside it.
#pragma once

#include "play/gestures/pointer_hold.h"

#include <cstdint>

namespace quorl {

class TPlayController;

class TRubberBand {
public:
    explicit TRubberBand(TPlayController& c) : c_(c) {}
    void Start(TPointerHold& h, int32_t x, int32_t y);
    void Stretch(TPointerHold& h, int32_t x, int32_t y);
    void Release(TPointerHold& h);

private:
    TPlayController& c_;
};

} // namespace quorl
