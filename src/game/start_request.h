// What the open dialog hands to a start: the chosen file and, for a jigsaw, everything it read
// of it and how the player wants it cut. The start takes it as it is, so the header is read
// once, while the player browses, and the game state is written only when the game starts.
#pragma once

#include "game/jig_records.h"
#include "raster/my_bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorl {

struct TStartRequest {
    std::string path; // a jigsaw (".qrl") or a saved game (".sv1")
    // A jigsaw's record as the level page left it: the header as read (picture size, stream
    // offsets), the fit size, the cutting choices (ChoicesOf) and the grid of the chosen level.
    JIG_P jigsaw;
    TMyBitmap preview;           // a jigsaw's preview: the new game's stored thumbnail
    std::optional<int32_t> seed; // the seed box's number; none: the generator runs on
};

// A request with nothing read yet: a saved game, which its loader reads whole.
inline TStartRequest RequestFor(std::string path) {
    TStartRequest r;
    r.path = std::move(path);
    return r;
}

// The seed box's text as a seed: trimmed, a whole decimal integer, or nothing.
std::optional<int32_t> SeedFromText(std::string_view typed);

} // namespace quorl
