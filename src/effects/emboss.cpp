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

// What a pixel of the box, padded by one all round, is to the walks.
constexpr uint8_t OUTSIDE = 0; // not the piece's: a walk's step onto it is its last
constexpr uint8_t OWN = 1;     // the piece's: the walk goes on
constexpr uint8_t BEYOND = 2;  // past the box: the walk ends before it

// The length of a walk whose first step lands on a pixel of kind `next`, from which the walk
// in the same direction is `nextSteps` long: one step more up to the limit, only the step onto
// a pixel not the piece's, none at all at the box's edge.
inline uint8_t WalkFrom(uint8_t next, uint8_t nextSteps, uint8_t limit) {
    const uint8_t longer = std::min<uint8_t>(static_cast<uint8_t>(nextSteps + 1), limit);
    return next == OWN ? longer : static_cast<uint8_t>(next == OUTSIDE);
}

// One direction of the walks: what a walk of n steps adds to E.
struct TWalkDir {
    int32_t weight, step, threshold;
    uint8_t limit;
    [[nodiscard]] int32_t Adds(uint8_t n) const {
        // A walk of the full limit always ends past the threshold and adds nothing.
        return weight * std::max(threshold - n * step, 0);
    }
};

// The three walks of one row that step into the neighbouring row: straight, diagonally left and
// diagonally right, their lengths from those of the row done before (`prev`, three rows of
// `pw`), kept in `cur` for the next. Nothing here aliases, so the loop is done in vectors.
void AcrossRow(const uint8_t* __restrict next, const uint8_t* __restrict prev,
               uint8_t* __restrict cur, size_t pw, int32_t w, const TWalkDir straight,
               const TWalkDir left, const TWalkDir right, int32_t* __restrict out) {
    const uint8_t* pv = prev;
    const uint8_t* pl = prev + pw;
    const uint8_t* pr = prev + 2 * pw;
    uint8_t* cv = cur;
    uint8_t* cl = cur + pw;
    uint8_t* cr = cur + 2 * pw;
    for (size_t x = 1; x <= static_cast<size_t>(w); ++x) {
        const uint8_t v = WalkFrom(next[x], pv[x], straight.limit);
        const uint8_t l = WalkFrom(next[x - 1], pl[x - 1], left.limit);
        const uint8_t r = WalkFrom(next[x + 1], pr[x + 1], right.limit);
        cv[x] = v;
        cl[x] = l;
        cr[x] = r;
        out[x] += straight.Adds(v) + left.Adds(l) + right.Adds(r);
    }
}

// The walks that step into the row above (dy = -1) or below (dy = 1) and the one along the
// row, for every pixel of the box, row by row away from that side; their sum goes to `sum`.
// A walk's length comes from its neighbour's, which lies in the row already done or, along
// the row, at the pixel just done.
void SumWalks(const std::vector<uint8_t>& kinds, std::vector<uint8_t>& prev,
              std::vector<uint8_t>& cur, int32_t w, int32_t h, int32_t dy,
              const std::array<TWalkDir, 4>& dirs, int32_t* sum) {
    // dirs: straight across the rows, then diagonally left, diagonally right, along the row
    // (to the left when dy = -1, to the right when dy = 1).
    const auto pw = static_cast<size_t>(w) + 2;
    prev.assign(3 * pw, 0);
    cur.assign(3 * pw, 0);
    for (int32_t row = 0; row < h; ++row) {
        const int32_t y = dy < 0 ? row + 1 : h - row; // padded row
        const uint8_t* next = kinds.data() + static_cast<size_t>(y + dy) * pw;
        AcrossRow(next, prev.data(), cur.data(), pw, w, dirs[0], dirs[1], dirs[2],
                  sum + static_cast<size_t>(y) * pw);
        int32_t* out = sum + static_cast<size_t>(y) * pw;
        const uint8_t* kind = kinds.data() + static_cast<size_t>(y) * pw;
        uint8_t n = 0;
        if (dy < 0) {
            for (size_t x = 1; x <= static_cast<size_t>(w); ++x) {
                n = WalkFrom(kind[x - 1], n, dirs[3].limit);
                out[x] += dirs[3].Adds(n);
            }
        } else {
            for (size_t x = static_cast<size_t>(w); x >= 1; --x) {
                n = WalkFrom(kind[x + 1], n, dirs[3].limit);
                out[x] += dirs[3].Adds(n);
            }
        }
        std::swap(prev, cur);
    }
}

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
    if (t <= 0 || cut.Width() == 0) return;
    // A box reaching out of the surface is cut back to it: the walks never leave the box.
    const int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int32_t x1 = std::min(box.x + box.w, cut.Width());
    const int32_t y1 = std::min(box.y + box.h, cut.Height());
    if (x0 >= x1 || y0 >= y1) return;
    const int32_t w = x1 - x0, h = y1 - y0;

    // A walk only counts while its distance stays within the threshold, so a walk may stop
    // one step past the last counting length: for the diagonals that is sooner than t + 2.
    const int32_t threshold = 128 * (t + 1);
    const int32_t maxSteps = t + 2;
    std::array<TWalkDir, EMBOSS_DIRS> dir{};
    for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
        const int32_t step = k < 4 ? AXIS_STEP : DIAGONAL_STEP;
        dir[k] = {params.weights[k], step, threshold,
                  static_cast<uint8_t>(std::min(maxSteps, threshold / step + 1))};
    }

    // The box padded by one pixel all round, rows from the top.
    const auto pw = static_cast<size_t>(w) + 2;
    std::vector<uint8_t>& kind = scratch.kind;
    kind.assign(pw * (static_cast<size_t>(h) + 2), BEYOND);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = cut.RowPtr(y0 + y) + static_cast<ptrdiff_t>(x0) * 3;
        uint8_t* k = kind.data() + (static_cast<size_t>(y) + 1) * pw + 1;
        for (int32_t x = 0; x < w; ++x, p += 3)
            k[x] = p[0] == key ? OWN : OUTSIDE;
    }
    std::vector<int32_t>& sum = scratch.sum;
    sum.assign(kind.size(), 0);
    // Directions: 0 left, 1 up, 2 right, 3 down, 4 up-left, 5 up-right, 6 down-right,
    // 7 down-left.
    SumWalks(kind, scratch.prev, scratch.cur, w, h, -1, {dir[1], dir[4], dir[5], dir[0]},
             sum.data());
    SumWalks(kind, scratch.prev, scratch.cur, w, h, 1, {dir[3], dir[7], dir[6], dir[2]},
             sum.data());

    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = cut.RowPtr(y0 + y) + static_cast<ptrdiff_t>(x0) * 3;
        const size_t at = (static_cast<size_t>(y) + 1) * pw + 1;
        for (int32_t x = 0; x < w; ++x, p += 3) {
            if (kind[at + static_cast<size_t>(x)] != OWN) continue;
            const int32_t e = std::clamp(sum[at + static_cast<size_t>(x)] / 128, -127, 127);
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
    for (int32_t y = 0; y < cut.Height(); ++y) {
        uint8_t* p = cut.RowPtr(y);
        for (int32_t x = 0; x < cut.Width(); ++x, p += cut.bytesPerPixel()) {
            p[1] = 0;
            p[2] = 128;
        }
    }
}

} // namespace quorl
