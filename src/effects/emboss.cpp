#include "effects/emboss.h"

#include <algorithm>

namespace quorl {
namespace {

// Distances are in 1/128 pixel: 128 per axis step, 181 (128 x sqrt 2) per diagonal step.
constexpr int32_t AXIS_STEP = 128;
constexpr int32_t DIAGONAL_STEP = 181;

constexpr std::array<TEmbossParams, 4> kStyles{{
    {0, {8, 8, -8, -8, 12, 5, -12, -5}},
    {1, {20, 20, -20, -20, 40, 10, -40, -10}},
    {2, {10, 10, -10, -10, 20, 5, -20, -5}},
    {3, {8, 8, -8, -8, 12, 5, -12, -5}},
}};

} // namespace

TEmbossParams EmbossParams(int32_t style) {
    return kStyles[static_cast<size_t>(std::clamp(style, 0, 3))];
}

void EmbossPiece(TMyBitmap& cut, const TJigBox& box, uint8_t key, const TEmbossParams& params) {
    const int32_t t = params.t;
    if (t <= 0 || cut.Width == 0) return;
    // A box reaching out of the surface is cut back to it: the walks never leave the box.
    const int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int32_t x1 = std::min(box.x + box.w, cut.Width) - 1;
    const int32_t y1 = std::min(box.y + box.h, cut.Height) - 1;
    if (x0 > x1 || y0 > y1) return;

    // contribution[k][n]: what a walk of n steps in direction k adds to E. A walk only counts
    // while its distance stays within the threshold, so a walk may stop one step past the
    // last counting length: for the diagonals that is sooner than t + 2.
    const int32_t threshold = 128 * (t + 1);
    const int32_t maxSteps = t + 2;
    std::array<std::array<int32_t, 6>, EMBOSS_DIRS> contribution{};
    std::array<int32_t, EMBOSS_DIRS> limit{};
    std::array<ptrdiff_t, EMBOSS_DIRS> offset{};
    for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
        const int32_t step = k < 4 ? AXIS_STEP : DIAGONAL_STEP;
        limit[k] = std::min(maxSteps, threshold / step + 1);
        for (int32_t n = 0; n <= limit[k]; ++n)
            contribution[k][n] =
                n * step <= threshold ? (threshold - n * step) * params.weights[k] : 0;
        // Rows are bottom-up: one row down is one stride back in memory.
        offset[k] = EMBOSS_DX[k] * 3 - static_cast<ptrdiff_t>(EMBOSS_DY[k]) * cut.stride;
    }

    for (int32_t y = y0; y <= y1; ++y) {
        uint8_t* p = cut.RowPtr(y) + static_cast<ptrdiff_t>(x0) * 3;
        const int32_t up = y - y0, down = y1 - y;
        for (int32_t x = x0; x <= x1; ++x, p += 3) {
            if (p[0] != key) continue;
            const int32_t left = x - x0, right = x1 - x;
            // Steps left inside the box per direction: no walk goes past the box.
            const std::array<int32_t, EMBOSS_DIRS> room{left,
                                                        up,
                                                        right,
                                                        down,
                                                        std::min(left, up),
                                                        std::min(right, up),
                                                        std::min(right, down),
                                                        std::min(left, down)};
            int32_t e = 0;
            for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
                const int32_t lim = std::min(limit[k], room[k]);
                const uint8_t* q = p;
                int32_t n = 0;
                while (n < lim) {
                    q += offset[k];
                    ++n;
                    if (q[0] != key) break; // the step that leaves the piece counts
                }
                e += contribution[k][n];
            }
            e = std::clamp(e / 128, -127, 127);
            if (e != 0) p[2] = static_cast<uint8_t>(128 + e);
        }
    }
}

void BuildEmboss(TGameState& g, int32_t r, int32_t style) {
    TMyBitmap& cut = g.CutPic[static_cast<size_t>(r)];
    const TEmbossParams params = EmbossParams(style);
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
        EmbossPiece(cut, JigBoxIn(g.Cur, j, r), j.MaskId, params);
    }
}

void ClearEmboss(TMyBitmap& cut) {
    for (int32_t y = 0; y < cut.Height; ++y) {
        uint8_t* p = cut.RowPtr(y);
        for (int32_t x = 0; x < cut.Width; ++x, p += cut.bytesPerPixel) {
            p[1] = 0;
            p[2] = 128;
        }
    }
}

} // namespace quorl
