// What "Find Loose Pieces" shows for a few seconds: a pulsing outline around every group the
// player cannot see, and for a group outside the view an arrow at the window's edge pointing
// to it. The controller's timer ticks drive the pulse; the marks end by themselves.
#pragma once

#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <cstdint>
#include <vector>

namespace quorl {

struct TLooseMark {
    TMyRect outline;            // play-area rectangle around the group, clipped to the window
    bool arrow = false;         // the group lies outside the view
    int32_t tipX = 0, tipY = 0; // the arrow's tip, on the window's edge
    int32_t dirX = 0, dirY = 0; // where it points, a unit step of -1, 0 or 1 on each axis
};

class TLooseMarks {
public:
    static constexpr int32_t kShowMs = 4000;
    static constexpr int32_t kPulseMs = 150; // one step of the four-step pulse (a new colour)

    void Show(std::vector<TLooseMark> marks);
    void End();
    [[nodiscard]] bool Active() const { return !marks_.empty(); }
    [[nodiscard]] const std::vector<TLooseMark>& Marks() const { return marks_; }
    [[nodiscard]] int32_t PulseStep() const { return (elapsed_ / kPulseMs) % 4; }
    // Advances the clock; true when the picture changed (a new pulse step, or the end).
    bool Tick(int32_t ms);
    // The play-area rectangle the marks cover (empty without marks).
    [[nodiscard]] TMyRect Area() const;
    // Draws the marks over the composed play area, within `clip`.
    void Draw(TMyBitmap& target, const TMyRect& clip) const;

private:
    std::vector<TLooseMark> marks_;
    int32_t elapsed_ = 0;
};

} // namespace quorl
