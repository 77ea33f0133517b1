// The window skin, the glass skin, the join star strip and the weight: drawn by our artwork
// generator into the program folder, with plainly drawn stand-ins of the same block layout when a
// file is missing (a build without the artwork, tests).
#pragma once

#include "raster/my_bitmap.h"

#include <string>

namespace quorl {

inline constexpr const char* WINDOW_SKIN_FILE = "skin/skin.png";
inline constexpr const char* GLASS_SKIN_FILE = "skin/glass.png";
inline constexpr const char* STAR_STRIP_FILE = "skin/star.bmp";
inline constexpr const char* WEIGHT_FILE = "skin/weight.png";

inline constexpr int32_t WINDOW_SKIN_W = 390, WINDOW_SKIN_H = 170;
inline constexpr int32_t GLASS_SKIN_W = 290, GLASS_SKIN_H = 189;
inline constexpr int32_t WEIGHT_W = 29, WEIGHT_H = 37;

struct TSkins {
    TMyBitmap Window; // 32-bit with alpha
    TMyBitmap Glass;  // 32-bit with alpha
    TMyBitmap Star;   // 24-bit, white transparent
    TMyBitmap Weight; // 32-bit with alpha: follows the pointer while the weight is placed
};

// Loads the four pictures from `programDir`; each one that is missing or of the wrong size is
// replaced by its drawn stand-in. False when any stand-in was used.
bool LoadSkins(TSkins& skins, const std::string& programDir);
// The stand-ins only.
void MakePlainSkins(TSkins& skins);

} // namespace quorl
