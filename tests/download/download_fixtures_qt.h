// The download fixtures for the Qt tests, which have no GoogleTest to lean on.
#pragma once

#include "game/jigsaw_writer.h"
#include "raster/image_io.h"
#include "raster/my_bitmap.h"

#include <string>

namespace quorl::test {

// Built on the first call and shared by later ones; if a step fails, the string stays empty for
// the whole run.
inline const std::string& SmallJigsaw() {
    static const std::string bytes = [] {
        TMyBitmap picture;
        if (!picture.Create24(64, 48)) return std::string();
        for (int32_t y = 0; y < 48; ++y) {
            uint8_t* p = picture.RowPtr(y);
            // A row is 64 pixels of 3 bytes. The sum wraps at 256: x = 191, y = 47 gives 332,
            // stored as 76.
            for (int32_t x = 0; x < 64 * 3; ++x)
                p[x] = uint8_t(x + y * 3);
        }
        const TResultOf<TJigsawParts> parts =
            MakeJigsawParts(EncodeJpeg(picture, 90), "A test picture", "test");
        if (!parts) return std::string();
        const std::vector<uint8_t> file = EncodeJigsaw(*parts);
        return std::string(file.begin(), file.end());
    }();
    return bytes;
}

} // namespace quorl::test
