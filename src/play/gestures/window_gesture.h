// Moving, resizing, scrolling and panning a game window.
// Trigger: a left press on a window's caption, frame, resize zone, scroll arrow or thumb, or
// button (the thumbnail window also by its client); a right press on empty table of a window
// with scroll bars pans it. Moves follow the pointer; the release presses the button (close,
// zoom) when the pointer is still on it, and a moved window is kept within reach.
#pragma once

#include "play/gestures/pointer_hold.h"
#include "settings/settings.h"

#include <cstdint>

namespace quorl {

class TPlayController;

class TWindowGesture {
public:
    explicit TWindowGesture(TPlayController& c) : c_(c) {}
    // A left press on element `code` of window `win` (not a wheel step).
    void Start(TPointerHold& h, int32_t win, THitCode code, int32_t x, int32_t y);
    // Panning the current piece window from (x, y).
    void StartPan(TPointerHold& h, int32_t x, int32_t y);
    void Move(TPointerHold& h, int32_t x, int32_t y);
    // The release of a pan, or of a press on a window element.
    void EndPan(TPointerHold& h);
    void Release(TPointerHold& h, TMouseButton button, int32_t x, int32_t y);

private:
    void ResizeTo(const TWinDrag& d, TMyWin& w, int32_t x, int32_t y);

    TPlayController& c_;
};

} // namespace quorl
