/*
 * Works in two steps: InfoSourceOf gathers plain values from the game and the flags, and
 * InfoLabelsOf turns them into texts and states without needing the game itself.
 */
#include "dialogs/info_labels.h"

#include "game/shape_styles.h"

namespace quorl {
namespace {

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TInfoSource InfoSourceOf(const TGameState& game, const TAppFlags& flags) {
    TInfoSource src;
    src.Cur = game.params.Cur;
    src.sJig = flags.sJig;
    src.sSolve = flags.sSolve;
    src.sJigName = game.table.sJigName;
    game.CountSolved(flags.bGameLoaded, flags.bSolved, src.iUnsolvedNum, src.iSolvedPercent);
    return src;
}

TInfoLabels InfoLabelsOf(const TInfoSource& src, const TDialogTexts& texts) {
    TInfoLabels l;
    const JIG_P& p = src.Cur;
    l.L_PieceNum = texts.FormatInt("Info", "L_PieceNum", p.TotalTileNum);
    l.L_SolvedPercent = texts.FormatInt("Info", "L_SolvedPercent", src.iSolvedPercent);
    l.l_UnsolvedNum = texts.FormatInt("Info", "l_UnsolvedNum", src.iUnsolvedNum);
    l.L_RotationEnabled = p.Rotate != 0;
    // Numbers without a text of their own fall back to 0: a border style of 3 looks up "Borders0".
    const int shape = IsShapeStyle(p.ShapeStyle) ? p.ShapeStyle : 0;
    const int border = p.BorderStyle <= 1 ? p.BorderStyle : 0;
    l.L_Shapes = texts.Text("Load/Save Form", ShapeStyleOf(shape).textKey);
    l.L_Borders = texts.Text("Load/Save Form", "Borders" + std::to_string(border));
    l.L_BordersEnabled = p.BorderStyle != 0;
    // For a saved game the file's name comes first and the jigsaw's name follows in brackets;
    // otherwise the jigsaw's name stands alone and L_Jig1 stays hidden.
    if (!src.sSolve.empty()) {
        l.L_Jig = FileNameOf(src.sSolve);
        l.L_Jig1 = "(" + src.sJigName + ")";
        l.L_Jig1Visible = true;
    } else {
        l.L_Jig = src.sJigName;
    }
    return l;
}

} // namespace quorl
