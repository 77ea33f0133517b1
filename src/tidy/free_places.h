// Places to lay pieces out in rows of square cells, on no obstacle and on no other cell.
#pragma once

#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

struct TPlace {
    int32_t x = 0, y = 0;
    friend bool operator==(const TPlace&, const TPlace&) = default;
};

struct TFreePlaces {
    std::vector<TPlace> places; // top-left corners, one per piece asked for
    int32_t crowded = 0;        // how many of them share room, for want of free cells
};

// `count` places on a grid of pitch `step` in `area` (row by row from its top-left) where a
// `size` x `size` box lies wholly inside the area and on no obstacle. Places whose box lies
// wholly inside `prefer` come first (the part of the table in view). With `growDown` the rows go
// on below the area as far as needed (a pocket scrolls); otherwise, when the free places run
// out, the rest go half a step off the free places, in turn.
TFreePlaces FreePlaces(const TMyRect& area, int32_t step, int32_t size, int32_t count,
                       std::span<const TMyRect> obstacles, const TMyRect& prefer, bool growDown);

} // namespace quorl
