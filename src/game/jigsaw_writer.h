// Making jigsaw files: the counterpart of jigsaw_file.h, used by quorl-tool and the tests.
#pragma once

#include "raster/my_bitmap.h"
#include "raster/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorl {

// The open dialog shows previews in 240 x 180; the download list's thumbnails are 180 x 135.
inline constexpr int32_t PREVIEW_W = 240;
inline constexpr int32_t PREVIEW_H = 180;
inline constexpr int32_t LIST_THUMB_W = 180;
inline constexpr int32_t LIST_THUMB_H = 135;
inline constexpr size_t SHORT_TEXT_MAX = 9;

// Everything a jigsaw file holds, as files in memory.
struct TJigsawParts {
    uint32_t width = 0; // of the full picture
    uint32_t height = 0;
    std::string shortText;        // at most SHORT_TEXT_MAX bytes
    std::vector<uint8_t> preview; // a JPEG or BMP file
    std::string info;             // UTF-8
    std::vector<uint8_t> picture; // a JFIF JPEG or a BMP file
};

// The file's bytes. The short text is cut to SHORT_TEXT_MAX bytes; info text that is not plain
// ASCII is stored with a UTF-8 byte-order mark.
std::vector<uint8_t> EncodeJigsaw(const TJigsawParts& parts);

// Builds the parts from a JPEG, PNG or BMP file: the preview is the picture fitted into
// PREVIEW_W x PREVIEW_H as JPEG; a JFIF JPEG is kept as it is, anything else is re-encoded as a
// high-quality JFIF JPEG (transparent pixels are laid on white). `decoded`, when given,
// receives the picture as a 24-bit surface (kept out of the value: few callers want it, and it
// can be far larger than the parts).
TResultOf<TJigsawParts> MakeJigsawParts(std::span<const uint8_t> pictureFile, std::string info,
                                        std::string shortText, TMyBitmap* decoded = nullptr);

// Writes the file through a temporary file renamed into place: a failure leaves no partial file.
TResult WriteJigsawFile(const std::string& path, const TJigsawParts& parts);

// `dst` becomes `src` (24-bit) scaled to fit w x h, keeping its proportions and never enlarged.
void FitPictureInto(TMyBitmap& dst, const TMyBitmap& src, int32_t w, int32_t h);

} // namespace quorl
