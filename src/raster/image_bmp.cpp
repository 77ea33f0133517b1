// BMP files: BITMAPFILEHEADER + BITMAPINFOHEADER (or its V4/V5 successors), uncompressed 8, 24
// and 32 bits per pixel. Every offset and size from the file is checked against the data
// before it is used, so a damaged or hostile file is refused instead of read past its end.
#include "raster/image_io.h"
#include "raster/image_limits.h"

#include <cstring>

namespace quorl {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

uint16_t ReadU16(std::span<const uint8_t> d, size_t at) {
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
uint32_t ReadU32(std::span<const uint8_t> d, size_t at) {
    return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) |
           (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}
int32_t ReadI32(std::span<const uint8_t> d, size_t at) {
    return static_cast<int32_t>(ReadU32(d, at));
}

void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool Fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = std::string("BMP: ") + reason;
    return false;
}

// Both headers for an uncompressed bottom-up picture; the pixel rows follow at `offBits`.
std::vector<uint8_t> BmpHeaders(int32_t width, int32_t height, int bitCount, uint32_t paletteSize,
                                uint32_t rowBytes) {
    const uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * paletteSize;
    const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out(offBits + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, offBits + imageSize);
    PutU32(out, 10, offBits);
    PutU32(out, 14, kInfoHeaderSize);
    PutU32(out, 18, static_cast<uint32_t>(width));
    PutU32(out, 22, static_cast<uint32_t>(height));
    PutU16(out, 26, 1);
    PutU16(out, 28, static_cast<uint32_t>(bitCount));
    PutU32(out, 30, kBiRgb);
    PutU32(out, 34, imageSize);
    PutU32(out, 46, paletteSize);
    return out;
}

} // namespace

bool LoadBmp(TMyBitmap& target, std::span<const uint8_t> data, std::string* error,
             TPalette* palette) {
    if (data.size() < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return Fail(error, "not a BMP file");
    const uint32_t offBits = ReadU32(data, 10);
    const uint32_t headerSize = ReadU32(data, 14);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return Fail(error, "unsupported BMP header");
    if (data.size() < kFileHeaderSize + headerSize)
        return Fail(error, "file ends inside the header");

    const int32_t width = ReadI32(data, 18);
    const int32_t rawHeight = ReadI32(data, 22);
    const int bitCount = ReadU16(data, 28);
    const uint32_t compression = ReadU32(data, 30);
    const uint32_t colorsUsed = ReadU32(data, 46);
    const bool topDown = rawHeight < 0;
    if (width <= 0 || width > kMaxPictureSide || rawHeight == 0 || rawHeight < -kMaxPictureSide ||
        rawHeight > kMaxPictureSide)
        return Fail(error, "picture size out of range");
    const int32_t height = topDown ? -rawHeight : rawHeight;

    if (bitCount != 8 && bitCount != 24 && bitCount != 32)
        return Fail(error, "unsupported number of bits per pixel");
    size_t paletteAt = kFileHeaderSize + headerSize;
    bool alphaMask = false;
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bitCount != 32) return Fail(error, "unsupported compression");
        // A plain info header is followed by the masks; the later headers hold them.
        size_t masksAt = kFileHeaderSize + 40;
        if (headerSize == 40) {
            const size_t maskCount = compression == kBiAlphaBitfields ? 4 : 3;
            if (data.size() < masksAt + 4 * maskCount)
                return Fail(error, "file ends inside the colour masks");
            paletteAt += 4 * maskCount;
        }
        const uint32_t red = ReadU32(data, masksAt);
        const uint32_t green = ReadU32(data, masksAt + 4);
        const uint32_t blue = ReadU32(data, masksAt + 8);
        const bool hasAlphaField = headerSize >= 56 || compression == kBiAlphaBitfields;
        const uint32_t alpha = hasAlphaField ? ReadU32(data, masksAt + 12) : 0;
        if (red != 0x00FF0000 || green != 0x0000FF00 || blue != 0x000000FF ||
            (alpha != 0 && alpha != 0xFF000000))
            return Fail(error, "unsupported colour masks");
        alphaMask = alpha != 0;
    } else if (compression != kBiRgb) {
        return Fail(error, "unsupported compression");
    }

    TPalette colors{};
    if (bitCount == 8) {
        if (colorsUsed > 256) return Fail(error, "palette too large");
        const uint32_t count = colorsUsed == 0 ? 256 : colorsUsed;
        if (data.size() < paletteAt + 4 * size_t{count})
            return Fail(error, "file ends inside the palette");
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* q = data.data() + paletteAt + 4 * i;
            colors[i] = MakeColor(q[2], q[1], q[0]);
        }
    }

    const size_t rowBytes = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    if (offBits > data.size() || rowBytes * static_cast<size_t>(height) > data.size() - offBits)
        return Fail(error, "pixel data beyond the end of the file");

    TMyBitmap pic;
    const bool indexOut = bitCount == 8 && palette != nullptr;
    if (indexOut)
        pic.CreateIndexed8(width, height);
    else if (bitCount == 32)
        pic.Create32(width, height);
    else
        pic.Create24(width, height);

    bool anyAlpha = false;
    const uint8_t* fileRows = data.data() + offBits;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = fileRows + rowBytes * static_cast<size_t>(topDown ? y : height - 1 - y);
        uint8_t* d = pic.RowPtr(y);
        if (bitCount == 8 && !indexOut) {
            for (int32_t x = 0; x < width; ++x, d += 3) {
                const TColor c = colors[s[x]];
                d[0] = static_cast<uint8_t>(c >> 16);
                d[1] = static_cast<uint8_t>(c >> 8);
                d[2] = static_cast<uint8_t>(c);
            }
        } else {
            std::memcpy(d, s, static_cast<size_t>(width) * pic.bytesPerPixel);
            if (bitCount == 32 && !anyAlpha)
                for (int32_t x = 0; x < width; ++x)
                    anyAlpha = anyAlpha || s[4 * x + 3] != 0;
        }
    }
    // Without an alpha mask the fourth byte is "reserved": most writers leave it 0, which
    // would make the whole picture invisible. All zero means opaque.
    if (bitCount == 32 && !alphaMask && !anyAlpha)
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* d = pic.RowPtr(y);
            for (int32_t x = 0; x < width; ++x)
                d[4 * x + 3] = 255;
        }

    if (indexOut) *palette = colors;
    target = std::move(pic);
    return true;
}

std::vector<uint8_t> EncodeBmp24(const TMyBitmap& source) {
    if (source.Width <= 0 || source.Height <= 0) return {};
    if (source.bytesPerPixel != 3 && source.bytesPerPixel != 4) return {};
    // A 24-bit surface's rows are laid out exactly as a bottom-up BMP's.
    const uint32_t rowBytes = (static_cast<uint32_t>(source.Width) * 3 + 3) & ~3u;
    std::vector<uint8_t> out = BmpHeaders(source.Width, source.Height, 24, 0, rowBytes);
    uint8_t* rows = out.data() + kFileHeaderSize + kInfoHeaderSize;
    for (int32_t y = 0; y < source.Height; ++y) {
        const uint8_t* s = source.RowPtr(y);
        uint8_t* d = rows + static_cast<size_t>(source.Height - 1 - y) * rowBytes;
        if (source.bytesPerPixel == 3) {
            std::memcpy(d, s, static_cast<size_t>(source.Width) * 3);
            continue;
        }
        for (int32_t x = 0; x < source.Width; ++x, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    return out;
}

std::vector<uint8_t> EncodeBmp8(const TMyBitmap& indices, const TPalette& palette) {
    if (indices.Width <= 0 || indices.Height <= 0 || indices.bytesPerPixel != 1) return {};
    const uint32_t rowBytes = (static_cast<uint32_t>(indices.Width) + 3) & ~3u;
    std::vector<uint8_t> out = BmpHeaders(indices.Width, indices.Height, 8, 256, rowBytes);
    uint8_t* q = out.data() + kFileHeaderSize + kInfoHeaderSize;
    for (const TColor c : palette) {
        q[0] = static_cast<uint8_t>(c >> 16);
        q[1] = static_cast<uint8_t>(c >> 8);
        q[2] = static_cast<uint8_t>(c);
        q += 4;
    }
    for (int32_t y = 0; y < indices.Height; ++y)
        std::memcpy(q + static_cast<size_t>(indices.Height - 1 - y) * rowBytes, indices.RowPtr(y),
                    static_cast<size_t>(indices.Width));
    return out;
}

} // namespace quorl
