// The surface effects of a game: emboss offsets in the cut pictures and the wood edge maps,
// computed once per game and again whenever the player changes the effect options.
#pragma once

#include "effects/effect_options.h"
#include "effects/effects_preview.h"
#include "effects/emboss.h"
#include "game/game_state.h"
#include "game/player_ui.h"

#include <cstdint>

namespace quorl {

// The effects of orientation r: the wood edge map (when a wood style is chosen, otherwise the
// map is released), then the emboss offsets (when an emboss style is chosen). Both take the
// whole game: the effects read the grid and the pieces and write the draw state.
void BuildEffects(TGameState& g, const TEffectOptions& options, int32_t r);

// Releases the four wood edge maps, sets WoodDepth, re-sorts the draw order, and with an
// emboss or wood style builds the effects of orientation 0 and, with Rotate on, of 1, 2 and 3
// (two at a time on two cores), then advances the progress (`step` + 1) once per orientation.
void ApplyEffects(TGameState& g, const TEffectOptions& options, IPlayerUi& ui, int32_t& step);

} // namespace quorl
