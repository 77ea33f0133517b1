// Reading and writing pictures: PNG (libpng), JPEG (libjpeg-turbo) and BMP (our own code).
// Every loader gives the picture or a readable reason and never crashes on bad input. Sides
// above 32767 pixels are refused.
#pragma once

#include "raster/my_bitmap.h"
#include "raster/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorl {

enum class TPictureKind { Unknown, Bmp, Jpeg, Gif, Png };

// The kind of picture the first bytes announce.
TPictureKind SniffPictureBytes(std::span<const uint8_t> data);

// 8-bit RGB gives a 24-bit surface; RGBA gives a 32-bit surface with straight alpha. Other PNG
// layouts (grey, palette, 16-bit) are converted to 8-bit RGB(A) on the way in.
TResultOf<TMyBitmap> LoadPng(std::span<const uint8_t> data);
// Always a 24-bit surface (CMYK files are converted). Data cut short fails; a file that only
// lacks its final end marker is accepted.
TResultOf<TMyBitmap> LoadJpeg(std::span<const uint8_t> data);

// 256 palette entries as colour values (0x00BBGGRR).
using TPalette = std::array<TColor, 256>;
// BMP files of 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down, uncompressed, with
// bit fields (16 bits: any masks; 32 bits: the standard ones) or run-length compressed (RLE8,
// RLE4). The result is a 24-bit surface (32-bit for 32-bit files). A plain 32-bit file whose
// fourth bytes are all 0 reads as opaque.
TResultOf<TMyBitmap> LoadBmp(std::span<const uint8_t> data);

// A BMP file as its palette indices: a file of 8 bits or fewer becomes a surface of palette
// indices (bytesPerPixel 1) with its palette (entries the file lacks are 0); a deeper file reads
// as LoadBmp reads it, with an all-0 palette.
struct TIndexedBitmap {
    TMyBitmap pixels;
    TPalette palette{};
};
TResultOf<TIndexedBitmap> LoadBmpIndexed(std::span<const uint8_t> data);

// Any of the above by sniffing the bytes; a GIF or unknown data fails with a reason.
TResultOf<TMyBitmap> LoadPicture(std::span<const uint8_t> data);
TResultOf<TMyBitmap> LoadPictureFile(const std::string& path);

// Writers. 24-bit and 32-bit surfaces (a 32-bit surface keeps its alpha in PNG, loses it in
// JPEG and 24-bit BMP). An empty result means the surface cannot be written in that format.
// EncodeJpeg writes a baseline JFIF file (quality clamped to 1..100).
std::vector<uint8_t> EncodePng(const TMyBitmap& source);
std::vector<uint8_t> EncodeJpeg(const TMyBitmap& source, int quality = 92);
std::vector<uint8_t> EncodeBmp24(const TMyBitmap& source);
// An 8-bit palettized BMP from a surface of palette indices.
std::vector<uint8_t> EncodeBmp8(const TMyBitmap& indices, const TPalette& palette);

// Whole-file helpers. Writing goes through a temporary file in the same folder, flushed to disk
// and renamed into place, so a failed write never leaves a half-written file behind.
TResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);
TResult SavePng(const TMyBitmap& source, const std::string& path);
TResult SaveBmp24(const TMyBitmap& source, const std::string& path);

// Draws `source` fitted (only ever shrunk, aspect kept) and centred into `target` (w x h, filled
// with `background` first). Pictures up to 180 x 135 are copied 1:1, larger ones scaled. An
// optional 16 x 16 overlay goes at the fitted box's top-left corner, moved up-left by one pixel
// where there is room; `copy`, when given, receives the whole source picture (24-bit). With
// `reset` the target is made a new w x h 24-bit surface first; otherwise it is used as it is.
void FitThumb(TMyBitmap& target, int32_t w, int32_t h, const TMyBitmap* overlay, TMyBitmap* copy,
              TColor background, bool reset, const TMyBitmap& source);

} // namespace quorl
