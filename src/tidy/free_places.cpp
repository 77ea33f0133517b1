/*
 * Picks places for pieces on a grid of square cells. The obstacles strike cells out of a map, the
 * cells left over are listed with those in view first, and if they are too few the rest of the
 * places are made by shifting ones already found.
 */
#include "tidy/free_places.h"

#include <algorithm>

namespace quorl {

namespace {

// Floor division, also for negative numerators.
int32_t FloorDiv(int32_t a, int32_t b) {
    // Plain division rounds towards zero, so -1 / 4 would give 0; here it gives -((1 + 3) / 4) =
    // -1. The divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TFreePlaces FreePlaces(const TMyRect& area, int32_t step, int32_t size, int32_t count,
                       std::span<const TMyRect> obstacles, const TMyRect& prefer, bool growDown) {
    TFreePlaces out;
    if (count <= 0 || step <= 0 || size <= 0 || area.Width <= 0) return out;
    // The last cell needs room for `size`, not for a whole step: width 100, size 20 and step 30
    // give 80 / 30 + 1 = 3 columns. An area too narrow for one box still gets a column.
    const int32_t cols = MaxOf((area.Width - size) / step + 1, 1);
    int32_t rows = MaxOf((area.Height - size) / step + 1, growDown ? 0 : 1);
    // A growing area gets rows enough for every piece besides the ones obstacles take.
    if (growDown) {
        // A deliberate overestimate: each row an obstacle may touch counts as wholly lost, and
        // overlapping obstacles count twice. The cap of 1 << 20 below bounds the map however large
        // the obstacles are.
        int64_t blockedRows = 0;
        for (const TMyRect& o : obstacles)
            if (!o.IsEmpty()) blockedRows += (o.Height + size) / step + 1;
        rows += static_cast<int32_t>(
            std::min<int64_t>((count + cols - 1) / cols + blockedRows, 1 << 20));
    }
    const auto at = [cols](int32_t r, int32_t c) {
        return static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
    };
    std::vector<uint8_t> blocked(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    for (const TMyRect& o : obstacles) {
        if (o.IsEmpty()) continue;
        // Places whose box [x, x + size) meets the obstacle's columns, and the same for rows.
        const int32_t c0 = MaxOf(FloorDiv(o.Left - size + 1 - area.Left, step) + 1, 0);
        const int32_t c1 = MinOf(FloorDiv(o.Right - area.Left, step), cols - 1);
        const int32_t r0 = MaxOf(FloorDiv(o.Top - size + 1 - area.Top, step) + 1, 0);
        const int32_t r1 = MinOf(FloorDiv(o.Bottom - area.Top, step), rows - 1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                blocked[at(r, c)] = 1;
    }
    std::vector<TPlace> first, later;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            if (blocked[at(r, c)]) continue;
            const TPlace p{area.Left + c * step, area.Top + r * step};
            const bool inView = p.x >= prefer.Left && p.y >= prefer.Top &&
                                p.x + size - 1 <= prefer.Right && p.y + size - 1 <= prefer.Bottom;
            (inView ? first : later).push_back(p);
        }
    // Both lists were filled row by row, so the grid order holds within each part.
    first.insert(first.end(), later.begin(), later.end());
    const auto wanted = static_cast<size_t>(count);
    if (first.size() >= wanted) {
        first.resize(wanted);
        out.places = std::move(first);
        return out;
    }
    // Out of room: the rest lie half a step off the free places (or the area's corner).
    out.places = first;
    // Gives the loop a base to shift from and keeps the modulo from dividing by zero. The corner
    // is added after the copy, so it isn't itself handed out as a free place.
    if (first.empty()) first.push_back({area.Left, area.Top});
    for (size_t k = 0; out.places.size() < wanted; ++k) {
        const TPlace& p = first[k % first.size()];
        // The shift changes with each pass: with 3 bases and step 20, k = 0 to 2 shift by 10, k =
        // 3 to 5 by 20, then by 10 again.
        const int32_t shift = (step / 2) * static_cast<int32_t>(1 + (k / first.size()) % 2);
        // The left and top limits are applied last, so they win when the area is smaller than a
        // box.
        out.places.push_back({MaxOf(MinOf(p.x + shift, area.Right - size + 1), area.Left),
                              MaxOf(MinOf(p.y + shift, area.Bottom - size + 1), area.Top)});
        ++out.crowded;
    }
    return out;
}

} // namespace quorl
