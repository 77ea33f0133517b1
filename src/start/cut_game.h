// The cutting step of a game start, shared by the game and quorl-tool so both cut exactly
// alike: the grid of the chosen level, the seed, the piece table and the cutter.
#pragma once

#include "game/game_state.h"
#include "game/player_ui.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorl {

struct TTabSheet;
struct TFigureLibrary;

// What the cutters read besides the game: loaded once at start by the game or the tool and
// passed in.
struct TCutAssets {
    const TTabSheet* sheet = nullptr;        // the grid cutter's (shape styles 4..6)
    const TFigureLibrary* figures = nullptr; // the figure pieces of shape style 3; null: none
};

// Fills the picture size, the choices and the grid of their level into `p`, as the level page
// does for a w x h picture (BuildLevels, ApplyLevel); the picture is cut at its own size, so
// FitToScreen is off, and SpreadOut stays as `p` has it, whatever the choices say. False when the
// level has more pieces than the game allows; a level without pieces (TileNum 0) is CutGame's to
// refuse.
bool SetUpCutRecord(JIG_P& p, int32_t w, int32_t h, const TLevelChoices& choices);

// Why a level without pieces is not cut: the picture is too small for a single cell.
inline constexpr std::string_view CUT_NO_PIECES_TEXT =
    "the picture is too small for a piece of this level";

// From g.params.Cur (picture size, choices and grid set) to a cut game: with `seed` the generator
// is reseeded and GameSeed takes it, otherwise GameSeed takes the generator's current state; then
// the piece table gets TotalTileNum + 1 entries and the cutter of the shape style runs. Nothing
// is changed when it fails: a picture empty or too large, a level without pieces or with more
// than the game allows, a shape style without a cutter, or no tab sheet for the grid cutter.
// CutGame and SetUpCutPieces are steps of a start and take the whole game.
TResult CutGame(TGameState& g, IPlayerUi& ui, std::optional<int32_t> seed,
                const TCutAssets& assets);
// The same with a sheet and no figures (tests, benchmarks).
TResult CutGame(TGameState& g, IPlayerUi& ui, std::optional<int32_t> seed, const TTabSheet& sheet);

// The pieces' start after CutGame, shared by the game start and quorl-tool (g.draw.Picture[0] holds
// the game picture): the turned copies of the picture and the cut picture (MakeRotatedCopies,
// advancing `step`), then every piece alone in its group on side 0, unselected, in orientation
// `turn` or, without one, a random orientation from g.table.Rng when Rotate is on (else 0), with
// its geometry updated. The game then scatters the pieces and places the frame; both then call
// ApplyEffects.
void SetUpCutPieces(TGameState& g, IPlayerUi& ui, int32_t& step, std::optional<uint8_t> turn);

// Pictures up to this size in either direction can be cut (the fill keeps coordinates in
// 16 bits, and the cut picture adds a 5-pixel margin).
inline constexpr int32_t MAX_CUT_SIDE = 32767 - CUT_MARGIN;

} // namespace quorl
