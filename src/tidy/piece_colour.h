// The colour of a piece (the mean of its own pixels in the picture) and the orders built on
// it: by hue and lightness, and a few groups of similar colour.
#pragma once

#include "game/game_state.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

// Mean colour (0x00BBGGRR) of piece i's own pixels; black for a piece without pixels. Takes the
// whole game for the piece and the upright picture and cut picture.
TColor MeanColour(const TGameState& g, int32_t i);

// Sort key: hue in twelve steps from red through yellow, green and blue back to red, then the
// greys (too pale in colour to have a hue); lightness inside each step.
struct TColourKey {
    int32_t hueStep = 0;   // 0..11, 12 for greys
    int32_t lightness = 0; // 0..510 (max + min of the channels)
    friend auto operator<=>(const TColourKey&, const TColourKey&) = default;
};
TColourKey ColourKeyOf(TColor c);

// The positions of `colours` in colour order (a stable sort by key).
std::vector<int32_t> ColourOrder(std::span<const TColor> colours);

// Splits `colours` into at most `k` groups of similar colour; result[i] is the group of colour
// i, groups numbered in colour order of their means. Deterministic.
std::vector<int32_t> ColourGroups(std::span<const TColor> colours, int32_t k);

} // namespace quorl
