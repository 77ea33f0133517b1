// Bottom-up pixel surfaces: every picture the game handles lives in one of these.
#pragma once

#include "base/result.h"
#include "raster/zeroed_memory.h"

#include <cassert>
#include <cstdint>
#include <memory>

namespace quorl {

// Colour value 0x00BBGGRR (red in the low byte); -1 means "no pixel".
using TColor = int32_t;

inline constexpr TColor NO_PIXEL = -1;

// Describes pixel memory the surface does not own, e.g. a display widget's image.
struct TBitmapView {
    uint8_t* bits = nullptr; // first byte of the bottom row
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24; // 8 (palette indices), 24 or 32
    int32_t rowBytes = 0;      // bytes per row as reported; rounded up to 4 on attach
};

// A 24-bit or 32-bit (straight alpha) surface, rows stored bottom-up, stride a multiple of 4.
// Pixel bytes are blue, green, red (, alpha). An 8-bit surface holds palette indices and is
// read only through RowPtr/PixelPtr.
//
// The surface owns the memory it created (Create24/Create32/CopyFromBitmap) and frees it on
// Release or destruction; memory it merely views (Attach) is never freed through it.
class TMyBitmap {
public:
    TMyBitmap() = default;
    TMyBitmap(const TMyBitmap&) = delete;
    TMyBitmap& operator=(const TMyBitmap&) = delete;
    TMyBitmap(TMyBitmap&& other) noexcept { *this = std::move(other); }
    TMyBitmap& operator=(TMyBitmap&& other) noexcept;
    ~TMyBitmap() = default;

    // Forgets everything; owned memory is freed, viewed memory is left alone.
    void Zero();
    // A fresh zeroed surface (the old one released first). Fails, leaving the surface empty,
    // when its byte size would not fit the 32-bit Size; a zero or negative side gives an empty
    // surface of that pixel size, which is a success.
    TResult Create24(int32_t width, int32_t height);
    TResult Create32(int32_t width, int32_t height);
    // A surface of palette indices, one byte per pixel.
    TResult CreateIndexed8(int32_t width, int32_t height);
    // Views memory the surface does not own. Returns hasAlpha.
    bool Attach(const TBitmapView& view);
    void Release();
    // Create24 at the source's size, then copy its picture (32-bit sources lose their alpha).
    // A 24-bit or 32-bit source always fits; only a copy of an 8-bit surface can grow too
    // large, and it then stays empty.
    void CopyFromBitmap(const TMyBitmap& source);

    // The surface's shape. Width 0 means it holds nothing.
    [[nodiscard]] int32_t Width() const { return width_; }
    [[nodiscard]] int32_t Height() const { return height_; }
    [[nodiscard]] int32_t stride() const { return stride_; } // bytes per row, a multiple of 4
    [[nodiscard]] int32_t bytesPerPixel() const { return bytesPerPixel_; } // 1, 3 or 4
    [[nodiscard]] bool hasAlpha() const { return hasAlpha_; }              // bytesPerPixel 4
    [[nodiscard]] int32_t Size() const { return size_; }                   // stride x Height bytes
    // The first byte of the pixel memory: the bottom row.
    [[nodiscard]] uint8_t* bits() { return bits_; }
    [[nodiscard]] const uint8_t* bits() const { return bits_; }

    [[nodiscard]] bool OwnsMemory() const { return owned_ != nullptr; }

    // Rows and pixels: a const surface hands out const pointers. Coordinates are checked in
    // Debug builds only; the pixel loops of Release builds pay nothing for them.
    [[nodiscard]] uint8_t* RowPtr(int32_t y) {
        CheckRow(y);
        return bits_ + static_cast<ptrdiff_t>(height_ - y - 1) * stride_;
    }
    [[nodiscard]] const uint8_t* RowPtr(int32_t y) const {
        CheckRow(y);
        return bits_ + static_cast<ptrdiff_t>(height_ - y - 1) * stride_;
    }
    [[nodiscard]] uint8_t* PixelPtr(int32_t x, int32_t y) {
        CheckColumn(x);
        return RowPtr(y) + static_cast<ptrdiff_t>(x) * bytesPerPixel_;
    }
    [[nodiscard]] const uint8_t* PixelPtr(int32_t x, int32_t y) const {
        CheckColumn(x);
        return RowPtr(y) + static_cast<ptrdiff_t>(x) * bytesPerPixel_;
    }

    [[nodiscard]] TColor GetPixel(int32_t x, int32_t y) const {
        if (x < 0 || x >= width_ || y < 0 || y >= height_) return NO_PIXEL;
        const uint8_t* p = PixelPtr(x, y);
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }

    // No range check in Release builds; an alpha byte is left as it is.
    void SetPixel(int32_t x, int32_t y, TColor c) {
        uint8_t* p = PixelPtr(x, y);
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
    }

    [[nodiscard]] uint8_t GetAlpha(int32_t x, int32_t y) const {
        if (x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
        if (bytesPerPixel_ != 4) return 255;
        return PixelPtr(x, y)[3];
    }

private:
    TResult Create(int32_t width, int32_t height, int32_t bitsPerPixel);
    void CheckRow([[maybe_unused]] int32_t y) const { assert(y >= 0 && y < height_); }
    void CheckColumn([[maybe_unused]] int32_t x) const { assert(x >= 0 && x < width_); }

    int32_t bytesPerPixel_ = 0;
    int32_t stride_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint8_t* bits_ = nullptr;
    int32_t size_ = 0;
    bool hasAlpha_ = false;
    TZeroedBytes owned_;
};

// Small integer, colour and geometry helpers.
constexpr int32_t MaxOf(int32_t a, int32_t b) {
    return a > b ? a : b;
}
constexpr int32_t MinOf(int32_t a, int32_t b) {
    return a < b ? a : b;
}
constexpr int32_t ClampByte(int32_t v) {
    return v > 255 ? 255 : (v < 0 ? 0 : v);
}
// The upper bound is tested first, so it wins when the bounds are crossed.
constexpr int32_t ClampRange(int32_t v, int32_t low, int32_t high) {
    return v > high ? high : (v < low ? low : v);
}

struct TRgb {
    int32_t r = 0, g = 0, b = 0;
};
constexpr TRgb SplitColor(TColor c) {
    return {c & 255, (c >> 8) & 255, (c >> 16) & 255};
}
// No masking: parts out of 0..255 spill into their neighbours, as callers expect.
constexpr TColor MakeColor(int32_t r, int32_t g, int32_t b) {
    return r + 256 * g + 65536 * b;
}

struct TPointD {
    double x = 0;
    double y = 0;
};
// Angle (0..pi) between p1 - vertex and p2 - vertex; both vectors must be non-zero.
double AngleAt(TPointD p1, TPointD vertex, TPointD p2);

} // namespace quorl
