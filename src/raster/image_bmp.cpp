// BMP files: BITMAPFILEHEADER + BITMAPINFOHEADER (or its V4/V5 successors) with 1, 4, 8, 16,
// 24 or 32 bits per pixel, uncompressed, with bit fields, or run-length compressed (8 and 4
// bits). Every offset and size from the file is checked against the data before it is used, so
// a damaged or hostile file is refused instead of read past its end.
#include "raster/image_io.h"
#include "raster/image_limits.h"
#include "raster/little_endian.h"

#include <bit>
#include <cstring>

namespace quorl {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

TResult BmpFailure(const char* reason) {
    return TResult::Failure(std::string("BMP: ") + reason);
}

// Both headers for an uncompressed bottom-up picture; the pixel rows follow at `offBits`.
std::vector<uint8_t> BmpHeaders(int32_t width, int32_t height, int bitCount, uint32_t paletteSize,
                                uint32_t rowBytes) {
    const uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * paletteSize;
    const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out(offBits + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    WriteU32(out, 2, offBits + imageSize);
    WriteU32(out, 10, offBits);
    WriteU32(out, 14, kInfoHeaderSize);
    WriteU32(out, 18, static_cast<uint32_t>(width));
    WriteU32(out, 22, static_cast<uint32_t>(height));
    WriteU16(out, 26, 1);
    WriteU16(out, 28, static_cast<uint32_t>(bitCount));
    WriteU32(out, 30, kBiRgb);
    WriteU32(out, 34, imageSize);
    WriteU32(out, 46, paletteSize);
    return out;
}

// One colour channel of a 16-bit pixel: where its bits lie and how many there are.
struct TChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    [[nodiscard]] uint8_t Of(uint32_t pixel) const {
        return static_cast<uint8_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
    }
};

// What the headers say about the picture.
struct TBmpHeader {
    uint32_t offBits = 0;
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    size_t paletteAt = 0; // after the headers and any separate colour masks
    bool alphaMask = false;
    TChannel red, green, blue; // 16-bit pictures
    [[nodiscard]] bool RunLength() const {
        return compression == kBiRle8 || compression == kBiRle4;
    }
    [[nodiscard]] bool Indexed() const { return bitCount <= 8; }
};

// File rows are padded to whole 32-bit words.
size_t RowBytes(const TBmpHeader& h) {
    return ((static_cast<size_t>(h.width) * h.bitCount + 31) / 32) * 4;
}

const char* ReadHeaders(std::span<const uint8_t> data, TBmpHeader& h) {
    if (data.size() < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return "not a BMP file";
    h.offBits = ReadU32(data, 10);
    h.headerSize = ReadU32(data, 14);
    if (h.headerSize != 40 && h.headerSize != 52 && h.headerSize != 56 && h.headerSize != 108 &&
        h.headerSize != 124)
        return "unsupported BMP header";
    if (data.size() < kFileHeaderSize + h.headerSize) return "file ends inside the header";

    h.width = ReadI32(data, 18);
    const int32_t rawHeight = ReadI32(data, 22);
    h.bitCount = ReadU16(data, 28);
    h.compression = ReadU32(data, 30);
    h.colorsUsed = ReadU32(data, 46);
    h.topDown = rawHeight < 0;
    if (h.width <= 0 || h.width > kMaxPictureSide || rawHeight == 0 ||
        rawHeight < -kMaxPictureSide || rawHeight > kMaxPictureSide)
        return "picture size out of range";
    h.height = h.topDown ? -rawHeight : rawHeight;
    if (!PictureSizeAllowed(h.width, h.height)) return "picture too large";
    h.paletteAt = kFileHeaderSize + h.headerSize;

    const int b = h.bitCount;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        return "unsupported number of bits per pixel";
    switch (h.compression) {
    case kBiRgb:
        return nullptr;
    case kBiRle8:
    case kBiRle4:
        if (b != (h.compression == kBiRle8 ? 8 : 4)) return "unsupported compression";
        if (h.topDown) return "a run-length compressed picture cannot be top-down";
        return nullptr;
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (b != 16 && b != 32) return "unsupported compression";
        return nullptr;
    }
    return "unsupported compression";
}

// A colour mask of a 16-bit picture: one run of 1 to 8 bits within the low 16.
bool MakeChannel(uint32_t mask, TChannel& c) {
    if (mask == 0 || mask > 0xFFFF) return false;
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    const uint32_t bits = mask >> c.shift;
    if ((bits & (bits + 1)) != 0 || bits > 0xFF) return false;
    c.max = bits;
    return true;
}

// The colour masks of 16- and 32-bit pictures (fixed 5-5-5 for plain 16-bit ones). 32-bit
// pictures are read with the standard masks only.
const char* ReadMasks(std::span<const uint8_t> data, TBmpHeader& h) {
    const bool fields = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    uint32_t red = 0x7C00, green = 0x03E0, blue = 0x001F, alpha = 0;
    if (fields) {
        // A plain info header is followed by the masks; the later headers hold them.
        const size_t masksAt = kFileHeaderSize + 40;
        if (h.headerSize == 40) {
            const size_t maskCount = h.compression == kBiAlphaBitfields ? 4 : 3;
            if (data.size() < masksAt + 4 * maskCount) return "file ends inside the colour masks";
            h.paletteAt += 4 * maskCount;
        }
        red = ReadU32(data, masksAt);
        green = ReadU32(data, masksAt + 4);
        blue = ReadU32(data, masksAt + 8);
        const bool hasAlphaField = h.headerSize >= 56 || h.compression == kBiAlphaBitfields;
        alpha = hasAlphaField ? ReadU32(data, masksAt + 12) : 0;
    }
    if (h.bitCount == 32 && fields) {
        if (red != 0x00FF0000 || green != 0x0000FF00 || blue != 0x000000FF ||
            (alpha != 0 && alpha != 0xFF000000))
            return "unsupported colour masks";
        h.alphaMask = alpha != 0;
    }
    if (h.bitCount == 16 &&
        (!MakeChannel(red, h.red) || !MakeChannel(green, h.green) || !MakeChannel(blue, h.blue) ||
         (red & green) != 0 || (red & blue) != 0 || (green & blue) != 0))
        return "unsupported colour masks";
    return nullptr;
}

const char* ReadPalette(std::span<const uint8_t> data, const TBmpHeader& h, TPalette& colors) {
    if (!h.Indexed()) return nullptr;
    if (h.colorsUsed > 256) return "palette too large";
    const uint32_t count = h.colorsUsed == 0 ? 1u << h.bitCount : h.colorsUsed;
    if (data.size() < h.paletteAt + 4 * size_t{count}) return "file ends inside the palette";
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* q = data.data() + h.paletteAt + 4 * i;
        colors[i] = MakeColor(q[2], q[1], q[0]);
    }
    return nullptr;
}

// Writes palette indices into a surface of indices or of colours.
struct TIndexWriter {
    TMyBitmap& pic;
    const TPalette& colors;
    bool indexOut;
    void Put(int32_t x, int32_t y, uint8_t index) const {
        uint8_t* d = pic.RowPtr(y) + static_cast<size_t>(x) * pic.bytesPerPixel();
        if (indexOut) {
            *d = index;
            return;
        }
        const TColor c = colors[index];
        d[0] = static_cast<uint8_t>(c >> 16);
        d[1] = static_cast<uint8_t>(c >> 8);
        d[2] = static_cast<uint8_t>(c);
    }
};

// Uncompressed rows: indices of 1, 4 or 8 bits, 16-bit colours through the masks, or 24 and
// 32-bit pixels as they are.
// The caller has checked that the rows lie within the data.
const char* ReadRows(std::span<const uint8_t> data, const TBmpHeader& h, const TIndexWriter& out) {
    const size_t rowBytes = RowBytes(h);
    TMyBitmap& pic = out.pic;
    const uint8_t* fileRows = data.data() + h.offBits;
    for (int32_t y = 0; y < h.height; ++y) {
        const size_t fileRow = static_cast<size_t>(h.topDown ? y : h.height - 1 - y);
        const uint8_t* s = fileRows + rowBytes * fileRow;
        uint8_t* d = pic.RowPtr(y);
        switch (h.bitCount) {
        case 1:
            for (int32_t x = 0; x < h.width; ++x)
                out.Put(x, y, static_cast<uint8_t>((s[x >> 3] >> (7 - (x & 7))) & 1));
            break;
        case 4:
            for (int32_t x = 0; x < h.width; ++x)
                out.Put(x, y, static_cast<uint8_t>((x & 1) != 0 ? s[x >> 1] & 15 : s[x >> 1] >> 4));
            break;
        case 8:
            for (int32_t x = 0; x < h.width; ++x)
                out.Put(x, y, s[x]);
            break;
        case 16:
            for (int32_t x = 0; x < h.width; ++x, d += 3) {
                const uint32_t v = s[2 * x] | (s[2 * x + 1] << 8);
                d[0] = h.blue.Of(v);
                d[1] = h.green.Of(v);
                d[2] = h.red.Of(v);
            }
            break;
        default:
            std::memcpy(d, s, static_cast<size_t>(h.width) * pic.bytesPerPixel());
        }
    }
    return nullptr;
}

// Run-length compressed indices (RLE8 or RLE4), bottom-up. Pixels the runs skip keep index 0;
// runs past the right edge are clipped; the data may end without an end-of-picture mark.
const char* ReadRunLength(std::span<const uint8_t> data, const TBmpHeader& h,
                          const TIndexWriter& out) {
    if (h.offBits > data.size()) return "pixel data beyond the end of the file";
    const bool four = h.compression == kBiRle4;
    for (int32_t y = 0; y < h.height; ++y)
        for (int32_t x = 0; x < h.width; ++x)
            out.Put(x, y, 0);
    auto put = [&](int64_t x, int64_t row, uint8_t index) {
        if (x < h.width && row < h.height)
            out.Put(static_cast<int32_t>(x), static_cast<int32_t>(h.height - 1 - row), index);
    };
    size_t at = h.offBits;
    int64_t x = 0, row = 0;
    while (row < h.height && data.size() - at >= 2) {
        const uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) { // a run of one index (two alternating ones in RLE4)
            for (int i = 0; i < count; ++i, ++x)
                put(x, row,
                    four ? static_cast<uint8_t>((i & 1) != 0 ? value & 15 : value >> 4) : value);
        } else if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (data.size() - at < 2) return "run-length data ends inside a move";
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else { // `value` indices as they are, padded to an even byte count
            const size_t bytes = four ? (value + 1u) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (data.size() - at < padded) return "run-length data beyond the end of the file";
            for (int i = 0; i < value; ++i, ++x) {
                const uint8_t b = data[at + (four ? i / 2 : i)];
                put(x, row, four ? static_cast<uint8_t>((i & 1) != 0 ? b & 15 : b >> 4) : b);
            }
            at += padded;
        }
    }
    return nullptr;
}

// Without an alpha mask the fourth byte of a 32-bit picture is "reserved": most writers leave
// it 0, which would make the whole picture invisible. All zero means opaque.
void SettleAlpha(TMyBitmap& pic, bool alphaMask) {
    if (alphaMask) return;
    for (int32_t y = 0; y < pic.Height(); ++y) {
        const uint8_t* d = pic.RowPtr(y);
        for (int32_t x = 0; x < pic.Width(); ++x)
            if (d[4 * x + 3] != 0) return;
    }
    for (int32_t y = 0; y < pic.Height(); ++y) {
        uint8_t* d = pic.RowPtr(y);
        for (int32_t x = 0; x < pic.Width(); ++x)
            d[4 * x + 3] = 255;
    }
}

// With `indexed`, a file of 8 bits or fewer keeps its palette indices and gives its palette.
TResultOf<TIndexedBitmap> DecodeBmp(std::span<const uint8_t> data, bool indexed) {
    TBmpHeader h;
    TPalette colors{};
    const char* why = ReadHeaders(data, h);
    if (why == nullptr) why = ReadMasks(data, h);
    if (why == nullptr) why = ReadPalette(data, h, colors);
    if (why != nullptr) return BmpFailure(why);

    const bool indexOut = h.Indexed() && indexed;
    const int bytesOut = indexOut ? 1 : h.bitCount == 32 ? 4 : 3;
    // Compressed data can claim any size; uncompressed data is checked against the file.
    if (h.RunLength() && !PictureFitsInMemory(h.width, h.height, bytesOut))
        return BmpFailure("picture size out of range");
    if (!h.RunLength()) {
        const size_t rowBytes = RowBytes(h);
        if (h.offBits > data.size() ||
            rowBytes * static_cast<size_t>(h.height) > data.size() - h.offBits)
            return BmpFailure("pixel data beyond the end of the file");
    }
    TMyBitmap pic;
    const TResult made = indexOut           ? pic.CreateIndexed8(h.width, h.height)
                         : h.bitCount == 32 ? pic.Create32(h.width, h.height)
                                            : pic.Create24(h.width, h.height);
    if (!made) return BmpFailure("picture too large");

    const TIndexWriter out{pic, colors, indexOut};
    why = h.RunLength() ? ReadRunLength(data, h, out) : ReadRows(data, h, out);
    if (why != nullptr) return BmpFailure(why);
    if (h.bitCount == 32) SettleAlpha(pic, h.alphaMask);

    TIndexedBitmap decoded;
    decoded.pixels = std::move(pic);
    if (indexOut) decoded.palette = colors;
    return decoded;
}

} // namespace

TResultOf<TMyBitmap> LoadBmp(std::span<const uint8_t> data) {
    TResultOf<TIndexedBitmap> decoded = DecodeBmp(data, false);
    if (!decoded) return TResult::Failure(std::move(decoded.message));
    return std::move(decoded->pixels);
}

TResultOf<TIndexedBitmap> LoadBmpIndexed(std::span<const uint8_t> data) {
    return DecodeBmp(data, true);
}

std::vector<uint8_t> EncodeBmp24(const TMyBitmap& source) {
    if (source.Width() <= 0 || source.Height() <= 0) return {};
    if (source.bytesPerPixel() != 3 && source.bytesPerPixel() != 4) return {};
    // A 24-bit surface's rows are laid out exactly as a bottom-up BMP's.
    const uint32_t rowBytes = (static_cast<uint32_t>(source.Width()) * 3 + 3) & ~3u;
    std::vector<uint8_t> out = BmpHeaders(source.Width(), source.Height(), 24, 0, rowBytes);
    uint8_t* rows = out.data() + kFileHeaderSize + kInfoHeaderSize;
    for (int32_t y = 0; y < source.Height(); ++y) {
        const uint8_t* s = source.RowPtr(y);
        uint8_t* d = rows + static_cast<size_t>(source.Height() - 1 - y) * rowBytes;
        if (source.bytesPerPixel() == 3) {
            std::memcpy(d, s, static_cast<size_t>(source.Width()) * 3);
            continue;
        }
        for (int32_t x = 0; x < source.Width(); ++x, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    return out;
}

std::vector<uint8_t> EncodeBmp8(const TMyBitmap& indices, const TPalette& palette) {
    if (indices.Width() <= 0 || indices.Height() <= 0 || indices.bytesPerPixel() != 1) return {};
    const uint32_t rowBytes = (static_cast<uint32_t>(indices.Width()) + 3) & ~3u;
    std::vector<uint8_t> out = BmpHeaders(indices.Width(), indices.Height(), 8, 256, rowBytes);
    uint8_t* q = out.data() + kFileHeaderSize + kInfoHeaderSize;
    for (const TColor c : palette) {
        q[0] = static_cast<uint8_t>(c >> 16);
        q[1] = static_cast<uint8_t>(c >> 8);
        q[2] = static_cast<uint8_t>(c);
        q += 4;
    }
    for (int32_t y = 0; y < indices.Height(); ++y)
        std::memcpy(q + static_cast<size_t>(indices.Height() - 1 - y) * rowBytes, indices.RowPtr(y),
                    static_cast<size_t>(indices.Width()));
    return out;
}

} // namespace quorl
