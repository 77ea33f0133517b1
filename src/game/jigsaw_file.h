// Jigsaw files (".qrl"): a header, a scrambled preview, info text and picture. The game only
// reads them; jigsaw_writer.h makes them.
//
//   magic "QUORL1.0\0" (9 bytes) | width u32 | height u32 | short text (length byte + 9 bytes)
//   | preview stream (plain, PREVIEW_KEY) | info stream (rotating, INFO_BASE_KEY + i)
//   | picture stream (rotating, PICTURE_BASE_KEY + j)
#pragma once

#include "base/result.h"
#include "game/game_state.h"
#include "raster/my_bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorl {

inline constexpr std::string_view JIGSAW_MAGIC = "QUORL1.0"; // followed by a zero byte
inline constexpr size_t JIGSAW_MAGIC_BYTES = 9;
inline constexpr size_t JIGSAW_SHORT_TEXT_BYTES = 10;
inline constexpr int64_t JIGSAW_HEADER_BYTES = 9 + 4 + 4 + 10;

// Pictures larger than this in a jigsaw file (header or content) are refused before anything is
// decoded: no real jigsaw comes near it, and a few hostile bytes must not cost gigabytes.
inline constexpr int32_t MAX_JIGSAW_SIDE = 16384;
inline constexpr int64_t MAX_JIGSAW_PIXELS = int64_t{64} * 1024 * 1024;
// The longest picture stream the reader accepts: a 32-bit BMP of the largest allowed picture
// with room for headers and metadata. Longer streams are refused before they are extracted.
inline constexpr uint32_t MAX_PICTURE_STREAM_BYTES =
    static_cast<uint32_t>(4 * MAX_JIGSAW_PIXELS + 4 * 1024 * 1024);
// The longest info text stream the reader accepts.
inline constexpr uint32_t MAX_INFO_STREAM_BYTES = 16 * 1024 * 1024;

// What the first bytes of a picture announce (the numbers are those of the file format's
// documentation: 0 unknown, 1 BMP, 2 JPEG, 3 GIF).
enum TSniff : int { SNIFF_UNKNOWN = 0, SNIFF_BMP = 1, SNIFF_JPEG = 2, SNIFF_GIF = 3 };
TSniff SniffPictureHead(std::span<const uint8_t> head);
TSniff SniffPicture(const std::string& path); // SNIFF_UNKNOWN also when unreadable
// JPEG start-of-image followed by a JFIF APP0 header of version 1.
bool IsJfifHead(std::span<const uint8_t> head);
bool IsJfif(const std::string& path);

// The info text as UTF-8: a UTF-8 or UTF-16 byte-order mark is honoured; text without one is
// taken as UTF-8 when it is valid, otherwise as single-byte Windows-1252 text.
std::string InfoTextFromBytes(std::span<const uint8_t> bytes);

// Why a jigsaw file or a saved game was refused.
enum class TReadFailure {
    NotJigsaw, // missing file, wrong extension or magic, broken header, preview of the wrong
               // kind: the open dialog marks the entry invalid without a message
    Failed,    // read or decoding error in a jigsaw file: the player sees the message
};

// What a header read finds: the header's fields and the preview.
struct TJigsawHeader {
    int32_t ImageW = 0, ImageH = 0;
    int32_t JigCode = 0;
    int32_t PreviewEnd = 0; // the position after the preview, where the info streams begin
    TMyBitmap preview;
    uint32_t previewBytes = 0; // the preview stream's length as read
};

// What a picture read finds.
struct TJigsawContent {
    std::string info;       // UTF-8
    TMyBitmap picture;      // 24-bit
    uint32_t infoBytes = 0; // stream lengths as read
    uint32_t pictureBytes = 0;
    bool pictureIsJfif = false; // decoded as JPEG (else as BMP)
};

// Reads the header and the preview of the jigsaw file at `path`. The stream passes through
// `tempFile`, which is overwritten.
TResultOf<TJigsawHeader, TReadFailure> ReadJigsawHeader(const std::string& tempFile,
                                                        const std::string& path);
// Puts a header into `record`: ImageW, ImageH, JigCode, SideNum = 1, SideIndex = 0 and
// SideOffset[1]. FitW and FitH are then the caller's to compute (FitPicture of the cutting
// engine).
void SetJigsawHeader(JIG_P& record, const TJigsawHeader& header);
// Reads the info text and the picture of the jigsaw file at `path`, from
// record.SideOffset[SideNum] (a record SetJigsawHeader filled). Every stream passes through
// `tempFile`, which is overwritten.
TResultOf<TJigsawContent, TReadFailure>
ReadJigsawPicture(const JIG_P& record, const std::string& tempFile, const std::string& path);

} // namespace quorl
