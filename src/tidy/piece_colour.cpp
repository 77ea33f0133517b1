/*
 * Reduces a piece to one mean colour and arranges such colours by likeness. MeanColour averages
 * the picture pixels that the cut picture assigns to the piece. ColourKeyOf makes a colour
 * comparable and ColourOrder sorts positions by that key. ColourGroups uses this order twice, to
 * seed its clusters and to number the finished ones, with k-means in between.
 */
#include "tidy/piece_colour.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace quorl {

TColor MeanColour(const TGameState& g, int32_t i) {
    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
    const TMyBitmap& cut = g.draw.CutPic;
    const TMyBitmap& pic = g.draw.Picture;
    // Without usable pictures the answer is 0, which a caller can't tell from a piece that is
    // really black.
    if (cut.Width() == 0 || pic.Width() == 0 || cut.bytesPerPixel() < 3 || pic.bytesPerPixel() < 3)
        return 0;
    // The upright box: the piece's pixels whatever way it is turned on the table.
    const int32_t x0 = MaxOf(j.BoxX, 0), y0 = MaxOf(j.BoxY, 0);
    // The ends are exclusive and clamped to both pictures, because the loop reads both at the same
    // x and y.
    const int32_t x1 = MinOf(j.BoxX + j.BoxW, MinOf(pic.Width(), cut.Width()));
    const int32_t y1 = MinOf(j.BoxY + j.BoxH, MinOf(pic.Height(), cut.Height()));
    int64_t r = 0, gr = 0, b = 0, n = 0;
    const int32_t cb = cut.bytesPerPixel(), pb = pic.bytesPerPixel();
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* c = cut.RowPtr(y);
        const uint8_t* p = pic.RowPtr(y);
        for (int32_t x = x0; x < x1; ++x) {
            // The first byte of a cut pixel names its piece; neighbours that reach into the box
            // are skipped by it.
            if (c[static_cast<ptrdiff_t>(x) * cb] != j.MaskId) continue;
            const uint8_t* px = p + static_cast<ptrdiff_t>(x) * pb;
            // The bytes of a pixel lie in the order blue, green, red.
            b += px[0];
            gr += px[1];
            r += px[2];
            ++n;
        }
    }
    if (n == 0) return 0;
    return MakeColor(static_cast<int32_t>(r / n), static_cast<int32_t>(gr / n),
                     static_cast<int32_t>(b / n));
}

TColourKey ColourKeyOf(TColor c) {
    const TRgb v = SplitColor(c);
    const int32_t hi = std::max({v.r, v.g, v.b}), lo = std::min({v.r, v.g, v.b});
    TColourKey key;
    key.lightness = hi + lo;
    // A chroma of 31 still counts as grey (248 < 255) and 32 has a hue. Returning early for greys
    // also keeps the divisions by chroma below from dividing by zero.
    const int32_t chroma = hi - lo;
    // Greys: a spread of channels below an eighth of the range, or nearly black or white.
    if (chroma * 8 < 255 || hi < 24 || lo > 240) {
        key.hueStep = 12;
        return key;
    }
    // Worked through: (200, 100, 50) has chroma 150 and hue 60 * 50 / 150 = 20, which is step 35 /
    // 30 = 1. Hue 350 wraps to 365 % 360 = 5 and joins pure red in step 0.
    int32_t hue = 0; // degrees
    if (hi == v.r)
        hue = (60 * (v.g - v.b) / chroma + 360) % 360;
    else if (hi == v.g)
        hue = 60 * (v.b - v.r) / chroma + 120;
    else
        hue = 60 * (v.r - v.g) / chroma + 240;
    // Steps centred on the primaries, so pure red does not split across both ends.
    key.hueStep = ((hue + 15) % 360) / 30;
    return key;
}

std::vector<int32_t> ColourOrder(std::span<const TColor> colours) {
    std::vector<int32_t> order(colours.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<TColourKey> keys(colours.size());
    for (size_t k = 0; k < colours.size(); ++k)
        keys[k] = ColourKeyOf(colours[k]);
    // Equal keys keep their input order, so the same colours give the same result each time.
    std::stable_sort(order.begin(), order.end(), [&keys](int32_t a, int32_t b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
    });
    return order;
}

std::vector<int32_t> ColourGroups(std::span<const TColor> colours, int32_t k) {
    const auto n = static_cast<int32_t>(colours.size());
    std::vector<int32_t> group(colours.size(), 0);
    // With k no larger than n, each starting run below gets at least one colour. Empty input and a
    // k of 1 or less put everything in group 0.
    k = MinOf(k, n);
    if (k <= 1) return group;
    // Start from k equal runs of the colour order, then a few rounds of k-means in RGB.
    const std::vector<int32_t> order = ColourOrder(colours);
    // For n = 10 and k = 3 the runs hold 4, 3 and 3 colours. The product is taken in 64 bits so
    // that it can't overflow.
    for (int32_t p = 0; p < n; ++p)
        group[static_cast<size_t>(order[static_cast<size_t>(p)])] =
            static_cast<int32_t>(static_cast<int64_t>(p) * k / n);
    std::vector<std::array<int64_t, 4>> sum(static_cast<size_t>(k));
    std::vector<TRgb> mean(static_cast<size_t>(k));
    // Rebuilds the sums, counts and means from `group`. It must run after colours move and before
    // a mean is read. An empty group keeps its old mean, so its count has to be checked first.
    auto means = [&] {
        std::fill(sum.begin(), sum.end(), std::array<int64_t, 4>{});
        for (int32_t i = 0; i < n; ++i) {
            const TRgb v = SplitColor(colours[static_cast<size_t>(i)]);
            auto& s = sum[static_cast<size_t>(group[static_cast<size_t>(i)])];
            s[0] += v.r;
            s[1] += v.g;
            s[2] += v.b;
            ++s[3];
        }
        for (size_t c = 0; c < sum.size(); ++c)
            if (sum[c][3] > 0)
                mean[c] = {static_cast<int32_t>(sum[c][0] / sum[c][3]),
                           static_cast<int32_t>(sum[c][1] / sum[c][3]),
                           static_cast<int32_t>(sum[c][2] / sum[c][3])};
    };
    // Each round compares against means fixed at its start, so the order of the colours doesn't
    // matter. Twelve rounds bound the work if the groups haven't settled by then.
    for (int32_t round = 0; round < 12; ++round) {
        means();
        bool moved = false;
        for (int32_t i = 0; i < n; ++i) {
            const TRgb v = SplitColor(colours[static_cast<size_t>(i)]);
            int32_t best = group[static_cast<size_t>(i)];
            // Negative means no group measured yet. At equal distance the lower group number wins,
            // even over the colour's present group.
            int64_t bestD = -1;
            for (int32_t c = 0; c < k; ++c) {
                // An emptied group keeps no mean worth joining.
                if (sum[static_cast<size_t>(c)][3] == 0) continue;
                const TRgb m = mean[static_cast<size_t>(c)];
                // Weighted like the eye: green counts most, blue least.
                const int64_t d = 3LL * (v.r - m.r) * (v.r - m.r) +
                                  4LL * (v.g - m.g) * (v.g - m.g) + 2LL * (v.b - m.b) * (v.b - m.b);
                if (bestD < 0 || d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
            if (best != group[static_cast<size_t>(i)]) {
                group[static_cast<size_t>(i)] = best;
                moved = true;
            }
        }
        if (!moved) break;
    }
    // Number the groups in colour order of their means, empty ones last.
    means();
    // The means were just taken afresh, since the last round may have moved colours after its own
    // call.
    std::vector<TColor> meanColours(static_cast<size_t>(k));
    for (size_t c = 0; c < meanColours.size(); ++c)
        meanColours[c] = MakeColor(mean[c].r, mean[c].g, mean[c].b);
    const std::vector<int32_t> byColour = ColourOrder(meanColours);
    std::vector<int32_t> rank(static_cast<size_t>(k));
    // Empty groups get no number, which leaves no gaps. If group 1 of 3 is empty and the order is
    // 2, 1, 0, then group 2 becomes 0 and group 0 becomes 1.
    int32_t next = 0;
    for (int32_t c : byColour)
        if (sum[static_cast<size_t>(c)][3] > 0) rank[static_cast<size_t>(c)] = next++;
    for (int32_t& gr : group)
        gr = rank[static_cast<size_t>(gr)];
    return group;
}

} // namespace quorl
