/*
 * Gives pixel surfaces their memory and shape, and measures the angle between two directions. Each
 * sized creation goes through Create, which drops the old pixels, allocates zeroed ones and passes
 * them to Attach. Attach also takes in borrowed memory, so the shape of both kinds is derived in
 * one place. Ownership is recorded by owned_ alone, while bits_ may point into it or elsewhere.
 */
#include "raster/my_bitmap.h"

#include <cmath>
#include <cstring>

namespace quorl {

TMyBitmap& TMyBitmap::operator=(TMyBitmap&& other) noexcept {
    // Without this test a self-move would end in Zero and lose the picture.
    if (this != &other) {
        owned_ = std::move(other.owned_);
        bytesPerPixel_ = other.bytesPerPixel_;
        stride_ = other.stride_;
        width_ = other.width_;
        height_ = other.height_;
        bits_ = other.bits_;
        size_ = other.size_;
        hasAlpha_ = other.hasAlpha_;
        other.owned_.reset();
        // Clears the raw pointer and shape too, so the source no longer refers to pixels that
        // moved, owned or borrowed.
        other.Zero();
    }
    return *this;
}

void TMyBitmap::Zero() {
    owned_.reset();
    bytesPerPixel_ = stride_ = width_ = height_ = size_ = 0;
    bits_ = nullptr;
    hasAlpha_ = false;
}

TResult TMyBitmap::Create(int32_t width, int32_t height, int32_t bitsPerPixel) {
    Release();
    // Set before the size checks, so that an empty surface still reports its pixel size.
    bytesPerPixel_ = bitsPerPixel / 8;
    hasAlpha_ = bytesPerPixel_ == 4;
    if (width <= 0 || height <= 0) return TResult::Success();
    // Rounds up to a multiple of 4 in 64 bits: 5 pixels at 24 bits take 15 bytes and get 16.
    const int64_t rowBytes = ((static_cast<int64_t>(width) * bitsPerPixel / 8) + 3) & ~int64_t{3};
    const int64_t size = rowBytes * height;
    if (size > INT32_MAX) return TResult::Failure("picture too large");
    // Zeroed so that row padding and fresh pictures are deterministic.
    owned_ = AllocateZeroed(static_cast<size_t>(size));
    Attach({owned_.get(), width, height, bitsPerPixel, static_cast<int32_t>(rowBytes)});
    return TResult::Success();
}

TResult TMyBitmap::Create24(int32_t width, int32_t height) {
    return Create(width, height, 24);
}

TResult TMyBitmap::Create32(int32_t width, int32_t height) {
    return Create(width, height, 32);
}

TResult TMyBitmap::CreateIndexed8(int32_t width, int32_t height) {
    return Create(width, height, 8);
}

bool TMyBitmap::Attach(const TBitmapView& view) {
    // When Create calls, the pointers match and the new memory is kept; any other view frees what
    // was owned.
    if (view.bits != owned_.get()) owned_.reset();
    stride_ = (view.rowBytes + 3) & ~3;
    bytesPerPixel_ = view.bitsPerPixel / 8;
    bits_ = view.bits;
    size_ = stride_ * view.height;
    width_ = view.width;
    height_ = view.height;
    hasAlpha_ = bytesPerPixel_ == 4;
    return hasAlpha_;
}

void TMyBitmap::Release() {
    // Width 0 means there is nothing to free; the pixel size survives a release.
    if (width_ <= 0) return;
    owned_.reset();
    bits_ = nullptr;
    width_ = height_ = size_ = 0;
}

void TMyBitmap::CopyFromBitmap(const TMyBitmap& source) {
    // Create24 would release the very pixels about to be copied.
    if (&source == this) return;
    if (!Create24(source.width_, source.height_) || width_ == 0) return;
    if (source.bytesPerPixel_ == 3) {
        std::memcpy(bits_, source.bits_, static_cast<size_t>(size_));
        return;
    }
    const int32_t sbpp = source.bytesPerPixel_;
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* s = source.RowPtr(y);
        uint8_t* d = RowPtr(y);
        for (int32_t x = 0; x < width_; ++x, s += sbpp, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

double AngleAt(TPointD p1, TPointD vertex, TPointD p2) {
    const long double ax = p1.x - vertex.x, ay = p1.y - vertex.y;
    const long double bx = p2.x - vertex.x, by = p2.y - vertex.y;
    const long double dot = ax * bx + ay * by;
    // One root over the product of squared lengths gives both lengths multiplied. For vectors (1,
    // 0) and (1, 1), 1 / sqrt(2) yields pi / 4.
    const long double len = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    long double c = dot / len;
    // Rounding can push the cosine a hair past +-1 for (anti)parallel vectors.
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    return static_cast<double>(std::acos(c));
}

} // namespace quorl
