// The wood edge maps: which piece classes cover or shade each pixel of a cut picture, and at
// which diagonal distance, so a piece can be drawn with its side face or soft shadow towards
// the bottom right. Neighbouring pieces have different classes, so one pixel can carry the
// shadows of several nearby pieces at once.
#pragma once

#include "game/game_state.h"

#include <cstdint>
#include <vector>

namespace quorl {

// (row mod 3) x 3 + (column mod 3) of the piece's grid place; 9 for the frame piece.
int32_t WoodClassOf(const JIG_P& cur, int32_t index);

// Sets every piece's WoodClass and WoodBit and enters, for depth A = depth .. 0, each piece's
// pixels shifted by (A, A) into the map of orientation r: the piece's class bit and, for that
// class, the smallest A that reaches the pixel. The map is created (empty) when it does not
// exist yet or does not match the cut picture's size. Takes the whole game: the grid, the pieces
// and the maps are all read or written.
void BuildWoodMap(TGameState& g, int32_t r, int32_t depth);
// The two halves of BuildWoodMap: the classes, and the map of orientation r for classes already
// given (which only reads the pieces, so the orientations may be filled side by side). Both take
// the whole game: the classes need the grid and the pieces, the map also the cut picture.
void AssignWoodClasses(TGameState& g);
void FillWoodMap(TGameState& g, int32_t r, int32_t depth);

// The pieces whose shadows can meet piece i's: its neighbours in Near (slot order, repeats
// kept), then once each their own neighbours, which brings in the diagonal pieces at a corner
// where four pieces meet. Takes the whole game for the pieces and their count.
std::vector<int32_t> ShadeContacts(const TGameState& g, int32_t i);

// Where piece i and a piece of `group` among its contacts (index at least `minIndex`) both
// reach a pixel of the map of orientation r, the farther reach is cleared: a shadow falling
// on the other's own pixels, or lying behind the other's nearer shadow. `depth` is the one
// the map was built with. Joining pieces during play calls this for the group joined. Takes the
// whole game: the grid, the pieces and the map.
void UnshadeWith(TGameState& g, int32_t r, int32_t depth, int32_t i, int32_t group,
                 int32_t minIndex);

// Joined pieces do not shade each other: UnshadeWith for every piece that has a joined
// neighbour, against its own group, each pair once. Takes the whole game, as UnshadeWith.
void UnshadeJoined(TGameState& g, int32_t r, int32_t depth);

} // namespace quorl
