// The wood edge map of one orientation: for every pixel of the cut picture, which piece
// classes cover or shade it and how far (in diagonal steps) each class's piece lies away.
//
// A pixel's word is a u32 of ten 3-bit fields (bits 3c .. 3c + 2 for class c): 0 = the piece
// itself, 1..6 = its side face or shadow, 7 = no piece of class c there. A map holds only a few
// thousand different words, so each cell keeps the word's number in the map's palette (two
// bytes a pixel); a map that ever needs more than 65536 words keeps the words themselves (four
// bytes). Rows of cells are stored bottom-up like surfaces, so RowPtr(y + 1) = RowPtr(y) -
// stride.
#pragma once

#include "raster/zeroed_memory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace quorl {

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
    int32_t stride = 0; // bytes per row of cells

    TWoodMap() = default;
    TWoodMap(const TWoodMap&) = delete;
    TWoodMap& operator=(const TWoodMap&) = delete;
    TWoodMap(TWoodMap&& other) noexcept { *this = std::move(other); }
    TWoodMap& operator=(TWoodMap&& other) noexcept {
        if (this != &other) {
            bits_ = std::move(other.bits_);
            palette_ = std::move(other.palette_);
            numbers_ = std::move(other.numbers_);
            next_ = std::move(other.next_);
            Width = other.Width;
            Height = other.Height;
            stride = other.stride;
            cellBytes_ = other.cellBytes_;
            other.Width = other.Height = other.stride = 0;
            other.cellBytes_ = 2;
        }
        return *this;
    }

    // A map without any class anywhere.
    void Create(int32_t width, int32_t height);
    void Release();
    [[nodiscard]] bool Empty() const { return Width == 0; }

    // 2 (palette numbers) or 4 (the words themselves).
    [[nodiscard]] int32_t CellBytes() const { return cellBytes_; }
    // The palette while the cells hold numbers, else null. Valid until the next new word.
    [[nodiscard]] const uint32_t* Palette() const {
        return cellBytes_ == 2 ? palette_.data() : nullptr;
    }
    [[nodiscard]] uint8_t* RowPtr(int32_t y) const {
        return bits_.get() + static_cast<ptrdiff_t>(Height - y - 1) * stride;
    }

    // Cells by number: (x, y) is cell (Height - 1 - y) x Width + x, as they lie in memory.
    [[nodiscard]] size_t CellOf(int32_t x, int32_t y) const {
        return static_cast<size_t>(Height - 1 - y) * static_cast<size_t>(Width) +
               static_cast<size_t>(x);
    }
    [[nodiscard]] size_t CellCount() const {
        return static_cast<size_t>(Width) * static_cast<size_t>(Height);
    }
    [[nodiscard]] uint32_t WordAtCell(size_t cell) const {
        const uint8_t* p = bits_.get() + cell * static_cast<size_t>(cellBytes_);
        return cellBytes_ == 2 ? palette_[Load16(p)] : Load32(p);
    }
    void SetWordAtCell(size_t cell, uint32_t word);
    [[nodiscard]] uint32_t Word(int32_t x, int32_t y) const { return WordAtCell(CellOf(x, y)); }
    void SetWord(int32_t x, int32_t y, uint32_t word) { SetWordAtCell(CellOf(x, y), word); }

    // Sets class `cls`'s field to reach[k] in the w cells from (x, y) on, except where reach[k]
    // is `skip`.
    void EnterRow(int32_t x, int32_t y, const uint8_t* reach, size_t w, int32_t cls, uint8_t skip);

    static uint16_t Load16(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static uint32_t Load32(const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

private:
    // The number of `word`, added to the palette when new; false when the palette is full.
    bool NumberOf(uint32_t word, uint16_t& number);
    // From numbers to words, for a map that needs more than the palette holds.
    void Widen();

    TZeroedBytes bits_;
    int32_t cellBytes_ = 2;
    std::vector<uint32_t> palette_;                  // number -> word; 0 is WOOD_EMPTY
    std::unordered_map<uint32_t, uint16_t> numbers_; // word -> number
    // For EnterRow: the number of word n with field c set to a, plus one (0: not known yet), at
    // next_[n][c * 8 + a].
    std::vector<std::array<uint32_t, WOOD_CLASSES * 8>> next_;
};

// Field access on a word.
// All three bits of every absent class's field.
inline uint32_t WoodAbsentBits(uint32_t w) {
    return (w & (w >> 1) & (w >> 2) & 0x09249249u) * 7;
}
// Bit c set for every class present in the word.
inline uint32_t WoodMaskOf(uint32_t w) {
    const uint32_t present = ~WoodAbsentBits(w);
    uint32_t mask = 0;
    for (int32_t c = 0; c < WOOD_CLASSES; ++c)
        mask |= ((present >> (3 * c)) & 1) << c;
    return mask;
}
// The ten depths, an absent class's read as 0.
inline uint32_t WoodDepthsOf(uint32_t w) {
    return w & ~WoodAbsentBits(w);
}
// The word with new depths for the classes present; absent classes stay absent.
inline uint32_t WithWoodDepths(uint32_t w, uint32_t depths) {
    const uint32_t absent = WoodAbsentBits(w);
    return (depths & ~absent & WOOD_EMPTY) | (w & absent);
}
// The 3-bit depth of class c.
inline int32_t WoodDepthOf(uint32_t depths, int32_t c) {
    return static_cast<int32_t>((depths >> (3 * c)) & 7);
}

} // namespace quorl
