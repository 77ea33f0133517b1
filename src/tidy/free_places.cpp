#include "tidy/free_places.h"

#include <algorithm>

namespace quorl {

TFreePlaces FreePlaces(const TMyRect& area, int32_t cell, int32_t count,
                       std::span<const TMyRect> obstacles, const TMyRect& prefer, bool growDown) {
    TFreePlaces out;
    if (count <= 0 || cell <= 0 || area.Width <= 0) return out;
    const int32_t cols = MaxOf(area.Width / cell, 1);
    int32_t rows = MaxOf(area.Height / cell, growDown ? 0 : 1);
    // A growing area gets rows enough for every piece besides the ones obstacles take.
    if (growDown) {
        int64_t blockedRows = 0;
        for (const TMyRect& o : obstacles)
            if (!o.IsEmpty()) blockedRows += o.Height / cell + 2;
        rows += static_cast<int32_t>(
            std::min<int64_t>((count + cols - 1) / cols + blockedRows, 1 << 20));
    }
    std::vector<uint8_t> blocked(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    for (const TMyRect& o : obstacles) {
        if (o.IsEmpty()) continue;
        const int32_t c0 = MaxOf((o.Left - area.Left) / cell - (o.Left < area.Left ? 1 : 0), 0);
        const int32_t r0 = MaxOf((o.Top - area.Top) / cell - (o.Top < area.Top ? 1 : 0), 0);
        const int32_t c1 = MinOf((o.Right - area.Left) / cell, cols - 1);
        const int32_t r1 = MinOf((o.Bottom - area.Top) / cell, rows - 1);
        if (o.Right < area.Left || o.Bottom < area.Top) continue;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                blocked[static_cast<size_t>(r) * static_cast<size_t>(cols) +
                        static_cast<size_t>(c)] = 1;
    }
    std::vector<TPlace> first, later;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            if (blocked[static_cast<size_t>(r) * static_cast<size_t>(cols) +
                        static_cast<size_t>(c)])
                continue;
            const TPlace p{area.Left + c * cell, area.Top + r * cell};
            const bool inView = p.x >= prefer.Left && p.y >= prefer.Top &&
                                p.x + cell - 1 <= prefer.Right && p.y + cell - 1 <= prefer.Bottom;
            (inView ? first : later).push_back(p);
        }
    first.insert(first.end(), later.begin(), later.end());
    const auto wanted = static_cast<size_t>(count);
    if (first.size() >= wanted) {
        first.resize(wanted);
        out.places = std::move(first);
        return out;
    }
    // Out of room: the rest lie half a cell off the free cells (or the area's corner).
    out.places = first;
    if (first.empty()) first.push_back({area.Left, area.Top});
    for (size_t k = 0; out.places.size() < wanted; ++k) {
        const TPlace& p = first[k % first.size()];
        const int32_t shift = (cell / 2) * static_cast<int32_t>(1 + (k / first.size()) % 2);
        out.places.push_back({MinOf(p.x + shift, area.Right - cell + 1),
                              MinOf(p.y + shift, area.Bottom - cell + 1)});
        ++out.crowded;
    }
    return out;
}

} // namespace quorl
