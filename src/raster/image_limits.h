// Size limits shared by the picture readers (private to src/raster).
#pragma once

#include <cstdint>

namespace quorl {

// Larger sides than this are refused: no picture the game handles comes near it, and a
// surface's byte size must fit its 32-bit Size field.
inline constexpr int32_t kMaxPictureSide = 32767;

// Whether a surface of this size and pixel size can exist at all.
constexpr bool PictureFitsInMemory(int64_t width, int64_t height, int64_t bytesPerPixel) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    const int64_t stride = (width * bytesPerPixel + 3) & ~int64_t{3};
    return stride * height <= INT32_MAX;
}

} // namespace quorl
