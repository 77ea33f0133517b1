// Size limits shared by the picture readers (private to src/raster).
#pragma once

#include <cstdint>

namespace quorl {

// Larger sides than this are refused: no picture the game handles comes near it, and a
// surface's byte size must fit its 32-bit Size field.
inline constexpr int32_t kMaxPictureSide = 32767;

// More pixels than this (8192 x 8192) are refused as soon as a header declares them, before
// anything is allocated or decoded: a few kilobytes of compressed data can claim gigabytes.
inline constexpr int64_t kMaxPicturePixels = int64_t{64} * 1024 * 1024;

// Whether a header's picture size is one we decode at all.
constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// Whether a surface of this size and pixel size can exist at all.
constexpr bool PictureFitsInMemory(int64_t width, int64_t height, int64_t bytesPerPixel) {
    if (!PictureSizeAllowed(width, height)) return false;
    const int64_t stride = (width * bytesPerPixel + 3) & ~int64_t{3};
    return stride * height <= INT32_MAX;
}

} // namespace quorl
