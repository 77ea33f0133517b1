// JPEG decoding at reduced size for thumbnails: libjpeg scales by 1/2, 1/4 or 1/8 while it
// decodes, so a big picture costs little more than its thumbnail.
#pragma once

#include "raster/my_bitmap.h"

#include <cstdint>
#include <span>
#include <string>

namespace quorl {

// The largest libjpeg reduction (1, 2, 4 or 8) that keeps w x h at least maxW x maxH (or the
// whole picture's aspect inside it).
int JpegReduction(int32_t w, int32_t h, int32_t maxW, int32_t maxH);

// Decodes a JPEG into a 24-bit surface reduced by JpegReduction; false (target untouched) on any
// error.
bool LoadJpegScaled(TMyBitmap& target, std::span<const uint8_t> data, int32_t maxW, int32_t maxH);
bool LoadJpegFileScaled(TMyBitmap& target, const std::string& path, int32_t maxW, int32_t maxH);

} // namespace quorl
