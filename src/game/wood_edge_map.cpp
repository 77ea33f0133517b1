/*
 * Holds a 32-bit word for each map cell, at first as a two-byte number into a palette of the
 * distinct words. When a new word finds the palette full, Widen turns the cells into plain
 * four-byte words, and they stay so until Create or Release. Widening replaces bits_ and stride,
 * so cell pointers must be taken again afterwards.
 */
#include "game/wood_edge_map.h"

namespace quorl {
namespace {

// Palette numbers fit two bytes.
constexpr size_t kPaletteSize = 65536;

void Store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, sizeof v);
}
void Store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

} // namespace

void TWoodMap::Create(int32_t width, int32_t height) {
    Release();
    if (width <= 0 || height <= 0) return;
    const int64_t size = int64_t{2} * width * height;
    if (size > INT32_MAX) throw std::length_error("wood edge map too large");
    // Fresh cells are number 0: no class anywhere.
    bits_ = AllocateZeroed(static_cast<size_t>(size));
    palette_.assign(1, WOOD_EMPTY);
    numbers_.clear();
    numbers_.emplace(WOOD_EMPTY, uint16_t{0});
    next_.assign(1, {});
    cellBytes_ = 2;
    Width = width;
    Height = height;
    stride = 2 * width;
}

void TWoodMap::Release() {
    bits_.reset();
    palette_.clear();
    numbers_.clear();
    next_.clear();
    cellBytes_ = 2;
    Width = Height = stride = 0;
}

bool TWoodMap::NumberOf(uint32_t word, uint16_t& number) {
    if (const auto found = numbers_.find(word); found != numbers_.end()) {
        number = found->second;
        return true;
    }
    if (palette_.size() >= kPaletteSize) return false;
    number = static_cast<uint16_t>(palette_.size());
    palette_.push_back(word);
    // next_ keeps one row per palette entry, under the same number.
    next_.emplace_back();
    numbers_.emplace(word, number);
    return true;
}

void TWoodMap::Widen() {
    const size_t cells = CellCount();
    if (int64_t{4} * static_cast<int64_t>(cells) > INT32_MAX)
        throw std::length_error("wood edge map too large");
    TZeroedBytes wide = AllocateZeroed(4 * cells);
    // The palette is still needed to translate the numbers, so it is cleared only after this loop.
    for (size_t k = 0; k < cells; ++k)
        Store32(wide.get() + 4 * k, palette_[Load16(bits_.get() + 2 * k)]);
    bits_ = std::move(wide);
    palette_.clear();
    numbers_.clear();
    next_.clear();
    cellBytes_ = 4;
    stride = 4 * Width;
}

void TWoodMap::SetWordAtCell(size_t cell, uint32_t word) {
    uint16_t number = 0;
    if (cellBytes_ == 2 && !NumberOf(word, number)) Widen();
    // Computed after a possible Widen, which changes both the buffer and the cell size.
    uint8_t* p = bits_.get() + cell * static_cast<size_t>(cellBytes_);
    if (cellBytes_ == 2)
        Store16(p, number);
    else
        Store32(p, word);
}

// Sets the three-bit field of class `cls` in w cells from x on, leaving cells whose reach equals
// `skip` untouched. Other values must be 0 to 7 to stay inside the field.
void TWoodMap::EnterRow(int32_t x, int32_t y, const uint8_t* reach, size_t w, int32_t cls,
                        uint8_t skip) {
    const int32_t shift = 3 * cls;
    // For cls 2 the shift is 6: bits 6 to 8 are cleared, and a reach of 5 puts in 0x140.
    const uint32_t keep = ~(uint32_t{7} << shift);
    size_t k = 0;
    if (cellBytes_ == 2) {
        uint8_t* p = RowPtr(y) + static_cast<ptrdiff_t>(x) * 2;
        for (; k < w; ++k, p += 2) {
            const uint8_t a = reach[k];
            if (a == skip) continue;
            const uint16_t n = Load16(p);
            const size_t at = static_cast<size_t>(cls) * 8 + a;
            // Remembers which number follows from number n and this class and reach, sparing the
            // hash lookup. It is stored plus one, so 0 means not yet worked out.
            uint32_t next = next_[n][at];
            if (next == 0) {
                uint16_t number = 0;
                // Leaving the loop here keeps k at the cell not yet written, where the four-byte
                // loop resumes.
                if (!NumberOf((palette_[n] & keep) | uint32_t{a} << shift, number)) break;
                next = uint32_t{number} + 1;
                // Indexed afresh because NumberOf may have grown next_ and moved its rows.
                next_[n][at] = next;
            }
            Store16(p, static_cast<uint16_t>(next - 1));
        }
        if (k == w) return;
        Widen(); // the palette is full: the rest of the row in words
    }
    uint8_t* p = RowPtr(y) + (static_cast<ptrdiff_t>(x) + static_cast<ptrdiff_t>(k)) * 4;
    for (; k < w; ++k, p += 4) {
        const uint8_t a = reach[k];
        if (a != skip) Store32(p, (Load32(p) & keep) | uint32_t{a} << shift);
    }
}

} // namespace quorl
