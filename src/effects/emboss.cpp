#include "effects/emboss.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// The walks across the rows are done in blocks of this many pixels, in vectors.
constexpr size_t kBlock = 16;

// The row pitch of the padded box of N sums a pixel: a pixel either side and, with one sum,
// room for the last block of a row (the columns past the box hold garbage that no pixel of
// the box reads).
template <int N>
constexpr size_t PaddedPitch(int32_t w) {
    if constexpr (N == 1) return (static_cast<size_t>(w) + kBlock - 1) / kBlock * kBlock + 2;
    return static_cast<size_t>(w) + 2;
}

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

// One direction of the walks: how far its walk of n steps falls short of the threshold, and
// what that adds to E in each of the N orientations summed at once.
template <int N>
struct TWalkDir {
    int32_t step, threshold;
    uint8_t limit;
    std::array<int32_t, N> weight;
    [[nodiscard]] int32_t Short(uint8_t n) const {
        // A walk of the full limit always ends past the threshold and adds nothing.
        return std::max(threshold - n * step, 0);
    }
};

// The sums of N orientations, one array each, all laid out like the padded box.
template <int N>
using TSums = std::array<int32_t*, N>;

template <int N>
inline void AddWalk(const TSums<N>& out, size_t x, const TWalkDir<N>& d, int32_t shortBy) {
    for (int o = 0; o < N; ++o)
        out[static_cast<size_t>(o)][x] += d.weight[static_cast<size_t>(o)] * shortBy;
}

// The three walks of one row that step into the neighbouring row: straight, diagonally left and
// diagonally right, their lengths from those of the row done before (`prev`, three rows of
// `pw`), kept in `cur` for the next. Nothing here aliases, so the loop is done in vectors.
// Kept out of line: inlined into the walks of four sums it spills its vector registers.
template <int N>
[[gnu::noinline]] void AcrossRow(const uint8_t* __restrict next, const uint8_t* __restrict prev,
               uint8_t* __restrict cur, size_t pw, int32_t w, const TWalkDir<N> straight,
               const TWalkDir<N> left, const TWalkDir<N> right, const TSums<N> out) {
    const uint8_t* pv = prev;
    const uint8_t* pl = prev + pw;
    const uint8_t* pr = prev + 2 * pw;
    uint8_t* cv = cur;
    uint8_t* cl = cur + pw;
    uint8_t* cr = cur + 2 * pw;
    // One pointer per orientation (unused ones repeat the first), each told to alias nothing.
    int32_t* __restrict o0 = out[0];
    int32_t* __restrict o1 = out[N > 1 ? 1 : 0];
    int32_t* __restrict o2 = out[N > 2 ? 2 : 0];
    int32_t* __restrict o3 = out[N > 3 ? 3 : 0];
    const auto column = [&](size_t x) {
        const uint8_t v = WalkFrom(next[x], pv[x], straight.limit);
        const uint8_t l = WalkFrom(next[x - 1], pl[x - 1], left.limit);
        const uint8_t r = WalkFrom(next[x + 1], pr[x + 1], right.limit);
        cv[x] = v;
        cl[x] = l;
        cr[x] = r;
        const int32_t sv = straight.Short(v), sl = left.Short(l), sr = right.Short(r);
        if constexpr (N == 1) {
            o0[x] += straight.weight[0] * sv + left.weight[0] * sl + right.weight[0] * sr;
        } else {
            static_assert(N == 4, "one or four orientations");
            o0[x] += straight.weight[0] * sv + left.weight[0] * sl + right.weight[0] * sr;
            o1[x] += straight.weight[1] * sv + left.weight[1] * sl + right.weight[1] * sr;
            o2[x] += straight.weight[2] * sv + left.weight[2] * sl + right.weight[2] * sr;
            o3[x] += straight.weight[3] * sv + left.weight[3] * sl + right.weight[3] * sr;
        }
    };
    if constexpr (N == 1) {
        // Whole blocks of columns: a loop of a fixed count needs no scalar rest, which in
        // boxes a few blocks wide took as long as the vectors. The columns past the box's
        // last only ever read the padding and each other. (Four sums a pixel fill the vector
        // registers already: there the blocks only cost.)
        const size_t blocks = (static_cast<size_t>(w) + kBlock - 1) / kBlock;
        for (size_t b = 0; b < blocks; ++b)
            for (size_t x = 1 + b * kBlock; x < 1 + (b + 1) * kBlock; ++x)
                column(x);
    } else {
        for (size_t x = 1; x <= static_cast<size_t>(w); ++x)
            column(x);
    }
}

// The walks that step into the row above (dy = -1) or below (dy = 1) and the one along the
// row, for every pixel of the box, row by row away from that side; their sums go to `sums`.
// A walk's length comes from its neighbour's, which lies in the row already done or, along
// the row, at the pixel just done.
template <int N>
void SumWalks(const std::vector<uint8_t>& kinds, std::vector<uint8_t>& prev,
              std::vector<uint8_t>& cur, int32_t w, int32_t h, int32_t dy,
              const std::array<TWalkDir<N>, 4>& dirs, const TSums<N>& sums) {
    // dirs: straight across the rows, then diagonally left, diagonally right, along the row
    // (to the left when dy = -1, to the right when dy = 1).
    const size_t pw = PaddedPitch<N>(w);
    prev.assign(3 * pw, 0);
    cur.assign(3 * pw, 0);
    for (int32_t row = 0; row < h; ++row) {
        const int32_t y = dy < 0 ? row + 1 : h - row; // padded row
        const size_t at = static_cast<size_t>(y) * pw;
        TSums<N> out;
        for (size_t o = 0; o < static_cast<size_t>(N); ++o)
            out[o] = sums[o] + at;
        const uint8_t* next = kinds.data() + static_cast<size_t>(y + dy) * pw;
        AcrossRow<N>(next, prev.data(), cur.data(), pw, w, dirs[0], dirs[1], dirs[2], out);
        const uint8_t* kind = kinds.data() + at;
        uint8_t n = 0;
        if (dy < 0) {
            for (size_t x = 1; x <= static_cast<size_t>(w); ++x) {
                n = WalkFrom(kind[x - 1], n, dirs[3].limit);
                AddWalk<N>(out, x, dirs[3], dirs[3].Short(n));
            }
        } else {
            for (size_t x = static_cast<size_t>(w); x >= 1; --x) {
                n = WalkFrom(kind[x + 1], n, dirs[3].limit);
                AddWalk<N>(out, x, dirs[3], dirs[3].Short(n));
            }
        }
        std::swap(prev, cur);
    }
}

// Direction k of a picture is direction TurnedDir(k) once the picture is turned clockwise:
// left becomes up, up right, and so on round; the diagonals likewise.
constexpr int32_t TurnedDir(int32_t k) {
    return (k & ~3) | ((k + 1) & 3);
}

// The walks of every pixel of the box (cut back to the surface) summed for N orientations:
// the walk in direction k counts with weight `weights[o][k]` in orientation o. Fills
// scratch.kind (the padded box) and scratch.sums[0..N-1]; false when the box lies outside.
template <int N>
bool SumPiece(const TCutView& cut, const TJigBox& box, uint8_t key, int32_t t,
              const std::array<std::array<int32_t, EMBOSS_DIRS>, N>& weights,
              TEmbossScratch& scratch, int32_t& x0, int32_t& y0, int32_t& w, int32_t& h) {
    // A box reaching out of the surface is cut back to it: the walks never leave the box.
    x0 = std::max(box.x, 0);
    y0 = std::max(box.y, 0);
    const int32_t x1 = std::min(box.x + box.w, cut.Width());
    const int32_t y1 = std::min(box.y + box.h, cut.Height());
    if (x0 >= x1 || y0 >= y1) return false;
    w = x1 - x0;
    h = y1 - y0;

    // A walk only counts while its distance stays within the threshold, so a walk may stop
    // one step past the last counting length: for the diagonals that is sooner than t + 2.
    const int32_t threshold = 128 * (t + 1);
    const int32_t maxSteps = t + 2;
    std::array<TWalkDir<N>, EMBOSS_DIRS> dir{};
    for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
        const int32_t step = k < 4 ? AXIS_STEP : DIAGONAL_STEP;
        TWalkDir<N>& d = dir[static_cast<size_t>(k)];
        d.step = step;
        d.threshold = threshold;
        d.limit = static_cast<uint8_t>(std::min(maxSteps, threshold / step + 1));
        for (size_t o = 0; o < static_cast<size_t>(N); ++o)
            d.weight[o] = weights[o][static_cast<size_t>(k)];
    }

    // The box padded by one pixel all round, rows from the top.
    const size_t pw = PaddedPitch<N>(w);
    std::vector<uint8_t>& kind = scratch.kind;
    kind.assign(pw * (static_cast<size_t>(h) + 2), BEYOND);
    const TTurnedView& keys = cut.Keys();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* k = kind.data() + (static_cast<size_t>(y) + 1) * pw + 1;
        if (cut.Turns() == 0) {
            const uint8_t* p = cut.Cut().RowPtr(y0 + y) + static_cast<ptrdiff_t>(x0) * 3;
            for (int32_t x = 0; x < w; ++x, p += 3)
                k[x] = p[0] == key ? OWN : OUTSIDE;
            continue;
        }
        // A turned orientation: the keys read in place, its margin no piece's.
        const int32_t inner = y0 + y < keys.Height() ? std::clamp(keys.Width() - x0, 0, w) : 0;
        const uint8_t* p = inner > 0 ? keys.PixelPtr(x0, y0 + y) : nullptr;
        const ptrdiff_t column = keys.ColumnStep();
        int32_t x = 0;
        for (; x < inner; ++x, p += column)
            k[x] = p[0] == key ? OWN : OUTSIDE;
        for (; x < w; ++x)
            k[x] = OUTSIDE;
    }
    TSums<N> sums;
    for (size_t o = 0; o < static_cast<size_t>(N); ++o) {
        scratch.sums[o].assign(kind.size(), 0);
        sums[o] = scratch.sums[o].data();
    }
    // Directions: 0 left, 1 up, 2 right, 3 down, 4 up-left, 5 up-right, 6 down-right,
    // 7 down-left.
    SumWalks<N>(kind, scratch.prev, scratch.cur, w, h, -1, {dir[1], dir[4], dir[5], dir[0]}, sums);
    SumWalks<N>(kind, scratch.prev, scratch.cur, w, h, 1, {dir[3], dir[7], dir[6], dir[2]}, sums);
    return true;
}

// The offset of a walk sum.
inline int32_t OffsetOf(int32_t sum) {
    return std::clamp(sum / 128, -127, 127);
}

// Where an orientation's offsets are written: byte `byte` of each pixel of `surface` (the cut
// picture's red bytes, or a turned orientation's plane).
struct TReliefOut {
    TMyBitmap& surface;
    int32_t byte;
};

TReliefOut ReliefOutOf(TDrawState& d, int32_t r) {
    return (r & 3) == 0 ? TReliefOut{d.CutPic, 2} : TReliefOut{d.ReliefIn(r), 0};
}

// The offsets of one piece in one orientation, written only to the pixels `owns` (x, y) says
// are this call's.
template <class TOwns>
void EmbossPieceWhere(const TCutView& cut, TReliefOut out, const TJigBox& box, uint8_t key,
                      const TEmbossParams& params, TEmbossScratch& scratch, const TOwns& owns) {
    if (params.t <= 0 || cut.Empty()) return;
    int32_t x0 = 0, y0 = 0, w = 0, h = 0;
    if (!SumPiece<1>(cut, box, key, params.t, {params.weights}, scratch, x0, y0, w, h)) return;
    const size_t pw = PaddedPitch<1>(w);
    const int32_t bpp = out.surface.bytesPerPixel();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = out.surface.PixelPtr(x0, y0 + y) + out.byte;
        const size_t at = (static_cast<size_t>(y) + 1) * pw + 1;
        for (int32_t x = 0; x < w; ++x, p += bpp) {
            if (scratch.kind[at + static_cast<size_t>(x)] != OWN || !owns(x0 + x, y0 + y)) continue;
            const int32_t e = OffsetOf(scratch.sums[0][at + static_cast<size_t>(x)]);
            if (e != 0) *p = static_cast<uint8_t>(128 + e);
        }
    }
}

// The row of orientation 0 that pixel (x, y) of orientation r is turned from; pixels of the
// margin give rows before 0 or from the picture's height on.
int32_t RowInFirst(int32_t r, int32_t x, int32_t y, int32_t imageH) {
    switch (r & 3) {
    case 0:
        return y;
    case 1:
        return imageH - 1 - x;
    case 2:
        return imageH - 1 - y;
    default:
        return x;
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
    EmbossPieceWhere(TCutView(cut, nullptr, 0), {cut, 2}, box, key, params, scratch,
                     [](int32_t, int32_t) { return true; });
}

bool EmbossPieceTurned(TMyBitmap& cut, std::array<TMyBitmap, 3>& turned, const TJigBox& box,
                       uint8_t key, const TEmbossParams& params, TEmbossScratch& scratch,
                       TEmbossRows rows) {
    if (params.t <= 0 || cut.Width() == 0) return true;
    // Image columns and rows: the cut picture without its margin.
    const int32_t iw = cut.Width() - CUT_MARGIN, ih = cut.Height() - CUT_MARGIN;
    if (box.x < 0 || box.y < 0 || box.x + box.w > iw || box.y + box.h > ih) return false;
    for (size_t r = 1; r < 4; ++r) {
        const bool across = (r & 1) != 0;
        const TMyBitmap& plane = turned[r - 1];
        if (plane.bytesPerPixel() != 1 || plane.Width() != (across ? cut.Height() : cut.Width()) ||
            plane.Height() != (across ? cut.Width() : cut.Height()))
            return false;
    }
    // The walk in direction k of orientation 0 is the walk in direction TurnedDir^r(k) of the
    // same pixel in orientation r, and counts with that direction's weight there.
    std::array<std::array<int32_t, EMBOSS_DIRS>, 4> weights{};
    for (int32_t k = 0; k < EMBOSS_DIRS; ++k) {
        int32_t turned = k;
        for (size_t r = 0; r < 4; ++r, turned = TurnedDir(turned))
            weights[r][static_cast<size_t>(k)] = params.weights[static_cast<size_t>(turned)];
    }
    if (box.y >= rows.to || box.y + box.h <= rows.from) return true; // none of its rows
    int32_t x0 = 0, y0 = 0, w = 0, h = 0;
    if (!SumPiece<4>(TCutView(cut, nullptr, 0), box, key, params.t, weights, scratch, x0, y0, w, h))
        return true;
    const size_t pw = PaddedPitch<4>(w);
    // Pixel (x, y) of orientation 0 lies at (ih - 1 - y, x) in orientation 1, at
    // (iw - 1 - x, ih - 1 - y) in 2 and at (y, iw - 1 - x) in 3.
    const ptrdiff_t s1 = turned[0].stride(), s3 = turned[2].stride();
    // The band's rows within the box (y0 is at least 0 here, so nothing overflows).
    const int32_t first = std::max(rows.from, y0) - y0;
    const int32_t end = std::min(rows.to, y0 + h) - y0;
    for (int32_t y = first; y < end; ++y) {
        const int32_t py = y0 + y;
        uint8_t* p0 = cut.RowPtr(py) + static_cast<ptrdiff_t>(x0) * 3 + 2;
        uint8_t* p1 = turned[0].RowPtr(x0) + (ih - 1 - py);
        uint8_t* p2 = turned[1].RowPtr(ih - 1 - py) + (iw - 1 - x0);
        uint8_t* p3 = turned[2].RowPtr(iw - 1 - x0) + py;
        const size_t at = (static_cast<size_t>(y) + 1) * pw + 1;
        // Rows are stored bottom-up: the next row of a surface lies a stride lower.
        for (int32_t x = 0; x < w; ++x, p0 += 3, p1 -= s1, p2 -= 1, p3 += s3) {
            const size_t i = at + static_cast<size_t>(x);
            if (scratch.kind[i] != OWN) continue;
            uint8_t* const out[4] = {p0, p1, p2, p3};
            for (size_t r = 0; r < 4; ++r) {
                const int32_t e = OffsetOf(scratch.sums[r][i]);
                if (e != 0) *out[r] = static_cast<uint8_t>(128 + e);
            }
        }
    }
    return true;
}

void BuildEmboss(TGameState& g, int32_t r, int32_t style, TEmbossRows rows) {
    r &= 3;
    if (!g.draw.HasOrientation(r)) return;
    const TCutView cut = g.draw.CutIn(r);
    const TReliefOut out = ReliefOutOf(g.draw, r);
    const TEmbossParams params = EmbossParams(style);
    TEmbossScratch scratch;
    const auto owns = [&](int32_t x, int32_t y) {
        const int32_t row = RowInFirst(r, x, y, g.params.Cur.ImageH);
        return row >= rows.from && row < rows.to;
    };
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        EmbossPieceWhere(cut, out, JigBoxIn(g.params.Cur, j, r), j.MaskId, params, scratch, owns);
    }
}

void BuildEmbossTurned(TGameState& g, int32_t style, TEmbossRows rows) {
    const TEmbossParams params = EmbossParams(style);
    TEmbossScratch scratch;
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (EmbossPieceTurned(g.draw.CutPic, g.draw.TurnedRelief, JigBoxIn(g.params.Cur, j, 0),
                              j.MaskId, params, scratch, rows))
            continue;
        // A box at the margin or beyond sees other surroundings in each orientation.
        for (int32_t r = 0; r < 4; ++r) {
            const auto owns = [&](int32_t x, int32_t y) {
                const int32_t row = RowInFirst(r, x, y, g.params.Cur.ImageH);
                return row >= rows.from && row < rows.to;
            };
            if (!g.draw.HasOrientation(r)) continue;
            EmbossPieceWhere(g.draw.CutIn(r), ReliefOutOf(g.draw, r), JigBoxIn(g.params.Cur, j, r),
                             j.MaskId, params, scratch, owns);
        }
    }
}

void ClearEmboss(TMyBitmap& cut) {
    // The shape is read once: the byte stores below could alias the surface's fields.
    const int32_t width = cut.Width(), height = cut.Height(), bpp = cut.bytesPerPixel();
    if (bpp == 1) { // a turned orientation's offsets
        for (int32_t y = 0; y < height; ++y)
            std::fill_n(cut.RowPtr(y), width, uint8_t{128});
        return;
    }
    if (bpp < 3) return;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = cut.RowPtr(y);
        int32_t x = 0;
        if (bpp == 3) {
            // Four pixels are three little-endian words (B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3):
            // keep the blue bytes, green 0, red 128. Word by word the loop runs in vectors.
            static_assert(std::endian::native == std::endian::little);
            static constexpr uint32_t kKeep[3] = {0xFF0000FF, 0x00FF0000, 0x0000FF00};
            static constexpr uint32_t kSet[3] = {0x00800000, 0x00008000, 0x80000080};
            const int32_t quads = width / 4;
            for (int32_t q = 0; q < quads; ++q) {
                uint8_t* quad = p + 12 * static_cast<size_t>(q);
                uint32_t w[3];
                std::memcpy(w, quad, sizeof w);
                for (int k = 0; k < 3; ++k)
                    w[k] = (w[k] & kKeep[k]) | kSet[k];
                std::memcpy(quad, w, sizeof w);
            }
            x = quads * 4;
            p += static_cast<ptrdiff_t>(x) * 3;
        }
        for (; x < width; ++x, p += bpp) {
            p[1] = 0;
            p[2] = 128;
        }
    }
}

void ClearEmboss(TDrawState& d) {
    ClearEmboss(d.CutPic);
    for (TMyBitmap& relief : d.TurnedRelief)
        ClearEmboss(relief);
}

} // namespace quorl
