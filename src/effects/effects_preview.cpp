/*
 * Paints the sample in layers: the background, then the wood face or shadow beside the piece, then
 * the picture with its relief on the piece itself. The mask is first turned into one flag per
 * pixel, and both later passes look for the piece only in those flags, so pixels already painted
 * never mislead them.
 */
#include "effects/effects_preview.h"

#include "effects/effect_options.h"
#include "effects/emboss.h"
#include "game/game_state.h"
#include "raster/compositing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorl {

void PreviewEffects(TMyBitmap& dst, const TMyBitmap& mask, const TMyBitmap& picture,
                    TColor woodColor, uint8_t woodStyle, uint8_t embossStyle, TColor background) {
    FillBox(dst, 0, 0, dst.Width(), dst.Height(), background);
    const int32_t w = std::min({dst.Width(), mask.Width(), picture.Width()});
    const int32_t h = std::min({dst.Height(), mask.Height(), picture.Height()});
    // The background is already down, so an empty mask or picture still leaves a cleared preview.
    if (w <= 0 || h <= 0) return;

    // The piece's pixels, one flag per pixel, rows from the top.
    std::vector<uint8_t> piece(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* m = mask.RowPtr(y);
        for (int32_t x = 0; x < w; ++x, m += mask.bytesPerPixel())
            piece[static_cast<size_t>(y) * w + x] = m[0] == 0;
    }
    const auto inPiece = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && piece[static_cast<size_t>(y) * w + x];
    };

    const int32_t depth = WoodDepthFor(woodStyle);
    const TRgb wc = SplitColor(woodColor);
    if (depth > 0) {
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* d = dst.RowPtr(y);
            for (int32_t x = 0; x < w; ++x, d += dst.bytesPerPixel()) {
                if (inPiece(x, y)) continue;
                int32_t k = 1;
                // Looks up and to the left for the nearest piece pixel, so the face falls to the
                // lower right; ending at depth + 1 means none is in reach.
                while (k <= depth && !inPiece(x - k, y - k))
                    ++k;
                if (k > depth) continue;
                if (woodStyle == WOOD_WOOD) {
                    // Step 1 shows the full wood colour, step 3 is 20 darker.
                    const int32_t dark = 10 * (k - 1);
                    d[0] = static_cast<uint8_t>(std::max(wc.b - dark, 0));
                    d[1] = static_cast<uint8_t>(std::max(wc.g - dark, 0));
                    d[2] = static_cast<uint8_t>(std::max(wc.r - dark, 0));
                } else {
                    // Scales what the background fill left: step 1 keeps 128/256, step 5 keeps
                    // 240/256, so the shadow fades outwards.
                    const int32_t keep = 256 - (128 - 28 * (k - 1));
                    for (int32_t c = 0; c < 3; ++c)
                        d[c] = static_cast<uint8_t>(keep * d[c] / 256);
                }
            }
        }
    }

    const TEmbossParams params = EmbossParams(embossStyle);
    const int32_t t = embossStyle == EMBOSS_NONE ? 0 : params.t;
    const double reach = t + 1;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = dst.RowPtr(y);
        const uint8_t* q = picture.RowPtr(y);
        for (int32_t x = 0; x < w; ++x, d += dst.bytesPerPixel(), q += picture.bytesPerPixel()) {
            if (!inPiece(x, y)) continue;
            int32_t e = 0;
            if (t > 0) {
                double sum = 0;
                for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
                    // Walk as the game does: the step leaving the piece counts, none goes past
                    // the surface, at most t + 2.
                    int32_t n = 0, px = x, py = y;
                    while (n < t + 2) {
                        px += EMBOSS_DX[k];
                        py += EMBOSS_DY[k];
                        // Leaving before the count makes the surface's edge nearer than the
                        // piece's: with t = 1 a pixel in column 0 has n = 0 to the left and adds 2
                        // * weight, against 1 * weight beside a pixel outside the piece.
                        if (px < 0 || py < 0 || px >= w || py >= h) break;
                        ++n;
                        if (!inPiece(px, py)) break;
                    }
                    const double dist = k < 4 ? n : n * std::sqrt(2.0);
                    // A walk of the full t + 2 steps lies past the reach, so the piece's interior
                    // keeps the picture's colours.
                    if (dist <= reach) sum += (reach - dist) * params.weights[k];
                }
                e = RoundHalfEven(std::clamp(sum, -127.0, 127.0));
            }
            for (int32_t c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(ClampByte(q[c] + e));
        }
    }
}

} // namespace quorl
