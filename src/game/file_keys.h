// The one-byte scrambling keys of jigsaw and saved-game files. They are part of the file format:
// every reader and writer takes them from here, and changing one makes existing files unreadable.
#pragma once

#include <cstdint>

namespace quorl {

// Jigsaw files.
inline constexpr uint8_t PREVIEW_KEY = 0x6B;      // the preview (plain); also saved-game thumbnails
inline constexpr uint8_t INFO_BASE_KEY = 0xC5;    // info text of variant i: key + i (rotating)
inline constexpr uint8_t PICTURE_BASE_KEY = 0x93; // picture of variant j: key + j (rotating)

// Saved games (all plain).
inline constexpr uint8_t SOLVE_PICTURE_KEY = 0x2E;
inline constexpr uint8_t SOLVE_CUT_KEY = 0xB1;
inline constexpr uint8_t SOLVE_INFO_KEY = 0x57;

} // namespace quorl
