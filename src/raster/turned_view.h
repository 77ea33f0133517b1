// A surface seen turned clockwise by a number of quarter turns, read in place: a game with
// rotation keeps its picture once and draws each turned piece straight from it.
#pragma once

#include "raster/my_bitmap.h"

#include <cstddef>
#include <cstdint>

namespace quorl {

// Pixel (x, y) of the view is the surface's pixel that RotateCW applied r times would move
// there: (x, y) for r = 0, (y, H - 1 - x) for 1, (W - 1 - x, H - 1 - y) for 2 and
// (W - 1 - y, x) for 3, W x H being the size turned: the whole surface, or its top-left part
// (a cut picture without its margin, which RotateCWMargin turns).
class TTurnedView {
public:
    TTurnedView() = default;
    TTurnedView(const TMyBitmap& surface, int32_t r)
        : TTurnedView(surface, r, surface.Width(), surface.Height()) {}
    TTurnedView(const TMyBitmap& surface, int32_t r, int32_t w, int32_t h)
        : src_(&surface), r_(r & 3), w_(w), h_(h) {}

    [[nodiscard]] bool Empty() const { return src_ == nullptr || w_ <= 0 || h_ <= 0; }
    [[nodiscard]] int32_t Turns() const { return r_; }
    [[nodiscard]] int32_t Width() const { return (r_ & 1) != 0 ? h_ : w_; }
    [[nodiscard]] int32_t Height() const { return (r_ & 1) != 0 ? w_ : h_; }
    [[nodiscard]] int32_t bytesPerPixel() const {
        return src_ == nullptr ? 3 : src_->bytesPerPixel();
    }
    // The view's pixel (x, y), which must lie in the view.
    [[nodiscard]] const uint8_t* PixelPtr(int32_t x, int32_t y) const {
        const int32_t w = w_, h = h_;
        switch (r_) {
        case 0:
            return src_->PixelPtr(x, y);
        case 1:
            return src_->PixelPtr(y, h - 1 - x);
        case 2:
            return src_->PixelPtr(w - 1 - x, h - 1 - y);
        default:
            return src_->PixelPtr(w - 1 - y, x);
        }
    }
    [[nodiscard]] TColor GetPixel(int32_t x, int32_t y) const {
        if (x < 0 || x >= Width() || y < 0 || y >= Height()) return NO_PIXEL;
        const uint8_t* p = PixelPtr(x, y);
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
    // From a pixel to its right neighbour in the view, and to the one below it, in bytes of
    // the surface (rows are stored bottom-up, so the surface's next row lies a stride lower).
    [[nodiscard]] ptrdiff_t ColumnStep() const {
        const ptrdiff_t b = src_->bytesPerPixel(), s = src_->stride();
        constexpr int32_t kSign[4] = {1, 1, -1, -1};
        return (r_ & 1) != 0 ? kSign[r_] * s : kSign[r_] * b;
    }
    [[nodiscard]] ptrdiff_t RowStep() const {
        const ptrdiff_t b = src_->bytesPerPixel(), s = src_->stride();
        switch (r_) {
        case 0:
            return -s;
        case 1:
            return b;
        case 2:
            return s;
        default:
            return -b;
        }
    }

private:
    const TMyBitmap* src_ = nullptr;
    int32_t r_ = 0;
    int32_t w_ = 0, h_ = 0;
};

} // namespace quorl
