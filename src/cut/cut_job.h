// What a cutter is given, and all it may touch (as Palapeli hands a slicer only its job): the
// cut's parameters, the piece table it fills, the generator its random choices come from, the
// player's UI for failure reports, the tab sheet, and the working surface that becomes the cut
// picture. CutGame makes the job from the game and publishes the result.
#pragma once

#include "game/game_state.h"
#include "game/player_ui.h"
#include "raster/my_bitmap.h"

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

// A cutter's job. `work` holds the cut picture while it is made; PublishCut hands it over.
struct TCutJob {
    TCutPieces pieces;
    IPlayerUi& ui;
    const TTabSheet* sheet = nullptr; // the grid cutter's pixel tabs; null: curves only
    TMyBitmap work;
};

// Hands the finished cut over as the game's cut picture (orientation 0).
void PublishCut(TCutJob& job, TGameState& g);

} // namespace quorl
