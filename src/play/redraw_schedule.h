// What the play area still has to compose before it is shown, and what it changed since the
// front end last asked. Handlers ask for a full or a partial redraw as they change things; the
// controller's Redraw composes the request once at the end of the handler.
#pragma once

#include "raster/my_rect.h"

#include <cstdint>

namespace quorl {

// What the next Redraw composes: nothing, the whole play area, the requested rectangle, or
// nothing more because a drag step or a layering composed the whole area already.
enum class TRedrawMode : uint8_t { None, Full, Rect, Composed };

class TRedrawSchedule {
public:
    void RequestFull() { mode_ = TRedrawMode::Full; }
    // Adds r to the request; a full request stays full, a composed area stays composed.
    void RequestRect(const TMyRect& r) {
        if (mode_ == TRedrawMode::Full || r.IsEmpty()) return;
        if (mode_ == TRedrawMode::Rect)
            rect_.Include(r.Left, r.Top, r.Right, r.Bottom);
        else
            rect_ = r;
        if (mode_ != TRedrawMode::Composed) mode_ = TRedrawMode::Rect;
    }
    // The surface holds the whole scene already (a layering or a window drag step drew it).
    void MarkComposed() { mode_ = TRedrawMode::Composed; }
    [[nodiscard]] TRedrawMode Mode() const { return mode_; }
    [[nodiscard]] const TMyRect& Rect() const { return rect_; }
    // The request was composed.
    void Done() {
        mode_ = TRedrawMode::None;
        rect_.Clear();
    }

    // Pixels of the play area that were drawn and must reach the screen.
    void Changed(const TMyRect& r) {
        if (!r.IsEmpty()) changed_.Include(r.Left, r.Top, r.Right, r.Bottom);
    }
    // The union of everything drawn since the last call (empty when nothing changed).
    TMyRect TakeChanged() {
        const TMyRect r = changed_;
        changed_.Clear();
        return r;
    }

private:
    TRedrawMode mode_ = TRedrawMode::None;
    TMyRect rect_, changed_;
};

} // namespace quorl
