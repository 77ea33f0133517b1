#include "tidy/progress.h"

#include <algorithm>
#include <vector>

namespace quorl {

TProgress ProgressOf(const TGameState& g) {
    TProgress p;
    if (!g.bGameLoaded) return p;
    const int32_t n = MinOf(g.PieceCount(), static_cast<int32_t>(g.aJigs.size()));
    if (n <= 0) return p;
    std::vector<int32_t> groups(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        groups[static_cast<size_t>(i)] = g.aJigs[static_cast<size_t>(i)].Group;
    std::sort(groups.begin(), groups.end());
    const auto count =
        static_cast<int32_t>(std::unique(groups.begin(), groups.end()) - groups.begin());
    // As the info window counts: with no two pieces joined nothing is placed; otherwise every
    // group beyond the first still waits for one join.
    const int32_t unsolved = count == n ? n : count - 1;
    p.pieces = n;
    p.placed = n - unsolved;
    p.percent = g.bSolved ? 100 : RoundHalfEven((n - unsolved) * 100.0 / n);
    return p;
}

} // namespace quorl
