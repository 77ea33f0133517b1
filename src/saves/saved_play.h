// Between the game's windows and the saved-game file's record of them: the pockets, the window
// backgrounds, the mouse scheme and the weight piece that a saved game carries.
#pragma once

#include "game/game_state.h"
#include "saves/saved_game_file.h"

#include <array>
#include <cstdint>

namespace quorl {

// What the settings hand to a save: the two background settings values, the mouse scheme as
// its eight bytes and the weight piece (-1 for none).
struct TSaveSettings {
    std::array<int32_t, 2> BkgSettings{};
    std::array<uint8_t, SAVED_PLAY_BYTES> PlayP{1, 4, 0, 4, 1, 0, 0, 0};
    int32_t WeightPiece = -1;
};

// The file's record of the current game: thumbnail and info text, the pockets as they stand
// (frame, visibility, view origin) and the backgrounds of the six piece windows.
TSavedExtras SavedExtrasOf(const TSavedTable& t, const TSaveSettings& s);

// After a load: the pockets get their visibility, frame and view origin back and every piece
// window its background; the play engine then lays them out and counts their groups.
void RestoreSavedWindows(TSavedTable& t, const TSavedExtras& x);

} // namespace quorl
