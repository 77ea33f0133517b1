// The wood edge map of one orientation: for every pixel of the cut picture, which piece
// classes cover or shade it and how far (in diagonal steps) each class's piece lies away.
//
// Four bytes per pixel, a little-endian u32 of ten 3-bit fields (bits 3c .. 3c + 2 for class
// c): 0 = the piece itself, 1..6 = its side face or shadow, 7 = no piece of class c there.
// Rows are exactly 4 x Width bytes and stored bottom-up like surfaces, so
// RowPtr(y + 1) = RowPtr(y) - stride.
#pragma once

#include "raster/zeroed_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace quorl {

inline constexpr int32_t WOOD_PIXEL_BYTES = 4;
// The field of a class that is absent, and a pixel no class reaches.
inline constexpr uint32_t WOOD_ABSENT = 7;
inline constexpr uint32_t WOOD_EMPTY = 0x3FFFFFFF;
// Classes 0..8 for the ordinary pieces (3 x 3 pattern), 9 for the frame piece.
inline constexpr int32_t WOOD_CLASSES = 10;
inline constexpr int32_t FRAME_WOOD_CLASS = 9;

class TWoodMap {
public:
    int32_t Width = 0; // 0: no map
    int32_t Height = 0;
    int32_t stride = 0;

    TWoodMap() = default;
    TWoodMap(const TWoodMap&) = delete;
    TWoodMap& operator=(const TWoodMap&) = delete;
    TWoodMap(TWoodMap&& other) noexcept { *this = std::move(other); }
    TWoodMap& operator=(TWoodMap&& other) noexcept {
        if (this != &other) {
            bits_ = std::move(other.bits_);
            Width = other.Width;
            Height = other.Height;
            stride = other.stride;
            other.Width = other.Height = other.stride = 0;
        }
        return *this;
    }

    // A map without any class anywhere.
    void Create(int32_t width, int32_t height) {
        Release();
        if (width <= 0 || height <= 0) return;
        const int64_t size = int64_t{WOOD_PIXEL_BYTES} * width * height;
        if (size > INT32_MAX) throw std::length_error("wood edge map too large");
        bits_ = AllocateZeroed(static_cast<size_t>(size));
        // Through a local pointer, so that the fill is done in vectors.
        uint8_t* const bits = bits_.get();
        for (int64_t at = 0; at < size; at += WOOD_PIXEL_BYTES)
            SetWord(bits + at, WOOD_EMPTY);
        Width = width;
        Height = height;
        stride = WOOD_PIXEL_BYTES * width;
    }
    void Release() {
        bits_.reset();
        Width = Height = stride = 0;
    }
    [[nodiscard]] bool Empty() const { return Width == 0; }

    [[nodiscard]] uint8_t* RowPtr(int32_t y) const {
        return bits_.get() + static_cast<ptrdiff_t>(Height - y - 1) * stride;
    }
    [[nodiscard]] uint8_t* PixelPtr(int32_t x, int32_t y) const {
        return RowPtr(y) + static_cast<ptrdiff_t>(x) * WOOD_PIXEL_BYTES;
    }

private:
    static void SetWord(uint8_t* p, uint32_t w) {
        p[0] = static_cast<uint8_t>(w);
        p[1] = static_cast<uint8_t>(w >> 8);
        p[2] = static_cast<uint8_t>(w >> 16);
        p[3] = static_cast<uint8_t>(w >> 24);
    }
    TZeroedBytes bits_;
};

// Field access on a pixel's four bytes (inlined into the pixel loops).
inline uint32_t WoodWordAt(const uint8_t* p) {
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void SetWoodWord(uint8_t* p, uint32_t w) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}
// All three bits of every absent class's field.
inline uint32_t WoodAbsentBits(uint32_t w) {
    return (w & (w >> 1) & (w >> 2) & 0x09249249u) * 7;
}
// Bit c set for every class present at the pixel.
inline uint32_t WoodMaskAt(const uint8_t* p) {
    const uint32_t present = ~WoodAbsentBits(WoodWordAt(p));
    uint32_t mask = 0;
    for (int32_t c = 0; c < WOOD_CLASSES; ++c)
        mask |= ((present >> (3 * c)) & 1) << c;
    return mask;
}
// The ten depths, an absent class's read as 0.
inline uint32_t WoodDepthsAt(const uint8_t* p) {
    const uint32_t w = WoodWordAt(p);
    return w & ~WoodAbsentBits(w);
}
// New depths for the classes present; absent classes stay absent.
inline void SetWoodDepths(uint8_t* p, uint32_t depths) {
    const uint32_t w = WoodWordAt(p);
    const uint32_t absent = WoodAbsentBits(w);
    SetWoodWord(p, (depths & ~absent & WOOD_EMPTY) | (w & absent));
}
// The 3-bit depth of class c.
inline int32_t WoodDepthOf(uint32_t depths, int32_t c) {
    return static_cast<int32_t>((depths >> (3 * c)) & 7);
}

} // namespace quorl
