#include "game/game_state.h"

#include <algorithm>
#include <cmath>

namespace quorl {

int32_t RoundHalfEven(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

std::vector<ORDER_ITEM> SortedOrder(std::span<const JIG_ITEM> jigs, int32_t n) {
    std::vector<ORDER_ITEM> order(static_cast<size_t>(std::max<int32_t>(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = {jigs[static_cast<size_t>(i)].Group, i};
    std::stable_sort(order.begin(), order.end(),
                     [](const ORDER_ITEM& a, const ORDER_ITEM& b) { return a.Group < b.Group; });
    return order;
}

void TGameState::AllocJigs(int32_t n) {
    FreeJigs();
    table.aJigs.assign(static_cast<size_t>(std::max(n, 0)), JIG_ITEM{});
    draw.aOrder.assign(static_cast<size_t>(std::max(n, 0)), ORDER_ITEM{});
}

void TGameState::FreeJigs() {
    table.aJigs = {};
    draw.aOrder = {};
}

void TGameState::UpdateJigGeometry(int32_t i) {
    JIG_ITEM& j = table.aJigs[static_cast<size_t>(i)];
    const TJigBox box = JigBoxIn(params.Cur, j, j.Rot);
    j.SrcX = box.x;
    j.SrcY = box.y;
    j.RotW = box.w;
    j.RotH = box.h;
}

void TGameState::SortOrder() {
    draw.aOrder = SortedOrder(table.aJigs, PieceCount());
}

bool TGameState::PiecesAssembled() const {
    const int32_t n = params.Cur.TotalTileNum;
    const std::vector<JIG_ITEM>& jigs = table.aJigs;
    if (n <= 0 || static_cast<size_t>(n) > jigs.size()) return false;
    for (int32_t i = 1; i < n; ++i) {
        const JIG_ITEM& j = jigs[static_cast<size_t>(i)];
        if (j.Group != jigs[0].Group || j.Rot != 0) return false;
    }
    return true;
}

namespace {

// How many different group numbers the first n pieces carry. Asked after every input event
// (the progress in the caption), so it marks the numbers off in a table when they lie close
// together, as they do in play, and sorts only numbers spread wider than that.
int32_t CountGroups(std::span<const JIG_ITEM> jigs, int32_t n) {
    if (n <= 0) return 0;
    const auto count = static_cast<size_t>(n);
    int32_t lo = jigs[0].Group, hi = lo;
    for (size_t i = 1; i < count; ++i) {
        lo = std::min(lo, jigs[i].Group);
        hi = std::max(hi, jigs[i].Group);
    }
    int32_t groups = 0;
    if (static_cast<int64_t>(hi) - lo < 4 * static_cast<int64_t>(count) + 64) {
        std::vector<uint8_t> seen(static_cast<size_t>(static_cast<int64_t>(hi) - lo) + 1, 0);
        for (size_t i = 0; i < count; ++i) {
            uint8_t& s = seen[static_cast<size_t>(static_cast<int64_t>(jigs[i].Group) - lo)];
            groups += s == 0;
            s = 1;
        }
        return groups;
    }
    std::vector<int32_t> numbers(count);
    for (size_t i = 0; i < count; ++i)
        numbers[i] = jigs[i].Group;
    std::sort(numbers.begin(), numbers.end());
    return static_cast<int32_t>(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
}

} // namespace

// Both counts leave the draw order as it is: they are asked while the player looks at the
// table. The groups are counted without an order; a window's count walks the pieces in group
// order.
bool TGameState::CountSolved(bool loaded, bool solved, int32_t& unsolved, int32_t& percent) const {
    unsolved = percent = -1;
    if (!loaded) return false;
    const int32_t n = std::max(PieceCount(), 0);
    int32_t u = n > 0 ? CountGroups(table.aJigs, n) - 1 : 0;
    if (u + 1 == n) u = n; // no two pieces joined
    unsolved = u;
    percent = solved || n == 0 ? 100 : RoundHalfEven((n - u) * 100.0 / n);
    return true;
}

int32_t TGameState::CountJigsIn(int32_t win) const {
    const std::vector<ORDER_ITEM> order = SortedOrder(table.aJigs, PieceCount());
    int32_t count = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const JIG_ITEM& j = table.aJigs[static_cast<size_t>(order[k].Index)];
        if (j.Win != win) continue;
        if (k == 0 || order[k].Group != order[k - 1].Group) ++count;
    }
    return count;
}

} // namespace quorl
