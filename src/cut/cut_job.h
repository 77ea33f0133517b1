// What a cutter is given, and all it may touch (as Palapeli hands a slicer only its job): the
// cut's parameters, the piece table it fills, the generator its random choices come from, the
// tab sheet, the working surface that becomes the cut picture, and the messages for the player
// when the cut could not be done cleanly. CutGame makes the job from the game, shows the
// messages and publishes the result.
#pragma once

#include "game/game_state.h"
#include "game/player_ui.h"
#include "raster/my_bitmap.h"

#include <string>
#include <variant>
#include <vector>

namespace quorl {

struct TTabSheet;

// The parameters, the piece table and the generator of a game. Made from the game implicitly,
// so the cutting steps read the same fields by the same names without seeing the rest of it.
struct TCutPieces {
    JIG_P& Cur;
    std::vector<JIG_ITEM>& aJigs;
    TRandom& Rng;
    TCutPieces(TGameState& g)
        : Cur(g.params.Cur), aJigs(g.table.aJigs), Rng(g.table.Rng) {} // NOLINT: implicit
    [[nodiscard]] bool IsFramed() const { return Cur.BorderStyle == 1; }
};

// What a cut tells the player when a step failed (the cut is completed all the same): a fixed
// text, or a language text shown in a warning box.
using TCutMessage = std::variant<std::string, TUiText>;

// A cutter's job. `work` holds the cut picture while it is made; PublishCut hands it over.
struct TCutJob {
    TCutPieces pieces;
    const TTabSheet* sheet = nullptr; // the grid cutter's pixel tabs; null: curves only
    TMyBitmap work;
    std::vector<TCutMessage> messages; // in the order the steps failed
};

// Shows a cut's messages to the player, in order.
void ShowCutMessages(IPlayerUi& ui, const std::vector<TCutMessage>& messages);

// Hands the finished cut over as the game's cut picture (orientation 0).
void PublishCut(TCutJob& job, TDrawState& draw);

} // namespace quorl
