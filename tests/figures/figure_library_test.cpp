// The figure library the build draws: every figure plays back to one solid region at the sizes
// and turns the cutter uses.
#include "figures/figure_fixtures.h"
#include "figures/figures.h"
#include "game/game_state.h"
#include "metafile/emf_render.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using namespace quorl;
using quorl::test::ShippedFigures;

namespace {

// The 4-connected regions of a played-back figure: the sizes of its covered parts and of the
// uncovered regions that do not reach the mask's edge (pockets).
struct TRegions {
    std::vector<int64_t> parts, pockets;
};

TRegions Regions(const TEmfMask& m) {
    TRegions r;
    std::vector<uint8_t> seen(m.cover.size(), 0);
    for (size_t start = 0; start < m.cover.size(); ++start) {
        if (seen[start]) continue;
        const uint8_t v = m.cover[start];
        bool edge = false;
        int64_t size = 0;
        std::vector<size_t> todo{start};
        seen[start] = 1;
        while (!todo.empty()) {
            const size_t at = todo.back();
            todo.pop_back();
            ++size;
            const int32_t x = static_cast<int32_t>(at % m.w), y = static_cast<int32_t>(at / m.w);
            edge = edge || x == 0 || y == 0 || x == m.w - 1 || y == m.h - 1;
            const int32_t nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= m.w || ny[k] >= m.h) continue;
                const size_t n = static_cast<size_t>(ny[k]) * m.w + nx[k];
                if (seen[n] || m.cover[n] != v) continue;
                seen[n] = 1;
                todo.push_back(n);
            }
        }
        if (v != 0)
            r.parts.push_back(size);
        else if (!edge)
            r.pockets.push_back(size);
    }
    std::sort(r.parts.rbegin(), r.parts.rend());
    return r;
}

} // namespace

TEST(FigureLibrary, HasEnoughFiguresOfSensibleSize) {
    const TFigureLibrary& lib = ShippedFigures();
    EXPECT_GE(lib.Count(), 24);
    int32_t mirrored = 0;
    for (const TFigure& f : lib.figures) {
        EXPECT_EQ(std::max(f.rec.FigW, f.rec.FigH), 300);
        EXPECT_GE(std::min(f.rec.FigW, f.rec.FigH), 100);
        TEmfHeader h;
        ASSERT_TRUE(ReadEmfHeader(f.drawing, h));
        EXPECT_EQ(h.bounds.right + 1, f.rec.FigW);
        EXPECT_EQ(h.bounds.bottom + 1, f.rec.FigH);
        mirrored += f.rec.FlipH;
    }
    EXPECT_GT(mirrored, lib.Count() / 2);
}

// As the cutter draws them: mirrored, turned by -30..29 degrees and scaled so that the longest
// side of the unturned figure is `side` pixels, from the smallest pieces to the largest.
TEST(FigureLibrary, EveryFigurePlaysBackAsOneSolidRegion) {
    const TFigureLibrary& lib = ShippedFigures();
    std::ostringstream faults;
    for (int32_t n = 0; n < lib.Count(); ++n) {
        const TFigure& f = lib.figures[static_cast<size_t>(n)];
        for (const int32_t side : {26, 34, 48, 120, 300}) {
            for (const int32_t angle : {-30, -7, 29}) {
                {
                    const bool flip = f.rec.FlipH && angle < 0;
                    if (side == 300 && angle != -7) continue;
                    std::vector<uint8_t> copy = f.drawing;
                    ASSERT_TRUE(Mirror(copy, flip, false));
                    ASSERT_TRUE(Turn(copy, angle));
                    TEmfHeader h;
                    ASSERT_TRUE(ReadEmfHeader(copy, h));
                    const double z = static_cast<double>(side) / std::max(f.rec.FigW, f.rec.FigH);
                    const int32_t w = RoundHalfEven((h.bounds.right + 1) * z);
                    const int32_t hh = RoundHalfEven((h.bounds.bottom + 1) * z);
                    TEmfMask m;
                    ASSERT_TRUE(PlayEmf(copy, w, hh, m));
                    const TRegions r = Regions(m);
                    // Centre sampling may leave a pixel or two uncovered in the tip of a
                    // notch, or cut a pixel off a narrow tip at the smallest sizes; the
                    // cutter's MakeSolid tidies those. Anything larger is a fault.
                    int64_t cutOff = 0, pocket = 0;
                    for (size_t k = 1; k < r.parts.size(); ++k)
                        cutOff += r.parts[k];
                    for (const int64_t p : r.pockets)
                        pocket = std::max(pocket, p);
                    // Of the unturned figure's box.
                    const double fill =
                        static_cast<double>(m.Count()) / (f.rec.FigW * z * f.rec.FigH * z);
                    if (r.parts.empty() || cutOff > 2 || pocket > 2 || fill < 0.3 || fill > 0.9)
                        faults << "figure " << n << " side " << side << " angle " << angle
                               << (flip ? " mirrored" : "") << ": " << r.parts.size() << " parts ("
                               << cutOff << " pixels cut off), " << r.pockets.size()
                               << " pockets (largest " << pocket << "), fill " << fill << "\n";
                }
            }
        }
    }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}
