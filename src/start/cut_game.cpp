/*
 * Turns a picture size and a player's choices into a cut piece table. SetUpCutRecord fills the
 * record and its grid, CutGame checks that record and runs the grid or the irregular cutter, and
 * SetUpCutPieces gives the pieces their first state. They share g.params.Cur and the generator
 * g.table.Rng, so the order of the calls and of the random draws decides the result.
 */
#include "start/cut_game.h"

#include "cut/cut_picture.h"
#include "cut/grid_cutter.h"
#include "cut/levels.h"
#include "cut/tab_sheet.h"
#include "figures/figures.h"
#include "game/rotated_copies.h"
#include "game/shape_styles.h"
#include "irregular/irregular_cut.h"

namespace quorl {

bool SetUpCutRecord(JIG_P& p, int32_t w, int32_t h, const TLevelChoices& choices) {
    p.ImageW = p.FitW = w;
    p.ImageH = p.FitH = h;
    TLevelChoices cut = choices;
    cut.SpreadOut = p.SpreadOut; // a cut scatters nothing: the record keeps its own
    cut.FitToScreen = 0;         // the picture is cut at its own size
    // Must come before BuildLevels, which reads the shape and border style from the record.
    SetChoices(p, cut);
    TLevelTable levels{};
    BuildLevels(levels, w, h, p.ShapeStyle, p.BorderStyle);
    return ApplyLevel(levels, p, w, h);
}

TResult CutGame(TGameState& g, IPlayerUi& ui, std::optional<int32_t> seed,
                const TCutAssets& assets) {
    const JIG_P& p = g.params.Cur;
    // All refusals stand before the first write to the game, which is what keeps a failed call
    // free of changes. A new check belongs up here too.
    if (p.ImageW <= 0 || p.ImageH <= 0 || p.ImageW > MAX_CUT_SIDE || p.ImageH > MAX_CUT_SIDE)
        return TResult::Failure("the picture is empty or too large to cut");
    if (p.TileNum <= 0 || p.TilePX <= 0 || p.TilePY <= 0)
        return TResult::Failure(std::string(CUT_NO_PIECES_TEXT));
    if (p.TotalTileNum > MAX_PIECES)
        return TResult::Failure("the level has more pieces than the game allows");
    if (!IsShapeStyle(p.ShapeStyle)) return TResult::Failure("the shape style has no cutter");
    const bool irregular = UsesIrregularCutter(p.ShapeStyle);
    if (!irregular && (assets.sheet == nullptr || !assets.sheet->Loaded()))
        return TResult::Failure("the tab sheet is not loaded");

    if (seed) {
        g.params.Cur.GameSeed = *seed;
        g.table.Rng.Seed(static_cast<uint32_t>(*seed));
    } else {
        // Recorded before the cutter runs, so it is the state the cut starts from.
        g.params.Cur.GameSeed = static_cast<int32_t>(g.table.Rng.State());
    }
    g.AllocJigs(g.params.Cur.TotalTileNum + 1);
    TCutJob job{g, assets.sheet, {}, {}};
    if (irregular)
        CutIrregular(job, assets.figures != nullptr ? *assets.figures : NoFigures());
    else
        CutGrid(job);
    // The cut is completed even when a step failed; the player is told what went wrong.
    ShowCutMessages(ui, job.messages);
    PublishCut(job, g.draw);
    return TResult::Success();
}

TResult CutGame(TGameState& g, IPlayerUi& ui, std::optional<int32_t> seed, const TTabSheet& sheet) {
    return CutGame(g, ui, seed, TCutAssets{&sheet, nullptr});
}

void SetUpCutPieces(TGameState& g, IPlayerUi& ui, int32_t& step, std::optional<uint8_t> turn) {
    MakeRotatedCopies(g.draw, g.params.Cur.Rotate != 0, ui, step);
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        // A group of its own for each piece is what lets ScatterPieces treat it as loose.
        j.Group = i;
        j.Win = 0;
        if (turn)
            j.Rot = *turn;
        else
            j.Rot = g.params.Cur.Rotate != 0 ? static_cast<uint8_t>(g.table.Rng.Random(4)) : 0;
        j.Selected = 0;
        g.UpdateJigGeometry(i);
    }
}

} // namespace quorl
