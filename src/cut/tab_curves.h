// Fitting a tab template onto an edge between two corner points and drawing it into the
// working surface. The float/double split below decides which pixels a curve touches, so it
// is part of what makes a seed reproduce a cut; keep it as it is.
#pragma once

#include "cut/tab_templates.h"
#include "game/game_state.h"
#include "raster/my_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorl {

struct TPointI {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TPointI&, const TPointI&) = default;
};

// An edge in drawing order: S is the upper end of a steep edge, else the left end.
struct TEdgeFit {
    TPointI S, E;
    TPointI M;      // the midpoint, integer-divided
    double Len = 0; // |E - S|
    double Cos = 0; // (E - S) / |E - S|; both 0 for a zero-length edge
    double Sin = 0;
};

TEdgeFit OrderEdge(TPointI p, TPointI q);

// Where template y = 0 lands: F pixels from the midpoint on the chosen side. Side 1 is up for
// a horizontal edge and right for a vertical one, side 0 the opposite.
TPointI TabTip(const TEdgeFit& e, double f, int32_t side);

// Pulls a tip that left the imageW x imageH picture back onto the line two pixels inside its
// border (side 1 only at the top and right, side 0 only at the bottom and left). When it moves,
// `f` becomes the distance from M to the new tip and the result is true.
bool ClampTip(TPointI m, TPointI& tip, int32_t side, int32_t imageW, int32_t imageH, double& f);

// The working points in picture coordinates: point 0 lands on S, the last on E, template y = 0
// at distance f from the edge on the chosen side.
TTabPoints PlaceTab(const TTabPoints& pts, const TAB_TEMPLATE& t, const TEdgeFit& e, int32_t side,
                    double f);

// The samples of one cubic segment p[0..3], rounded to pixels, walked from p[3] back to p[0]:
// about one every 3 pixels of chord, at least 1 and at most 150 steps.
template <class Fn>
void SampleSegment(const TPointF* p, Fn&& onSample) {
    const float dx = p[3].x - p[0].x, dy = p[3].y - p[0].y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const int32_t n = std::clamp(static_cast<int32_t>(std::nearbyint(len / 3.0f)), 1, 150);
    static constexpr float kBinomial[4] = {1.0f, 3.0f, 3.0f, 1.0f};
    const float step = 1.0f / static_cast<float>(n);
    for (int32_t j = 0; j <= n; ++j) {
        const float t = static_cast<float>(j) * step;
        const float u = 1.0f - t;
        float x = 0, y = 0;
        for (int i = 0; i < 4; ++i) {
            float w = kBinomial[i];
            for (int k = 0; k < i; ++k)
                w *= u;
            for (int k = 0; k < 3 - i; ++k)
                w *= t;
            x += w * p[i].x;
            y += w * p[i].y;
        }
        onSample(static_cast<int32_t>(std::nearbyint(x)), static_cast<int32_t>(std::nearbyint(y)));
    }
}

// Draws the placed curve one pixel wide in colour c as an 8-connected chain from the first
// point to the last, both included; pixels outside the surface are skipped.
void DrawTab(TMyBitmap& s, const TTabPoints& pts, int32_t count, TColor c);

} // namespace quorl
