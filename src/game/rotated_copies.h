// The quarter-turned copies of the picture and the cut picture that a game with rotation
// draws its turned pieces from.
#pragma once

#include "game/game_state.h"
#include "game/player_ui.h"

#include <cstdint>

namespace quorl {

// With `rotate`: orientation r + 1 of the picture is orientation r turned clockwise, and the
// same for the cut picture with a turn that keeps its margin at the right and bottom; the
// progress advances (`step` + 1) six times, once all six turns are done. Without, the
// orientations 1..3 are released.
void MakeRotatedCopies(TDrawState& d, bool rotate, IPlayerUi& ui, int32_t& step);

} // namespace quorl
