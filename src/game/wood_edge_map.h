// The wood edge map of one orientation: for every pixel of the cut picture, which piece
// classes cover or shade it and how far (in diagonal steps) each class's piece lies away.
//
// Six bytes per pixel, little-endian: a u16 class mask (bit c: a piece of class c covers or
// shades the pixel), then a u32 of ten 3-bit depths (bits 3c .. 3c + 2: 0 = the piece itself,
// 1.. = its side face or shadow). Rows are exactly 6 x Width bytes and stored bottom-up like
// surfaces, so RowPtr(y + 1) = RowPtr(y) - stride.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace quorl {

inline constexpr int32_t WOOD_PIXEL_BYTES = 6;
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

    // A zero-filled map (no class anywhere).
    void Create(int32_t width, int32_t height) {
        Release();
        if (width <= 0 || height <= 0) return;
        const int64_t size = int64_t{WOOD_PIXEL_BYTES} * width * height;
        if (size > INT32_MAX) throw std::length_error("wood edge map too large");
        bits_ = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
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
    std::unique_ptr<uint8_t[]> bits_;
};

// Field access on a pixel's six bytes (inlined into the pixel loops).
inline uint32_t WoodMaskAt(const uint8_t* p) {
    return p[0] | (uint32_t{p[1]} << 8);
}
inline uint32_t WoodDepthsAt(const uint8_t* p) {
    return p[2] | (uint32_t{p[3]} << 8) | (uint32_t{p[4]} << 16) | (uint32_t{p[5]} << 24);
}
inline void SetWoodMask(uint8_t* p, uint32_t mask) {
    p[0] = static_cast<uint8_t>(mask);
    p[1] = static_cast<uint8_t>(mask >> 8);
}
inline void SetWoodDepths(uint8_t* p, uint32_t depths) {
    p[2] = static_cast<uint8_t>(depths);
    p[3] = static_cast<uint8_t>(depths >> 8);
    p[4] = static_cast<uint8_t>(depths >> 16);
    p[5] = static_cast<uint8_t>(depths >> 24);
}
// The 3-bit depth of class c.
inline int32_t WoodDepthOf(uint32_t depths, int32_t c) {
    return static_cast<int32_t>((depths >> (3 * c)) & 7);
}

} // namespace quorl
