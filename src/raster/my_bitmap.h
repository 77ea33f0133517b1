// Bottom-up pixel surfaces: every picture the game handles lives in one of these.
#pragma once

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
    int32_t bytesPerPixel = 0;
    int32_t stride = 0;
    int32_t Width = 0; // 0: the surface holds nothing
    int32_t Height = 0;
    uint8_t* bits = nullptr;
    int32_t Size = 0;
    bool hasAlpha = false;

    TMyBitmap() = default;
    TMyBitmap(const TMyBitmap&) = delete;
    TMyBitmap& operator=(const TMyBitmap&) = delete;
    TMyBitmap(TMyBitmap&& other) noexcept { *this = std::move(other); }
    TMyBitmap& operator=(TMyBitmap&& other) noexcept;
    ~TMyBitmap() = default;

    // Forgets everything; owned memory is freed, viewed memory is left alone.
    void Zero();
    bool Create24(int32_t width, int32_t height);
    bool Create32(int32_t width, int32_t height);
    // A surface of palette indices, one byte per pixel.
    void CreateIndexed8(int32_t width, int32_t height);
    // Views memory the surface does not own. Returns hasAlpha.
    bool Attach(const TBitmapView& view);
    void Release();
    // Create24 at the source's size, then copy its picture (32-bit sources lose their alpha).
    void CopyFromBitmap(const TMyBitmap& source);

    [[nodiscard]] bool OwnsMemory() const { return owned_ != nullptr; }

    // Rows and pixels: a const surface hands out const pointers. Coordinates are checked in
    // Debug builds only; the pixel loops of Release builds pay nothing for them.
    [[nodiscard]] uint8_t* RowPtr(int32_t y) {
        CheckRow(y);
        return bits + static_cast<ptrdiff_t>(Height - y - 1) * stride;
    }
    [[nodiscard]] const uint8_t* RowPtr(int32_t y) const {
        CheckRow(y);
        return bits + static_cast<ptrdiff_t>(Height - y - 1) * stride;
    }
    [[nodiscard]] uint8_t* PixelPtr(int32_t x, int32_t y) {
        CheckColumn(x);
        return RowPtr(y) + static_cast<ptrdiff_t>(x) * bytesPerPixel;
    }
    [[nodiscard]] const uint8_t* PixelPtr(int32_t x, int32_t y) const {
        CheckColumn(x);
        return RowPtr(y) + static_cast<ptrdiff_t>(x) * bytesPerPixel;
    }

    [[nodiscard]] TColor GetPixel(int32_t x, int32_t y) const {
        if (x < 0 || x >= Width || y < 0 || y >= Height) return NO_PIXEL;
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
        if (x < 0 || x >= Width || y < 0 || y >= Height) return 0;
        if (bytesPerPixel != 4) return 255;
        return PixelPtr(x, y)[3];
    }

private:
    bool Create(int32_t width, int32_t height, int32_t bitsPerPixel);
    void CheckRow([[maybe_unused]] int32_t y) const { assert(y >= 0 && y < Height); }
    void CheckColumn([[maybe_unused]] int32_t x) const { assert(x >= 0 && x < Width); }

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
