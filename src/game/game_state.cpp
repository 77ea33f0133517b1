#include "game/game_state.h"

#include <algorithm>
#include <cmath>

namespace quorl {

int32_t RoundHalfEven(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

void TGameState::AllocJigs(int32_t n) {
    FreeJigs();
    aJigs.assign(static_cast<size_t>(std::max(n, 0)), JIG_ITEM{});
    aOrder.assign(static_cast<size_t>(std::max(n, 0)), ORDER_ITEM{});
}

void TGameState::FreeJigs() {
    aJigs = {};
    aOrder = {};
}

void TGameState::UpdateJigGeometry(int32_t i) {
    JIG_ITEM& j = aJigs[static_cast<size_t>(i)];
    const TJigBox box = JigBoxIn(Cur, j, j.Rot);
    j.SrcX = box.x;
    j.SrcY = box.y;
    j.RotW = box.w;
    j.RotH = box.h;
}

void TGameState::SortOrder() {
    const int32_t n = PieceCount();
    aOrder.resize(static_cast<size_t>(std::max<int32_t>(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        aOrder[static_cast<size_t>(i)] = {aJigs[static_cast<size_t>(i)].Group, i};
    std::stable_sort(aOrder.begin(), aOrder.end(),
                     [](const ORDER_ITEM& a, const ORDER_ITEM& b) { return a.Group < b.Group; });
}

bool TGameState::PiecesAssembled() const {
    const int32_t n = Cur.TotalTileNum;
    if (n <= 0 || static_cast<size_t>(n) > aJigs.size()) return false;
    for (int32_t i = 1; i < n; ++i) {
        const JIG_ITEM& j = aJigs[static_cast<size_t>(i)];
        if (j.Group != aJigs[0].Group || j.Rot != 0) return false;
    }
    return true;
}

bool TGameState::CountSolved(int32_t& unsolved, int32_t& percent) {
    unsolved = percent = -1;
    if (!bGameLoaded) return false;
    SortOrder();
    const auto n = static_cast<int32_t>(aOrder.size());
    int32_t u = 0;
    for (size_t k = 1; k < aOrder.size(); ++k)
        if (aOrder[k].Group != aOrder[k - 1].Group) ++u;
    if (u + 1 == n) u = n; // no two pieces joined
    unsolved = u;
    percent = bSolved || n == 0 ? 100 : RoundHalfEven((n - u) * 100.0 / n);
    return true;
}

int32_t TGameState::CountJigsIn(int32_t win) {
    SortOrder();
    int32_t count = 0;
    for (size_t k = 0; k < aOrder.size(); ++k) {
        const JIG_ITEM& j = aJigs[static_cast<size_t>(aOrder[k].Index)];
        if (j.Win != win) continue;
        if (k == 0 || aOrder[k].Group != aOrder[k - 1].Group) ++count;
    }
    return count;
}

} // namespace quorl
