/*
 * Turns integer tables of control points into two sets of templates with derived baseline, span
 * and reach, and hands out working copies of their points. The first call of InitTemplates builds
 * both sets through MakeSet and MakeTemplate; later calls return views of the same static arrays.
 * TakeTemplate copies the points of one template, mirrored on request, so callers can change their
 * copy without touching the shared tables.
 */
#include "cut/tab_templates.h"

#include "game/game_state.h"

#include <algorithm>
#include <cmath>

namespace quorl {

namespace {

// Control points as x, y pairs: on-curve points at 0, 3, 6, ..., handles in between.
// clang-format off
constexpr int16_t kIrregular0[] = {0, 31, 11, 32, 21, 44, 37, 44, 47, 45, 52, 39, 54, 32, 55, 17,
    41, 17, 43, 9, 43, 4, 50, -1, 64, 0, 77, -1, 84, 4, 84, 9, 86, 17, 72, 17, 73, 32, 75, 39,
    80, 45, 90, 44, 106, 44, 116, 32, 127, 31};
constexpr int16_t kIrregular1[] = {0, 31, 19, 19, 47, 19, 42, 31, 30, 42, 43, 47, 53, 47, 63, 47,
    72, 41, 64, 31, 56, 21, 65, 15, 75, 15, 85, 15, 98, 20, 86, 31, 81, 43, 109, 43, 127, 31};
constexpr int16_t kIrregular3[] = {0, 31, 8, 49, 23, 57, 34, 58, 51, 60, 64, 46, 64, 31, 64, 16,
    77, 2, 94, 4, 105, 5, 120, 13, 127, 31};
constexpr int16_t kIrregular4[] = {0, 31, 8, 49, 23, 57, 34, 58, 51, 60, 64, 46, 64, 31, 69, 22,
    77, 14, 93, 16, 103, 16, 119, 21, 127, 31};
constexpr int16_t kIrregular5[] = {0, 31, 21, 36, 23, 49, 40, 51, 52, 52, 62, 45, 64, 31, 64, 16,
    77, 2, 94, 4, 105, 5, 120, 13, 127, 31};
constexpr int16_t kIrregular6[] = {0, 31, 25, 31, 32, 47, 46, 47, 63, 47, 68, 39, 68, 32, 69, 21,
    61, 18, 52, 24, 44, 26, 39, 22, 38, 17, 37, 1, 56, 0, 62, 0, 88, 1, 88, 26, 98, 29, 107, 32,
    118, 32, 127, 31};
// This table and the next begin and end at y = 41 while the others use 31, so the baseline has to
// come from each shape's own first point.
constexpr int16_t kIrregular7[] = {0, 41, 9, 69, 30, 79, 54, 80, 77, 75, 85, 61, 85, 49, 84, 36,
    73, 31, 66, 36, 57, 36, 53, 58, 34, 46, 14, 22, 50, 1, 64, 0, 92, 0, 113, 14, 127, 41};
constexpr int16_t kIrregular8[] = {0, 41, 16, 43, 41, 61, 63, 61, 85, 60, 97, 50, 94, 38, 93, 30,
    83, 25, 76, 29, 69, 38, 55, 34, 56, 25, 60, 4, 73, -1, 90, 0, 108, 2, 121, 14, 127, 41};
constexpr int16_t kIrregular9[] = {0, 31, 10, 41, 34, 65, 59, 60, 79, 59, 80, 42, 80, 41, 81, 25,
    71, 20, 59, 18, 52, 17, 38, 24, 39, 16, 40, 9, 50, 1, 64, 0, 92, 0, 113, 14, 127, 31};
constexpr int16_t kIrregular10[] = {0, 31, 9, 32, 18, 45, 30, 42, 43, 43, 43, 25, 64, 26, 84, 25,
    84, 43, 97, 42, 109, 45, 118, 32, 127, 31};
// This arch never dips below its baseline: with on-curve y values 31, 18 and 31, Rise becomes 31 -
// 18 + 1 = 14 and Fall 31 - 31 + 1 = 1.
constexpr int16_t kIrregular11[] = {0, 31, 13, 28, 33, 18, 64, 18, 95, 18, 113, 28, 127, 31};
constexpr int16_t kIrregular12[] = {0, 31, 8, 41, 24, 46, 34, 46, 50, 48, 58, 40, 64, 31, 69, 22,
    77, 14, 93, 16, 103, 16, 119, 21, 127, 31};
constexpr int16_t kIrregular13[] = {0, 31, 14, 31, 24, 27, 31, 19, 43, 6, 48, 0, 64, 0, 79, 0,
    84, 6, 96, 19, 103, 27, 113, 31, 127, 31};
constexpr int16_t kIrregular14[] = {0, 31, 7, 31, 14, 39, 21, 40, 30, 44, 40, 42, 40, 35, 40, 29,
    27, 27, 34, 16, 37, 11, 44, 9, 51, 7, 55, 5, 58, 6, 64, 6, 69, 6, 72, 5, 76, 7, 83, 9, 90, 11,
    93, 16, 100, 27, 87, 29, 87, 35, 87, 42, 97, 44, 106, 40, 113, 39, 120, 31, 127, 31};
constexpr int16_t kIrregular15[] = {0, 31, 6, 31, 15, 36, 35, 35, 44, 33, 45, 34, 53, 30, 53, 26,
    53, 23, 53, 20, 46, 18, 43, 15, 43, 10, 43, 2, 52, 0, 59, 0, 61, 0, 62, 0, 64, 0, 65, 0, 66, 0,
    68, 0, 75, 0, 84, 2, 84, 10, 84, 15, 81, 18, 74, 20, 74, 23, 74, 26, 74, 30, 82, 34, 83, 33,
    92, 35, 112, 36, 121, 31, 127, 31};
constexpr int16_t kGrid4[] = {0, 31, 25, 31, 32, 47, 46, 47, 65, 46, 66, 40, 66, 32, 67, 28,
    63, 20, 58, 20, 54, 20, 51, 24, 47, 24, 41, 25, 39, 22, 38, 19, 37, -3, 74, -4, 81, 7, 86, 14,
    88, 26, 98, 29, 107, 32, 118, 32, 127, 31};
constexpr int16_t kGrid5[] = {0, 31, 14, 31, 29, 34, 52, 34, 58, 33, 60, 31, 60, 25, 58, 14,
    40, 16, 35, 9, 33, 5, 34, 0, 40, 0, 47, 0, 72, 0, 82, 0, 88, 2, 90, 4, 90, 8, 90, 14, 85, 19,
    85, 24, 85, 33, 88, 34, 96, 34, 106, 34, 115, 31, 127, 31};
// clang-format on

using TRaw = std::span<const int16_t>;

// The irregular set by index; index 2 was retired and stays empty.
const std::array<TRaw, IRREGULAR_TEMPLATES> kIrregularRaw{
    kIrregular0,  kIrregular1,  TRaw{},       kIrregular3, kIrregular4,  kIrregular5,
    kIrregular6,  kIrregular7,  kIrregular8,  kIrregular9, kIrregular10, kIrregular11,
    kIrregular12, kIrregular13, kIrregular14, kIrregular15};

// The grid set: the classic knob, the dome and the two flat-crowned knobs of the irregular
// set, plus two shapes of its own.
const std::array<TRaw, GRID_TEMPLATES> kGridRaw{kIrregular0,  kIrregular13, kIrregular14,
                                                kIrregular15, kGrid4,       kGrid5};

// For kIrregular0 the 50 numbers give 25 points, which is 8 segments, with BaseY 31 and Span 127.
// Its on-curve y values run from 0 to 44.
TAB_TEMPLATE MakeTemplate(TRaw raw, TTemplateSet set) {
    TAB_TEMPLATE t;
    t.Count = static_cast<int32_t>(raw.size() / 2);
    // The retired slot has no last point to read a span from, so it leaves here with all derived
    // fields at 0.
    if (t.Count == 0) return t;
    // The array is indexed without a bounds check, so a table may hold at most MAX_TAB_POINTS
    // pairs. The longest, kIrregular15, has 37.
    for (int32_t i = 0; i < t.Count; ++i)
        t.Pts[static_cast<size_t>(i)] = {static_cast<float>(raw[2 * static_cast<size_t>(i)]),
                                         static_cast<float>(raw[2 * static_cast<size_t>(i) + 1])};
    t.BaseY = RoundHalfEven(t.Pts[0].y);
    t.Span = RoundHalfEven(t.Pts[static_cast<size_t>(t.Count - 1)].x);
    float top = t.Pts[0].y, bottom = t.Pts[0].y;
    // Steps of 3 visit the on-curve points only. Handles can lie beyond the shape, as in
    // kIrregular0, where two have y = -1 although the highest on-curve point is at 0.
    for (int32_t i = 0; i < t.Count; i += 3) {
        top = std::min(top, t.Pts[static_cast<size_t>(i)].y);
        bottom = std::max(bottom, t.Pts[static_cast<size_t>(i)].y);
    }
    // Irregular templates get one extra unit each way: kIrregular0 has Rise 31 - 0 + 1 = 32 and
    // Fall 44 - 31 + 1 = 14. In the grid set the same points give Rise 31, and Fall stays 0.
    if (set == TTemplateSet::Irregular) {
        t.Rise = t.BaseY - RoundHalfEven(top) + 1;
        t.Fall = RoundHalfEven(bottom) - t.BaseY + 1;
    } else {
        t.Rise = t.BaseY - RoundHalfEven(top);
    }
    return t;
}

// Entry i of the result comes from raw[i], so the empty slot keeps its place and the templates
// behind it keep their index.
template <size_t N>
std::array<TAB_TEMPLATE, N> MakeSet(const std::array<TRaw, N>& raw, TTemplateSet set) {
    std::array<TAB_TEMPLATE, N> out;
    for (size_t i = 0; i < N; ++i)
        out[i] = MakeTemplate(raw[i], set);
    return out;
}

} // namespace

std::span<const TAB_TEMPLATE> InitTemplates(TTemplateSet which) {
    // Function-local statics are initialized once, even with several threads calling, and live
    // until the program ends, which keeps the returned spans valid.
    static const auto irregular = MakeSet(kIrregularRaw, TTemplateSet::Irregular);
    static const auto grid = MakeSet(kGridRaw, TTemplateSet::Grid);
    if (which == TTemplateSet::Irregular) return irregular;
    return grid;
}

TTabPoints TakeTemplate(const TAB_TEMPLATE& t, bool mirror) {
    if (!mirror) return t.Pts;
    TTabPoints out{};
    const auto span = static_cast<float>(t.Span);
    for (int32_t i = 0; i < t.Count; ++i) {
        // Reversing the order as well as reflecting x keeps the curve running left to right. With
        // 3n + 1 points, on-curve points land on on-curve indices again: of the 19 points of
        // kIrregular1, index 3 takes number 15. Its point 17, (109, 43), becomes point 1 at (127 -
        // 109, 43) = (18, 43).
        const TPointF& p = t.Pts[static_cast<size_t>(t.Count - 1 - i)];
        out[static_cast<size_t>(i)] = {span - p.x, p.y};
    }
    return out;
}

} // namespace quorl
