#include "play/loose_marks.h"

#include "raster/compositing.h"

#include <cstdlib>

namespace quorl {

namespace {

constexpr int32_t kArrow = 22; // the arrow's length and width

void FillClipped(TMyBitmap& t, const TMyRect& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                 TColor c) {
    TMyRect r, in;
    r.InitSize(x, y, w, h);
    if (w > 0 && h > 0 && r.Intersect(clip, &in))
        FillBox(t, in.Left, in.Top, in.Width, in.Height, c);
}

// The arrow's box: it lies inside the window, its tip on the edge.
TMyRect ArrowBox(const TLooseMark& m) {
    TMyRect r;
    const int32_t x = m.dirX > 0 ? m.tipX - kArrow + 1 : m.dirX < 0 ? m.tipX : m.tipX - kArrow / 2;
    const int32_t y = m.dirY > 0 ? m.tipY - kArrow + 1 : m.dirY < 0 ? m.tipY : m.tipY - kArrow / 2;
    r.InitSize(x, y, kArrow, kArrow);
    return r;
}

} // namespace

void TLooseMarks::Show(std::vector<TLooseMark> marks) {
    marks_ = std::move(marks);
    elapsed_ = 0;
}

void TLooseMarks::End() {
    marks_.clear();
    elapsed_ = 0;
}

bool TLooseMarks::Tick(int32_t ms) {
    if (!Active() || ms <= 0) return false;
    const int32_t before = PulseStep();
    elapsed_ += ms;
    if (elapsed_ >= kShowMs) {
        End();
        return true;
    }
    return PulseStep() != before;
}

TMyRect TLooseMarks::Area() const {
    TMyRect a;
    for (const TLooseMark& m : marks_) {
        const TMyRect r = m.arrow ? ArrowBox(m) : m.outline;
        if (!r.IsEmpty()) a.Include(r.Left, r.Top, r.Right, r.Bottom);
    }
    return a;
}

void TLooseMarks::Draw(TMyBitmap& t, const TMyRect& clip) const {
    const int32_t step = PulseStep();
    // Yellow, orange, red and orange in turn: it catches the eye on any picture. The line
    // keeps its width, so a new step only paints over the last one.
    const TColor colours[4] = {MakeColor(255, 230, 0), MakeColor(255, 140, 0),
                               MakeColor(230, 20, 20), MakeColor(255, 140, 0)};
    const TColor colour = colours[step];
    const int32_t width = 3;
    for (const TLooseMark& m : marks_) {
        if (m.arrow) {
            const TMyRect b = ArrowBox(m);
            // A triangle: rows (or columns) narrowing toward the tip.
            for (int32_t k = 0; k < kArrow; ++k) {
                const int32_t half = (kArrow - 1 - k) / 2;
                if (m.dirX != 0 && m.dirY == 0) {
                    const int32_t x =
                        m.dirX > 0 ? m.tipX - (kArrow - 1 - k) : m.tipX + (kArrow - 1 - k);
                    FillClipped(t, clip, x, m.tipY - half, 1, 2 * half + 1, colour);
                } else if (m.dirY != 0 && m.dirX == 0) {
                    const int32_t y =
                        m.dirY > 0 ? m.tipY - (kArrow - 1 - k) : m.tipY + (kArrow - 1 - k);
                    FillClipped(t, clip, m.tipX - half, y, 2 * half + 1, 1, colour);
                } else {
                    // Toward a corner: a right triangle filling the corner of the box.
                    const int32_t y = m.dirY > 0 ? b.Bottom - k : b.Top + k;
                    const int32_t len = kArrow - k;
                    const int32_t x = m.dirX > 0 ? b.Right - len + 1 : b.Left;
                    FillClipped(t, clip, x, y, len, 1, colour);
                }
            }
            continue;
        }
        const TMyRect& r = m.outline;
        if (r.IsEmpty()) continue;
        FillClipped(t, clip, r.Left, r.Top, r.Width, width, colour);
        FillClipped(t, clip, r.Left, r.Bottom - width + 1, r.Width, width, colour);
        FillClipped(t, clip, r.Left, r.Top, width, r.Height, colour);
        FillClipped(t, clip, r.Right - width + 1, r.Top, width, r.Height, colour);
    }
}

} // namespace quorl
