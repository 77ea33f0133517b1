// The progress the game shows at all times: "Placed N of M (P %)", counted as the info window
// counts it (M pieces, N of them no longer alone, P the solved percentage).
#pragma once

#include "game/game_state.h"

#include <cstdint>

namespace quorl {

struct TProgress {
    int32_t placed = 0;
    int32_t pieces = 0;
    int32_t percent = 0;
    friend bool operator==(const TProgress&, const TProgress&) = default;
};

// Zero pieces unless a game is `loaded`; `solved` gives 100 %. Takes the whole game, whose
// count it is (TGameState::CountSolved).
TProgress ProgressOf(const TGameState& g, bool loaded, bool solved);

} // namespace quorl
