// What starting or loading a game asks of the table (the game windows and the play area). The
// play controller implements it; the game start and the saved-game loader call it, so neither
// needs to know how windows are laid out or drawn.
#pragma once

#include <cstdint>
#include <string>

namespace quorl {

class IGameTable {
public:
    virtual ~IGameTable() = default;

    // Before a start: hide every pocket, and hide the thumbnail window and the glass for the
    // duration, remembering whether they were shown.
    virtual void HideForStart() = 0;
    // TableW x TableH for a w x h picture; table window 0 gets that content at view (0, 0) and
    // is laid out, table window 1 copies its geometry.
    virtual void SetUpTable(int32_t w, int32_t h) = 0;
    // The thumbnail window's limits and size for a w x h picture.
    virtual void SetUpThumbWin(int32_t w, int32_t h) = 0;
    // Every pocket: no pieces, hidden, caption refreshed, content size recomputed.
    virtual void ResetPockets() = 0;
    // After a successful start or load: sort the draw order, render the thumbnail, give the
    // pockets the table size as their limit, show `side`, reset the drag state, bring back the
    // thumbnail window and the glass when they were shown before, and redraw everything.
    virtual void ShowNewGame(int32_t side) = 0;
    // After a failed start: bring back the thumbnail window and the glass when they were shown
    // and redraw, so the player can carry on with the table as it is.
    virtual void AbortStart() = 0;
    // The largest play area of the current window mode: the table is at least this large.
    virtual void TableMinimum(int32_t& w, int32_t& h) const = 0;
};

} // namespace quorl
