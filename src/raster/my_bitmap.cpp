#include "raster/my_bitmap.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace quorl {

TMyBitmap& TMyBitmap::operator=(TMyBitmap&& other) noexcept {
    if (this != &other) {
        owned_ = std::move(other.owned_);
        bytesPerPixel = other.bytesPerPixel;
        stride = other.stride;
        Width = other.Width;
        Height = other.Height;
        bits = other.bits;
        Size = other.Size;
        hasAlpha = other.hasAlpha;
        other.owned_.reset();
        other.Zero();
    }
    return *this;
}

void TMyBitmap::Zero() {
    owned_.reset();
    bytesPerPixel = stride = Width = Height = Size = 0;
    bits = nullptr;
    hasAlpha = false;
}

bool TMyBitmap::Create(int32_t width, int32_t height, int32_t bitsPerPixel) {
    Release();
    if (width <= 0 || height <= 0) {
        bytesPerPixel = bitsPerPixel / 8;
        hasAlpha = bytesPerPixel == 4;
        return hasAlpha;
    }
    const int64_t rowBytes = ((static_cast<int64_t>(width) * bitsPerPixel / 8) + 3) & ~int64_t{3};
    const int64_t size = rowBytes * height;
    if (size > INT32_MAX) throw std::length_error("picture too large");
    // Zeroed so that row padding and fresh pictures are deterministic.
    owned_ = AllocateZeroed(static_cast<size_t>(size));
    Attach({owned_.get(), width, height, bitsPerPixel, static_cast<int32_t>(rowBytes)});
    return hasAlpha;
}

bool TMyBitmap::Create24(int32_t width, int32_t height) {
    return Create(width, height, 24);
}

bool TMyBitmap::Create32(int32_t width, int32_t height) {
    return Create(width, height, 32);
}

void TMyBitmap::CreateIndexed8(int32_t width, int32_t height) {
    Create(width, height, 8);
}

bool TMyBitmap::Attach(const TBitmapView& view) {
    if (view.bits != owned_.get()) owned_.reset();
    stride = (view.rowBytes + 3) & ~3;
    bytesPerPixel = view.bitsPerPixel / 8;
    bits = view.bits;
    Size = stride * view.height;
    Width = view.width;
    Height = view.height;
    hasAlpha = bytesPerPixel == 4;
    return hasAlpha;
}

void TMyBitmap::Release() {
    if (Width <= 0) return;
    owned_.reset();
    bits = nullptr;
    Width = Height = Size = 0;
}

void TMyBitmap::CopyFromBitmap(const TMyBitmap& source) {
    if (&source == this) return;
    Create24(source.Width, source.Height);
    if (Width == 0) return;
    if (source.bytesPerPixel == 3) {
        std::memcpy(bits, source.bits, static_cast<size_t>(Size));
        return;
    }
    const int32_t sbpp = source.bytesPerPixel;
    for (int32_t y = 0; y < Height; ++y) {
        const uint8_t* s = source.RowPtr(y);
        uint8_t* d = RowPtr(y);
        for (int32_t x = 0; x < Width; ++x, s += sbpp, d += 3) {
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
    const long double len = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    long double c = dot / len;
    // Rounding can push the cosine a hair past +-1 for (anti)parallel vectors.
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    return static_cast<double>(std::acos(c));
}

} // namespace quorl
