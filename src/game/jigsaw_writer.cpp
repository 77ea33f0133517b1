/*
 * Builds jigsaw files from an encoded picture, an info text and a short text. MakeJigsawParts
 * decodes and checks the picture, renders the preview and settles the JPEG bytes to store;
 * EncodeJigsaw then lays the parts out in memory in the order the reader expects, and
 * WriteJigsawFile puts the result on disk. The picture limits and the JFIF test are shared with
 * the reader, so a change to either affects both sides.
 */
#include "game/jigsaw_writer.h"

#include "game/file_keys.h"
#include "game/jigsaw_file.h"
#include "game/stream.h"
#include "raster/compositing.h"
#include "raster/image_io.h"
#include "raster/little_endian.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quorl {
namespace {

constexpr int kPreviewQuality = 88;
// Used only when the picture has to be encoded again; a JFIF input keeps its own bytes.
constexpr int kPictureQuality = 95;

// A 24-bit copy of `src`; straight-alpha pixels are laid on white.
void FlattenTo24(TMyBitmap& dst, const TMyBitmap& src) {
    if (!dst.Create24(src.Width(), src.Height())) return;
    for (int32_t y = 0; y < src.Height(); ++y) {
        const uint8_t* s = src.RowPtr(y);
        uint8_t* d = dst.RowPtr(y);
        for (int32_t x = 0; x < src.Width(); ++x, s += src.bytesPerPixel(), d += 3) {
            // Pixels without alpha count as opaque, for which the formula returns the colour
            // unchanged. Alpha 0 gives 255, and adding 127 rounds to nearest: colour 100 at alpha
            // 128 gives 45312 / 255 = 177.
            const int a = src.bytesPerPixel() == 4 ? s[3] : 255;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
}

} // namespace

std::vector<uint8_t> EncodeJigsaw(const TJigsawParts& parts) {
    std::vector<uint8_t> out;
    out.reserve(64 + parts.preview.size() + parts.info.size() + parts.picture.size());
    out.insert(out.end(), JIGSAW_MAGIC.begin(), JIGSAW_MAGIC.end());
    out.push_back(0);
    AppendU32(out, parts.width);
    AppendU32(out, parts.height);
    // Longer text is cut here without an error; MakeJigsawParts refuses it earlier.
    const size_t n = std::min(parts.shortText.size(), SHORT_TEXT_MAX);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), parts.shortText.begin(), parts.shortText.begin() + n);
    // Zero padding keeps the field at a fixed width, so the preview stream starts at the same
    // position whatever the text. The reader takes ten bytes including the length, so
    // SHORT_TEXT_MAX has to be 9.
    out.insert(out.end(), SHORT_TEXT_MAX - n, 0);
    // Stream order, keys and the rotating flag must match the reader. One info and one picture
    // stream are written, so the base keys apply without an added index, which fits the SideNum of
    // 1 that SetJigsawHeader sets.
    AppendStream(out, parts.preview, PREVIEW_KEY, false);
    // Readers take text without a byte-order mark as single-byte text, so UTF-8 that is not
    // plain ASCII carries the mark.
    std::vector<uint8_t> info(parts.info.begin(), parts.info.end());
    const bool ascii = std::all_of(info.begin(), info.end(), [](uint8_t c) { return c < 0x80; });
    // Text that already has the mark is left alone: the reader strips just one, and a second would
    // end up in the text.
    const bool marked = info.size() >= 3 && info[0] == 0xEF && info[1] == 0xBB && info[2] == 0xBF;
    if (!ascii && !marked) info.insert(info.begin(), {0xEF, 0xBB, 0xBF});
    AppendStream(out, info, INFO_BASE_KEY, true);
    AppendStream(out, parts.picture, PICTURE_BASE_KEY, true);
    return out;
}

void FitPictureInto(TMyBitmap& dst, const TMyBitmap& src, int32_t w, int32_t h) {
    // The open dialog's fitting rule: height first, then width if still too wide.
    int64_t cx = src.Width(), cy = src.Height();
    // A picture that already fits keeps its size; it is never enlarged.
    if (cx > w || cy > h) {
        // 1000 x 500 into 200 x 150: the height rule gives 300 x 150, still too wide, so the width
        // rule makes it 200 x 100.
        cx = int64_t{h} * src.Width() / src.Height();
        cy = h;
        if (cx > w) {
            cx = w;
            cy = int64_t{w} * src.Height() / src.Width();
        }
    }
    // Integer division can reach 0 for extreme shapes: 4000 x 10 into 200 x 150 gives a height of
    // 200 * 10 / 4000 = 0, which is raised to 1.
    if (!dst.Create24(static_cast<int32_t>(std::max<int64_t>(cx, 1)),
                      static_cast<int32_t>(std::max<int64_t>(cy, 1))))
        return;
    if (dst.Width() == src.Width() && dst.Height() == src.Height()) {
        CopyBlock(dst, 0, 0, src.Width(), src.Height(), src, 0, 0);
    } else {
        ScaleBilinear(dst, src);
    }
}

TResultOf<TJigsawParts> MakeJigsawParts(std::span<const uint8_t> pictureFile, std::string info,
                                        std::string shortText, TMyBitmap* decoded) {
    if (shortText.size() > SHORT_TEXT_MAX)
        return TResult::Failure("the short text has more than " + std::to_string(SHORT_TEXT_MAX) +
                                " bytes");
    TResultOf<TMyBitmap> read = LoadPicture(pictureFile);
    if (!read) return TResult::Failure("cannot read picture: " + read.message);
    TMyBitmap loaded = std::move(*read);
    if (loaded.Width() > MAX_JIGSAW_SIDE || loaded.Height() > MAX_JIGSAW_SIDE ||
        int64_t{loaded.Width()} * loaded.Height() > MAX_JIGSAW_PIXELS)
        return TResult::Failure("the picture is too large for a jigsaw (" +
                                std::to_string(loaded.Width()) + " x " +
                                std::to_string(loaded.Height()) + ")");
    TMyBitmap picture;
    if (loaded.bytesPerPixel() == 3) {
        picture = std::move(loaded);
    } else {
        FlattenTo24(picture, loaded);
    }

    TJigsawParts parts;
    parts.width = static_cast<uint32_t>(picture.Width());
    parts.height = static_cast<uint32_t>(picture.Height());
    parts.shortText = std::move(shortText);
    parts.info = std::move(info);

    TMyBitmap preview;
    FitPictureInto(preview, picture, PREVIEW_W, PREVIEW_H);
    parts.preview = EncodeJpeg(preview, kPreviewQuality);
    // JFIF input is stored byte for byte, which avoids a second lossy encoding. Every other input,
    // including JPEG without that head, is encoded again.
    if (IsJfifHead(pictureFile)) {
        parts.picture.assign(pictureFile.begin(), pictureFile.end());
    } else {
        parts.picture = EncodeJpeg(picture, kPictureQuality);
        // The reader chooses its JPEG decoder by this head alone and would take anything else for
        // a BMP.
        if (!IsJfifHead(parts.picture))
            return TResult::Failure("the JPEG encoder did not write a JFIF header");
    }
    if (parts.preview.empty() || parts.picture.empty())
        return TResult::Failure("cannot encode the picture as JPEG");
    if (parts.picture.size() > std::numeric_limits<int32_t>::max() / 2)
        return TResult::Failure("the picture file is too large for a jigsaw");

    // Handed over only once every check has passed, so a failure leaves `decoded` untouched. Null
    // means the caller does not want the picture.
    if (decoded) *decoded = std::move(picture);
    return parts;
}

TResult WriteJigsawFile(const std::string& path, const TJigsawParts& parts) {
    const std::vector<uint8_t> bytes = EncodeJigsaw(parts);
    return WriteFileAtomic(path, bytes);
}

} // namespace quorl
