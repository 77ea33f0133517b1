// The cut picture as one orientation shows it. Orientation 0 is the cut picture itself. A turned
// orientation reads its keys from it in place and keeps only its own emboss offsets, one byte a
// pixel, since the offsets depend on which way a piece lies: a game with rotation holds one cut
// picture and three such planes instead of four cut pictures.
#pragma once

#include "game/piece_box.h"
#include "raster/my_bitmap.h"
#include "raster/turned_view.h"

#include <cstddef>
#include <cstdint>

namespace quorl {

class TCutView {
public:
    TCutView() = default;
    // `relief`: orientation r's offsets (an 8-bit surface of the turned size), null for r = 0.
    TCutView(const TMyBitmap& cut, const TMyBitmap* relief, int32_t r)
        : cut_(&cut), relief_(r != 0 ? relief : nullptr), r_(r & 3),
          keys_(cut, r, cut.Width() - CUT_MARGIN, cut.Height() - CUT_MARGIN) {
        if (r_ != 0 &&
            (relief_ == nullptr || relief_->Width() != Width() || relief_->Height() != Height()))
            *this = TCutView{};
    }

    [[nodiscard]] bool Empty() const { return cut_ == nullptr || cut_->Width() == 0; }
    [[nodiscard]] int32_t Turns() const { return r_; }
    // The turned cut picture's size, its margin included.
    [[nodiscard]] int32_t Width() const {
        return cut_ == nullptr ? 0 : (r_ & 1) != 0 ? cut_->Height() : cut_->Width();
    }
    [[nodiscard]] int32_t Height() const {
        return cut_ == nullptr ? 0 : (r_ & 1) != 0 ? cut_->Width() : cut_->Height();
    }
    // The picture's part without the margin, turned: its pixels' first byte is the key.
    [[nodiscard]] const TTurnedView& Keys() const { return keys_; }
    // The turned orientation's offsets; null for orientation 0, whose offsets are the cut
    // picture's red bytes.
    [[nodiscard]] const TMyBitmap* Relief() const { return relief_; }
    [[nodiscard]] const TMyBitmap& Cut() const { return *cut_; }

    // The key at (x, y): 0 (black) in the margin and outside, as a turned copy would hold.
    [[nodiscard]] uint8_t KeyAt(int32_t x, int32_t y) const {
        if (cut_ == nullptr || x < 0 || y < 0) return 0;
        if (r_ == 0) return x < cut_->Width() && y < cut_->Height() ? cut_->PixelPtr(x, y)[0] : 0;
        return x < keys_.Width() && y < keys_.Height() ? keys_.PixelPtr(x, y)[0] : 0;
    }
    // The offset byte (128 + e) at (x, y), which must lie in the view.
    [[nodiscard]] uint8_t ReliefAt(int32_t x, int32_t y) const {
        return r_ == 0 ? cut_->PixelPtr(x, y)[2] : relief_->PixelPtr(x, y)[0];
    }

private:
    const TMyBitmap* cut_ = nullptr;
    const TMyBitmap* relief_ = nullptr;
    int32_t r_ = 0;
    TTurnedView keys_;
};

} // namespace quorl
