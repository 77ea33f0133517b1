// Voronoi regions of whole-pixel sites, clipped to a rectangle and computed exactly.
//
// Every polygon vertex is a rational point (a rectangle corner, a bisector meeting a rectangle
// side, or the circumcentre of three sites). Which side of a bisector a vertex lies on is decided
// with integer arithmetic, and each vertex is converted to double once by dividing its exact
// numerator by its exact denominator. The same vertex seen from every cell around it therefore
// has bit-identical coordinates, whatever sites it was derived from: four sites on one circle or
// three in a row give the same regions as any other valid triangulation would, with no
// zero-length sides.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

struct TSite {
    int32_t x = 0;
    int32_t y = 0;
};

// One side of a cell's polygon, in the polygon's order; nb is the cell across it, -1 for a
// piece of the rectangle's border.
struct TCellSide {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t nb = -1;
};

struct TVoronoi {
    std::vector<TCellSide> sides;
    std::vector<int32_t> first; // cell i owns sides[first[i] .. first[i + 1])

    [[nodiscard]] std::span<const TCellSide> Cell(size_t i) const {
        return std::span(sides).subspan(static_cast<size_t>(first[i]),
                                        static_cast<size_t>(first[i + 1] - first[i]));
    }
};

// The cell of every site within [left, right] x [top, bottom] (real coordinates; the sites must
// lie inside). A polygon starts at its topmost vertex (leftmost among equals) and runs clockwise
// on screen. A site equal to an earlier one gets no cell and is nobody's neighbour.
void BuildVoronoi(std::span<const TSite> sites, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, TVoronoi& out);

} // namespace quorl
