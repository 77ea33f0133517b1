/*
 * Reads jigsaw files in two steps: first the header and preview, then the info text and picture.
 * The first step finds where the preview ends, SetJigsawHeader stores that position in the record,
 * and the second step seeks to it, so the calls must come in that order. Each stream is extracted
 * to the same temporary file and read back before the next one replaces it. Pictures are decoded
 * after the size they declare has been checked, and info text is converted to UTF-8. Failures are
 * sorted into NotJigsaw and Failed, which the caller treats differently.
 */
#include "game/jigsaw_file.h"

#include "base/text_and_files.h"
#include "game/file_keys.h"
#include "game/stream.h"
#include "raster/image_io.h"
#include "raster/little_endian.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace quorl {
namespace {

constexpr std::array<uint8_t, 12> kJfifHead{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10,
                                            'J',  'F',  'I',  'F',  0x00, 0x01};

TFailure<TReadFailure> NotJigsaw(std::string why) {
    return {TReadFailure::NotJigsaw, std::move(why)};
}
TFailure<TReadFailure> Failed(std::string why) {
    return {TReadFailure::Failed, std::move(why)};
}

// A file shorter than `n` gives a shorter vector and one that cannot be opened an empty one, so
// callers must go by the size of the result.
std::vector<uint8_t> ReadHead(const std::string& path, size_t n) {
    std::vector<uint8_t> head(n);
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(n));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

// JPEG stores its lengths and sizes high byte first. Two bytes must be readable at `p`.
uint32_t U16BE(const uint8_t* p) {
    return (p[0] << 8) | p[1];
}

struct TSize {
    int64_t w = 0, h = 0;
};

// The size a JPEG's frame header declares, found by walking its markers strictly. Data that a
// lenient decoder might still accept (bytes between markers) gives nothing.
std::optional<TSize> JpegSize(std::span<const uint8_t> d) {
    // Skips the two-byte start-of-image marker without testing it; callers have already recognised
    // the data as JPEG by its first bytes.
    size_t i = 2;
    while (i < d.size()) {
        if (d[i] != 0xFF) return std::nullopt;
        // The format allows any number of 0xFF fill bytes before a marker code.
        while (i < d.size() && d[i] == 0xFF)
            ++i;
        if (i >= d.size()) return std::nullopt;
        const uint8_t m = d[i++];
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue; // no length
        if (m == 0xD9 || m == 0xDA) return std::nullopt; // image data before any frame
        if (i + 2 > d.size()) return std::nullopt;
        const uint32_t len = U16BE(&d[i]);
        if (len < 2) return std::nullopt;
        // 0xC0 to 0xCF are frame headers except for three codes: C4 holds Huffman tables, C8 is
        // reserved and CC holds arithmetic coding settings.
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            if (i + 7 > d.size()) return std::nullopt;
            // After the two length bytes and one precision byte comes the height, then the width,
            // hence 3 and 5 and the need for 7 bytes.
            return TSize{U16BE(&d[i + 5]), U16BE(&d[i + 3])};
        }
        // The length counts its own two bytes, so this lands on the next marker. A length reaching
        // past the end stops the loop and gives no size.
        i += len;
    }
    return std::nullopt;
}

std::optional<TSize> BmpSize(std::span<const uint8_t> d) {
    if (d.size() < 18 || d[0] != 'B' || d[1] != 'M') return std::nullopt;
    // The header size at offset 14 tells the two layouts apart: 12 means the old core header with
    // unsigned 16-bit sizes, while the other headers are read with signed 32-bit ones.
    const int64_t headerSize = ReadI32(d, 14);
    if (headerSize == 12) {
        if (d.size() < 22) return std::nullopt;
        return TSize{ReadU16(d, 18), ReadU16(d, 20)};
    }
    if (d.size() < 26) return std::nullopt;
    // A negative height marks rows stored top-down. The 64-bit type lets even INT32_MIN be
    // negated.
    const int64_t h = ReadI32(d, 22);
    return TSize{ReadI32(d, 18), h < 0 ? -h : h};
}

// The sides are tested before the product, and in 64 bits, so it cannot overflow. The area is the
// tighter limit for large pictures: 16384 x 4096 is exactly the maximum, while 16384 x 16384 is
// refused.
bool SizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= MAX_JIGSAW_SIDE && h <= MAX_JIGSAW_SIDE &&
           w * h <= MAX_JIGSAW_PIXELS;
}

// Decodes a picture extracted to the temporary file, refusing absurd sizes before the decoder
// allocates anything.
TResultOf<TMyBitmap> DecodePicture(std::span<const uint8_t> bytes, bool asJpeg) {
    // `asJpeg` selects both the size reader here and the decoder below, so the size checked is
    // read by the rules of the format that is then decoded.
    const std::optional<TSize> size = asJpeg ? JpegSize(bytes) : BmpSize(bytes);
    if (!size)
        return TResult::Failure(asJpeg ? "not a readable JPEG picture"
                                       : "not a readable BMP picture");
    if (!SizeAllowed(size->w, size->h))
        return TResult::Failure("picture size " + std::to_string(size->w) + " x " +
                                std::to_string(size->h) + " is out of range");
    TMyBitmap pic = QUORL_TRY(asJpeg ? LoadJpeg(bytes) : LoadBmp(bytes));
    if (pic.bytesPerPixel() == 3) return pic;
    TMyBitmap rgb;
    rgb.CopyFromBitmap(pic); // a 24-bit copy, without alpha
    return rgb;
}

// Does not filter surrogates; FromUtf16 replaces them before calling. Example: 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::span<const uint8_t> s) {
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = s[i];
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // i + n is the index of the sequence's last byte, so a sequence cut off by the end of the
        // text is invalid.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms, values beyond Unicode and surrogates; E0 80 80, for example,
        // decodes to 0 and fails. Two-byte forms need no overlong test because a lead byte of at
        // least C2 already gives 0x80 or more.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::string FromUtf16(std::span<const uint8_t> s, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? (s[i] << 8) | s[i + 1] : s[i] | (s[i + 1] << 8);
    };
    // A single odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        uint32_t c = unit(i);
        // i + 3 < size means that a whole second unit follows; a high surrogate at the very end
        // falls through to the replacement below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // skips the low half, which would otherwise be read again as a lone surrogate.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD; // a lone surrogate
        AppendUtf8(out, c);
    }
    return out;
}

// Windows-1252 0x80..0x9F (0 where the code page has no character: kept as the C1 control).
constexpr std::array<uint16_t, 32> kCp1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

TSniff SniffPictureHead(std::span<const uint8_t> h) {
    switch (SniffPictureBytes(h)) {
    case TPictureKind::Jpeg:
        return SNIFF_JPEG;
    case TPictureKind::Bmp:
        return SNIFF_BMP;
    case TPictureKind::Gif:
        return SNIFF_GIF;
    case TPictureKind::Png: // not a kind jigsaw files hold
    case TPictureKind::Unknown:
        break;
    }
    return SNIFF_UNKNOWN;
}

TSniff SniffPicture(const std::string& path) {
    return SniffPictureHead(ReadHead(path, 4));
}

// All twelve bytes must match, so a JPEG that opens with another segment, such as Exif, does not
// count. The jigsaw reader and writer both choose their path for the main picture by this test.
bool IsJfifHead(std::span<const uint8_t> head) {
    return head.size() >= kJfifHead.size() &&
           std::equal(kJfifHead.begin(), kJfifHead.end(), head.begin());
}

bool IsJfif(const std::string& path) {
    return IsJfifHead(ReadHead(path, kJfifHead.size()));
}

std::string InfoTextFromBytes(std::span<const uint8_t> b) {
    // Text behind this mark is copied without a validity check; only unmarked text is tested.
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return std::string(b.begin() + 3, b.end());
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return FromUtf16(b.subspan(2), false);
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return FromUtf16(b.subspan(2), true);
    if (IsValidUtf8(b)) return std::string(b.begin(), b.end());
    std::string out;
    for (const uint8_t c : b) {
        // Only 0x80 to 0x9F differ from their code points: 0x93 looks up entry 19 and becomes
        // 0x201C. A zero entry keeps the byte's own value, as do bytes from 0xA0 up.
        const uint32_t high = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : 0;
        AppendUtf8(out, high ? high : c);
    }
    return out;
}

namespace {

// The info text and the picture of the variant `cur` names.
TResultOf<TJigsawContent, TReadFailure> ReadTextAndPicture(TByteFile& file, const JIG_P& cur,
                                                           const std::string& tempFile) {
    // SideNum indexes the three-element SideOffset below, so 1 and 2 are the only values let
    // through. A default record has SideNum 0 and is refused here.
    if (cur.SideNum < 1 || cur.SideNum > 2 || cur.SideIndex < 0 || cur.SideIndex >= cur.SideNum)
        return Failed("the jigsaw's header has not been read");
    const int64_t start = cur.SideOffset[static_cast<size_t>(cur.SideNum)];
    // The header takes 27 bytes, so a start below 31 cannot be right; an offset still at 0 is
    // caught this way.
    if (start < JIGSAW_HEADER_BYTES + 4 || !file.Seek(start))
        return Failed("the jigsaw's header does not match the file");

    uint32_t infoLength = 0, pictureLength = 0;
    std::string info;
    // Streams lie one after another, so every info stream is extracted, even those after the
    // wanted one, to bring the file position to the first picture. The wanted text is read back at
    // once because the next round overwrites the temporary file.
    for (int32_t i = 0; i < cur.SideNum; ++i) {
        const auto key = static_cast<uint8_t>(INFO_BASE_KEY + i);
        const TResultOf<TStreamExtent> stream =
            ExtractStreamUpTo(file, key, true, MAX_INFO_STREAM_BYTES, tempFile);
        if (!stream) return Failed("info text: " + stream.message);
        if (i != cur.SideIndex) continue;
        TResultOf<std::vector<uint8_t>> text = ReadFileBytes(tempFile);
        if (!text) return Failed(text.message);
        info = InfoTextFromBytes(*text);
        infoLength = stream->length;
    }
    // Unlike the info loop this one stops at the wanted stream, as nothing after it is needed; the
    // temporary file and `pictureLength` then belong to that picture.
    for (int32_t j = 0; j < cur.SideNum; ++j) {
        const auto key = static_cast<uint8_t>(PICTURE_BASE_KEY + j);
        const TResultOf<TStreamExtent> stream =
            ExtractStreamUpTo(file, key, true, MAX_PICTURE_STREAM_BYTES, tempFile);
        if (!stream) return Failed("picture: " + stream.message);
        pictureLength = stream->length;
        if (j == cur.SideIndex) break;
    }
    file.Close();

    TResultOf<std::vector<uint8_t>> read = ReadFileBytes(tempFile);
    if (!read) return Failed(read.message);
    const std::vector<uint8_t> bytes = std::move(*read);
    // Anything without the JFIF head is tried as a BMP, so a JPEG of another flavour is refused.
    const bool jfif = IsJfifHead(bytes);
    TResultOf<TMyBitmap> picture = DecodePicture(bytes, jfif);
    if (!picture) return Failed("picture: " + picture.message);
    TJigsawContent out;
    out.info = std::move(info);
    out.infoBytes = infoLength;
    out.picture = std::move(*picture);
    out.pictureBytes = pictureLength;
    out.pictureIsJfif = jfif;
    return out;
}

TResultOf<TJigsawHeader, TReadFailure> ReadHeaderAndPreview(TByteFile& file,
                                                            const std::string& tempFile) {
    std::array<uint8_t, JIGSAW_MAGIC_BYTES> magic{};
    if (!file.Read(magic)) return NotJigsaw("not a jigsaw file (too short)");
    // Compared as zero-terminated text: "QUORL1.0" with anything but a zero after it differs.
    if (std::memcmp(magic.data(), JIGSAW_MAGIC.data(), JIGSAW_MAGIC.size()) != 0 ||
        magic[JIGSAW_MAGIC.size()] != 0)
        return NotJigsaw("not a jigsaw file (wrong magic)");

    std::array<uint8_t, JIGSAW_SHORT_TEXT_BYTES> shortText{};
    const TResultOf<uint32_t> readWidth = file.ReadU32();
    // The second read happens only when the first worked. Otherwise the first failure is carried
    // over, so testing `readHeight` covers both.
    const TResultOf<uint32_t> readHeight = readWidth ? file.ReadU32() : readWidth;
    if (!readHeight || !file.Read(shortText)) return NotJigsaw("the jigsaw's header is truncated");
    const uint32_t width = *readWidth, height = *readHeight;
    // The unsigned values widen to 64 bits, so 0xFFFFFFFF stays huge instead of turning into -1.
    // Passing also makes the later casts to int32 lossless.
    if (!SizeAllowed(width, height))
        return NotJigsaw("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                         " is out of range");
    // The length byte says which character is kept; beyond 9 it would point past the field.
    const uint8_t n = shortText[0];
    if (n >= JIGSAW_SHORT_TEXT_BYTES) return NotJigsaw("the jigsaw's short text is broken");
    // Byte 0 is the length, so index n is the last character: "ABC" has n = 3 and gives the code
    // of 'C', 67. With n = 0 the length byte itself is kept, which is 0.
    const int32_t jigCode = shortText[n];

    // The reads above consumed 9 + 4 + 4 + 10 = 27 bytes, which leaves the position at the start
    // of the preview stream.
    const TResultOf<TStreamExtent> stream =
        ExtractStreamUpTo(file, PREVIEW_KEY, false, MAX_PICTURE_STREAM_BYTES, tempFile);
    if (!stream) return Failed("preview: " + stream.message);
    const int64_t previewEnd = stream->endPos;
    const uint32_t previewLength = stream->length;
    file.Close();
    // The end position is kept as an int32 in the header and in SideOffset.
    if (previewEnd > INT32_MAX) return Failed("preview: the file is too large");

    TResultOf<std::vector<uint8_t>> read = ReadFileBytes(tempFile);
    if (!read) return Failed(read.message);
    const std::vector<uint8_t> bytes = std::move(*read);
    // The preview's kind comes from its first bytes, not from the JFIF test used for the main
    // picture, so other JPEG flavours pass. A wrong kind is NotJigsaw, while a picture of the
    // right kind that does not decode is Failed.
    const TSniff kind = SniffPictureHead(bytes);
    if (kind == SNIFF_GIF) return NotJigsaw("the preview is a GIF picture");
    if (kind != SNIFF_JPEG && kind != SNIFF_BMP)
        return NotJigsaw("the preview is neither a JPEG nor a BMP picture");
    TResultOf<TMyBitmap> preview = DecodePicture(bytes, kind == SNIFF_JPEG);
    if (!preview) return Failed("preview: " + preview.message);

    TJigsawHeader header;
    header.ImageW = static_cast<int32_t>(width);
    header.ImageH = static_cast<int32_t>(height);
    header.JigCode = jigCode;
    header.PreviewEnd = static_cast<int32_t>(previewEnd);
    header.preview = std::move(*preview);
    header.previewBytes = previewLength;
    return header;
}

// The jigsaw file at `path`, opened, when it is one by its name.
TResultOf<TByteFile, TReadFailure> OpenJigsaw(const std::string& path) {
    // With an error code the check reports a bad path as "no such file" instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec))
        return NotJigsaw("no such file");
    if (LowerExtension(path) != ".qrl") return NotJigsaw("not a .qrl file");
    TByteFile file;
    if (TResult r = file.Open(path); !r) return Failed(r.message);
    return file;
}

} // namespace

TResultOf<TJigsawHeader, TReadFailure> ReadJigsawHeader(const std::string& tempFile,
                                                        const std::string& path) {
    TByteFile file = QUORL_TRY(OpenJigsaw(path));
    return ReadHeaderAndPreview(file, tempFile);
}

// SideNum 1 and slot 1 belong together, because ReadJigsawPicture seeks to SideOffset[SideNum].
// Fields not set here keep their values.
void SetJigsawHeader(JIG_P& record, const TJigsawHeader& header) {
    record.SideNum = 1;
    record.SideIndex = 0;
    record.SideOffset[1] = header.PreviewEnd;
    record.ImageW = header.ImageW;
    record.ImageH = header.ImageH;
    record.JigCode = header.JigCode;
}

TResultOf<TJigsawContent, TReadFailure>
ReadJigsawPicture(const JIG_P& record, const std::string& tempFile, const std::string& path) {
    // The file is opened afresh, since the header step closed it. `record` must have been filled
    // from this same file, as its offset is used for the seek.
    TByteFile file = QUORL_TRY(OpenJigsaw(path));
    return ReadTextAndPicture(file, record, tempFile);
}

} // namespace quorl
