// The image-info dialog's label texts and states for the game on the table.
#pragma once

#include "dialogs/dialog_texts.h"
#include "game/app_flags.h"
#include "game/game_state.h"
#include "game/jig_records.h"

#include <string>

namespace quorl {

struct TInfoSource {
    JIG_P Cur;
    std::string sJig, sSolve, sJigName; // sSolve is set when the game came from a saved game
    int32_t iUnsolvedNum = 0;
    int32_t iSolvedPercent = 0;
};

struct TInfoLabels {
    std::string L_Jig, L_Jig1;
    bool L_Jig1Visible = false;
    std::string L_PieceNum, l_UnsolvedNum, L_SolvedPercent;
    std::string L_Shapes, L_Borders;
    bool L_RotationEnabled = false;
    bool L_BordersEnabled = false;
};

// The game on the table as the info dialog shows it, with its unsolved groups and solved
// percentage counted from the pieces' groups (-1 both when no game is loaded). Takes the whole
// game: the cutting choices, the jigsaw's name and the pieces.
TInfoSource InfoSourceOf(const TGameState& game, const TAppFlags& flags);

TInfoLabels InfoLabelsOf(const TInfoSource& src, const TDialogTexts& texts);

} // namespace quorl
