// The quarter-turned copies of the cut picture that a game with rotation hit-tests and draws
// its turned pieces with (the picture itself is read turned in place, TDrawState::PictureIn).
#pragma once

#include "game/game_state.h"
#include "game/player_ui.h"

#include <cstdint>

namespace quorl {

// With `rotate`: orientation r + 1 of the cut picture is orientation r turned clockwise with a
// turn that keeps its margin at the right and bottom; the progress advances (`step` + 1) six
// times, once the turns are done. Without, the orientations 1..3 are released.
void MakeRotatedCopies(TDrawState& d, bool rotate, IPlayerUi& ui, int32_t& step);

} // namespace quorl
