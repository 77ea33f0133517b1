// What a game with rotation keeps of its turned orientations besides the cut picture: the
// emboss offsets of each (the picture and the keys are read turned in place, TDrawState::PictureIn
// and CutIn).
#pragma once

#include "game/game_state.h"
#include "game/player_ui.h"

#include <cstdint>

namespace quorl {

// With `rotate`: the offset planes of orientations 1..3, each holding the cut picture's red
// bytes turned clockwise r times (0 in the margin); the progress advances (`step` + 1) six
// times once they are made. Without, the planes are released.
void MakeRotatedCopies(TDrawState& d, bool rotate, IPlayerUi& ui, int32_t& step);

} // namespace quorl
