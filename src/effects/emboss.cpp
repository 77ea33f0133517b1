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
    TEmbossScratch scratch;
    EmbossPiece(cut, box, key, params, scratch);
}

void EmbossPiece(TMyBitmap& cut, const TJigBox& box, uint8_t key, const TEmbossParams& params,
                 TEmbossScratch& scratch) {
    const int32_t t = params.t;
    if (t <= 0 || cut.Width == 0) return;
    // A box reaching out of the surface is cut back to it: the walks never leave the box.
    const int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int32_t x1 = std::min(box.x + box.w, cut.Width);
    const int32_t y1 = std::min(box.y + box.h, cut.Height);
    if (x0 >= x1 || y0 >= y1) return;
    const int32_t w = x1 - x0, h = y1 - y0;
    const auto area = static_cast<size_t>(w) * static_cast<size_t>(h);

    // contribution[k][n]: what a walk of n steps in direction k adds to E. A walk only counts
    // while its distance stays within the threshold, so a walk may stop one step past the
    // last counting length: for the diagonals that is sooner than t + 2. A walk that runs its
    // full length adds nothing.
    const int32_t threshold = 128 * (t + 1);
    const int32_t maxSteps = t + 2;
    std::array<std::array<int32_t, 6>, EMBOSS_DIRS> contribution{};
    std::array<int32_t, EMBOSS_DIRS> limit{};
    for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
        const int32_t step = k < 4 ? AXIS_STEP : DIAGONAL_STEP;
        limit[k] = std::min(maxSteps, threshold / step + 1);
        for (int32_t n = 0; n <= limit[k]; ++n)
            contribution[k][n] =
                n * step <= threshold ? (threshold - n * step) * params.weights[k] : 0;
    }

    // The piece's pixels in the box, rows from the top.
    std::vector<uint8_t>& inside = scratch.inside;
    inside.resize(area);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = cut.RowPtr(y0 + y) + static_cast<ptrdiff_t>(x0) * 3;
        uint8_t* in = inside.data() + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x, p += 3)
            in[x] = p[0] == key;
    }

    // The walk from a pixel in direction k takes one step more than the walk from its
    // neighbour in that direction when the neighbour is the piece's too, up to the limit;
    // one step when it is not; none at the box's edge. Visiting the neighbour first, every
    // walk length comes from one look at the neighbour instead of a walk.
    std::vector<uint8_t>& steps = scratch.steps;
    std::vector<int32_t>& sum = scratch.sum;
    steps.resize(area);
    sum.assign(area, 0);
    for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
        const int32_t dx = EMBOSS_DX[k], dy = EMBOSS_DY[k];
        const auto lim = static_cast<uint8_t>(limit[k]);
        const std::array<int32_t, 6>& add = contribution[k];
        const ptrdiff_t toNext = static_cast<ptrdiff_t>(dy) * w + dx;
        // Walking down or right, the neighbour lies below or right: visit from there.
        const bool bottomUp = dy > 0, rightToLeft = dx > 0;
        for (int32_t row = 0; row < h; ++row) {
            const int32_t y = bottomUp ? h - 1 - row : row;
            const bool rowEdge = y + dy < 0 || y + dy >= h;
            const size_t rowAt = static_cast<size_t>(y) * w;
            for (int32_t col = 0; col < w; ++col) {
                const int32_t x = rightToLeft ? w - 1 - col : col;
                const size_t at = rowAt + static_cast<size_t>(x);
                if (!inside[at]) continue;
                uint8_t n = 0;
                if (!rowEdge && x + dx >= 0 && x + dx < w) {
                    const size_t next = static_cast<size_t>(static_cast<ptrdiff_t>(at) + toNext);
                    n = inside[next] ? std::min<uint8_t>(steps[next] + 1, lim) : 1;
                }
                steps[at] = n;
                sum[at] += add[n];
            }
        }
    }

    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = cut.RowPtr(y0 + y) + static_cast<ptrdiff_t>(x0) * 3;
        const size_t rowAt = static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x, p += 3) {
            if (!inside[rowAt + static_cast<size_t>(x)]) continue;
            const int32_t e = std::clamp(sum[rowAt + static_cast<size_t>(x)] / 128, -127, 127);
            if (e != 0) p[2] = static_cast<uint8_t>(128 + e);
        }
    }
}

void BuildEmboss(TGameState& g, int32_t r, int32_t style) {
    TMyBitmap& cut = g.CutPic[static_cast<size_t>(r)];
    const TEmbossParams params = EmbossParams(style);
    TEmbossScratch scratch;
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
        EmbossPiece(cut, JigBoxIn(g.Cur, j, r), j.MaskId, params, scratch);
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
