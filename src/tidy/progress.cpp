/*
 * Turns the game's count of unsolved pieces into placed, total and percent, all zero when there is
 * no count.
 */
#include "tidy/progress.h"

namespace quorl {

TProgress ProgressOf(const TGameState& g, bool loaded, bool solved) {
    TProgress p;
    int32_t unsolved = 0, percent = 0;
    if (!g.CountSolved(loaded, solved, unsolved, percent) || g.PieceCount() <= 0) return p;
    p.pieces = g.PieceCount();
    p.placed = p.pieces - unsolved;
    p.percent = percent;
    return p;
}

} // namespace quorl
