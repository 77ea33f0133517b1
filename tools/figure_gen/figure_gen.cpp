// quorl-figures OUT.dat [PREVIEW.png]: draws the figure library.
//
// Every silhouette of figure_shapes.cpp becomes an Enhanced Metafile drawing whose longest side
// is 300 pixels: a solid brush, no pen, the winding fill rule, and one filled shape per part
// (a path of Bézier segments, or a polygon). The drawings are packed behind the library's
// signature and table. The optional preview shows every figure large and at the size of the
// smallest pieces, for looking at.
#include "figure_shapes.h"
#include "figures/figures.h"
#include "metafile/emf_render.h"
#include "metafile/emf_write.h"
#include "raster/compositing.h"
#include "raster/image_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

using namespace quorl;
using namespace quorl::figgen;

namespace {

constexpr double kSide = 300;  // the longest side of a drawing, in pixels
constexpr double kMargin = 2;  // free pixels around the silhouette
constexpr uint32_t kSolid = 0; // BS_SOLID

TDPoint Eval(const TBezier& b, double t) {
    const double u = 1 - t, a = u * u * u, c1 = 3 * u * u * t, c2 = 3 * u * t * t, d = t * t * t;
    return {a * b.p0.x + c1 * b.c1.x + c2 * b.c2.x + d * b.p3.x,
            a * b.p0.y + c1 * b.c1.y + c2 * b.c2.y + d * b.p3.y};
}

struct TEncoded {
    std::vector<uint8_t> drawing;
    int32_t w = 0, h = 0;
};

TEncoded Encode(const TSilhouette& s) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    auto grow = [&](TDPoint p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    for (const TPart& part : s.parts) {
        for (const TDPoint& p : part.polygon)
            grow(p);
        for (const TBezier& b : part.curve)
            for (int i = 0; i <= 64; ++i)
                grow(Eval(b, i / 64.0));
    }
    const double k = (kSide - 2 * kMargin) / std::max(x1 - x0, y1 - y0);
    TEncoded out;
    out.w = static_cast<int32_t>(std::ceil((x1 - x0) * k + 2 * kMargin));
    out.h = static_cast<int32_t>(std::ceil((y1 - y0) * k + 2 * kMargin));
    // A drawing's point stands for the middle of its pixel.
    auto map = [&](TDPoint p) {
        return TEmfPoint{static_cast<int32_t>(std::nearbyint((p.x - x0) * k + kMargin - 0.5)),
                         static_cast<int32_t>(std::nearbyint((p.y - y0) * k + kMargin - 0.5))};
    };

    TEmfWriter w(out.w, out.h);
    w.CreateBrush(1, kSolid, 0);
    w.SelectObject(1);
    w.CreatePen(2, EMF_PS_NULL, 0, 0);
    w.SelectObject(2);
    w.SetPolyFillMode(EMF_WINDING);
    for (const TPart& part : s.parts) {
        if (part.curve.empty()) {
            std::vector<TEmfPoint> pts;
            for (const TDPoint& p : part.polygon)
                pts.push_back(map(p));
            w.Poly(part.wide ? EMR_POLYGON : EMR_POLYGON16, pts);
            continue;
        }
        std::vector<TEmfPoint> ctrl;
        for (const TBezier& b : part.curve) {
            ctrl.push_back(map(b.c1));
            ctrl.push_back(map(b.c2));
            ctrl.push_back(map(b.p3));
        }
        w.BeginPath();
        w.MoveTo(map(part.curve.front().p0));
        w.Poly(EMR_POLYBEZIERTO16, ctrl);
        w.CloseFigure();
        w.EndPath();
        w.FillPath();
    }
    out.drawing = w.Finish();
    return out;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    WriteU32(b, at, v);
}

// The figure drawn to fit a side x side square centred in the cell at (x, y), black on white.
void DrawFitted(TMyBitmap& sheet, const TEncoded& e, int32_t x, int32_t y, int32_t side) {
    const double k = static_cast<double>(side) / std::max(e.w, e.h);
    const int32_t w = std::max(1, static_cast<int32_t>(std::lround(e.w * k)));
    const int32_t h = std::max(1, static_cast<int32_t>(std::lround(e.h * k)));
    TEmfMask mask;
    PlayEmf(e.drawing, w, h, mask);
    PaintEmfMask(sheet, x + (side - w) / 2, y + (side - h) / 2, mask, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: quorl-figures OUT.dat [PREVIEW.png]\n";
        return 2;
    }
    const std::vector<TSilhouette> all = AllSilhouettes();
    std::vector<TEncoded> encoded;
    for (const TSilhouette& s : all)
        encoded.push_back(Encode(s));

    const size_t n = encoded.size();
    std::vector<uint8_t> file(FIGURE_TABLE + n * FIG_REC_SIZE, 0);
    std::memcpy(file.data(), FIGURE_SIGNATURE, FIGURE_SIGNATURE_SIZE);
    Put32(file, FIGURE_SIGNATURE_SIZE, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const size_t at = FIGURE_TABLE + i * FIG_REC_SIZE;
        Put32(file, at, static_cast<uint32_t>(file.size()));
        Put32(file, at + 4, static_cast<uint32_t>(encoded[i].drawing.size()));
        Put32(file, at + 8, static_cast<uint32_t>(encoded[i].w));
        Put32(file, at + 12, static_cast<uint32_t>(encoded[i].h));
        file[at + 32] = all[i].flipV;
        file[at + 33] = all[i].flipH;
        file.insert(file.end(), encoded[i].drawing.begin(), encoded[i].drawing.end());
    }
    std::string error;
    if (!Succeeded(WriteFileAtomic(argv[1], file), error)) {
        std::cerr << "quorl-figures: " << error << '\n';
        return 1;
    }

    if (argc == 3) {
        constexpr int32_t cols = 8, big = 150, small = 36, cellW = 170, cellH = 220;
        const auto rows = static_cast<int32_t>((n + cols - 1) / cols);
        TMyBitmap sheet;
        if (TResult made = sheet.Create24(cols * cellW, rows * cellH); !made) {
            std::cerr << "quorl-figures: " << made.message << '\n';
            return 1;
        }
        FillBox(sheet, 0, 0, sheet.Width(), sheet.Height(), 0xFFFFFF);
        for (size_t i = 0; i < n; ++i) {
            const int32_t x = static_cast<int32_t>(i % cols) * cellW + 10,
                          y = static_cast<int32_t>(i / cols) * cellH + 10;
            DrawFitted(sheet, encoded[i], x, y, big);
            DrawFitted(sheet, encoded[i], x + (big - small) / 2, y + big + 14, small);
        }
        if (!Succeeded(SavePng(sheet, argv[2]), error)) {
            std::cerr << "quorl-figures: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
