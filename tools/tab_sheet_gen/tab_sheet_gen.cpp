// quorl-tabsheet OUT.bmp [PREVIEW.png]: draws the grid cutter's pixel tab sheet.
//
// Every block is the grid template laid onto a side of n pixels exactly as the curve path
// would place it with a tab height of s(n), sampled densely and thinned to a clean 8-connected
// one-pixel outline. The inner outline is the row of pixels just inside it (on the knob's own
// side), and a stop row closes the block below the lowest pixel. The optional preview is the
// sheet enlarged four times, for looking at.
#include "cut/tab_curves.h"
#include "cut/tab_sheet.h"
#include "cut/tab_templates.h"
#include "raster/image_io.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace quorl;

namespace {

enum : uint8_t { BACKGROUND = 0, OUTER = 1, INNER = 2, STOP = 3 };

struct TBlock {
    int32_t w = 0;
    std::array<std::array<uint8_t, SHEET_MAX_SIDE>, TAB_BAND_H> px{};
    uint8_t& at(int32_t x, int32_t y) { return px[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
};

bool Adjacent8(TPointI a, TPointI b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// The template's curve on a side of n pixels as an ordered 8-connected chain of pixels. The
// knob is widened by `spread` pixels to each side of its middle `mid`, which keeps the necks of
// the smallest tabs open.
std::vector<TPointI> OuterChain(const TAB_TEMPLATE& t, int32_t n, int32_t s, double mid,
                                double spread) {
    const TEdgeFit e = OrderEdge({0, s}, {n - 1, s});
    TTabPoints placed = PlaceTab(TakeTemplate(t, false), t, e, 1, s);
    for (int32_t i = 1; i + 1 < t.Count; ++i) {
        TPointF& p = placed[static_cast<size_t>(i)];
        p.x += static_cast<float>(p.x < mid ? -spread : spread);
        p.x = std::clamp(p.x, 0.0f, static_cast<float>(n - 1));
    }
    std::vector<TPointI> chain{{0, s}};
    auto add = [&](TPointI p) {
        p.y = std::clamp(p.y, 0, TAB_BAND_H - 1);
        // Fill any gap with a straight run so the chain stays 8-connected.
        while (!Adjacent8(chain.back(), p)) {
            TPointI b = chain.back();
            b.x += (p.x > b.x) - (p.x < b.x);
            b.y += (p.y > b.y) - (p.y < b.y);
            chain.push_back(b);
        }
        if (!(chain.back() == p)) chain.push_back(p);
    };
    for (int32_t k = 0; k + 3 < t.Count; k += 3) {
        const TPointF* q = &placed[static_cast<size_t>(k)];
        constexpr int kSteps = 400;
        for (int j = 1; j <= kSteps; ++j) {
            const double u = static_cast<double>(j) / kSteps, v = 1 - u;
            const double x = v * v * v * q[0].x + 3 * v * v * u * q[1].x + 3 * v * u * u * q[2].x +
                             u * u * u * q[3].x;
            const double y = v * v * v * q[0].y + 3 * v * v * u * q[1].y + 3 * v * u * u * q[2].y +
                             u * u * u * q[3].y;
            add({static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))});
        }
    }
    add({n - 1, s});
    // Thin: a pixel whose two chain neighbours already touch is a redundant corner.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 1; i + 1 < chain.size(); ++i) {
            if (Adjacent8(chain[i - 1], chain[i + 1])) {
                chain.erase(chain.begin() + static_cast<ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return chain;
}

using TMarks = std::array<std::array<uint8_t, SHEET_MAX_SIDE>, TAB_BAND_H>;

// Marks with `mark` the pixels 4-connected to the seeds without crossing `wall` pixels.
int32_t Reach(const TBlock& b, TMarks& marks, uint8_t mark, uint8_t wall,
              std::vector<TPointI> todo) {
    int32_t count = 0;
    while (!todo.empty()) {
        const TPointI p = todo.back();
        todo.pop_back();
        if (p.x < 0 || p.x >= b.w || p.y < 0 || p.y >= TAB_BAND_H) continue;
        uint8_t& m = marks[static_cast<size_t>(p.y)][static_cast<size_t>(p.x)];
        if (m != 0 || b.px[static_cast<size_t>(p.y)][static_cast<size_t>(p.x)] == wall) continue;
        m = mark;
        ++count;
        todo.push_back({p.x - 1, p.y});
        todo.push_back({p.x + 1, p.y});
        todo.push_back({p.x, p.y - 1});
        todo.push_back({p.x, p.y + 1});
    }
    return count;
}

// Draws one block; the reason when the drawing breaks the sheet's rules or would cut badly:
// the knob must stay open to the rest of its piece.
TResultOf<TBlock> DrawBlock(const TAB_TEMPLATE& t, int32_t n, double mid, double spread) {
    const int32_t s = SheetStartRow(n);
    TBlock b;
    b.w = n;
    for (const TPointI p : OuterChain(t, n, s, mid, spread))
        b.at(p.x, p.y) = OUTER;

    // Above the outline: reached from the top row. Below it: everything else, which must be
    // one region so the knob's owner fills all of it.
    enum : uint8_t { ABOVE = 1, BELOW = 2 };
    TMarks marks{};
    std::vector<TPointI> top;
    for (int32_t x = 0; x < n; ++x)
        top.push_back({x, 0});
    Reach(b, marks, ABOVE, OUTER, top);
    int32_t below = 0;
    for (int32_t y = 0; y < TAB_BAND_H; ++y)
        for (int32_t x = 0; x < n; ++x)
            below +=
                b.at(x, y) != OUTER && marks[static_cast<size_t>(y)][static_cast<size_t>(x)] == 0;
    if (Reach(b, marks, BELOW, OUTER, {{0, TAB_BAND_H - 1}}) != below)
        return TResult::Failure("the knob is pinched off");

    // The inner outline: the pixels below the outline that touch it.
    int32_t lowest = 0;
    for (int32_t y = 0; y < TAB_BAND_H; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            if (b.at(x, y) == OUTER) {
                lowest = std::max(lowest, y);
                continue;
            }
            if (marks[static_cast<size_t>(y)][static_cast<size_t>(x)] != BELOW) continue;
            const bool touches = (x > 0 && b.at(x - 1, y) == OUTER) ||
                                 (x + 1 < n && b.at(x + 1, y) == OUTER) ||
                                 (y > 0 && b.at(x, y - 1) == OUTER) ||
                                 (y + 1 < TAB_BAND_H && b.at(x, y + 1) == OUTER);
            if (touches) {
                b.at(x, y) = INNER;
                lowest = std::max(lowest, y);
            }
        }
    }
    // The ends: the outline meets the first and last columns on row s, the inner one on s + 1,
    // and nothing lies above them there.
    for (const int32_t x : {0, n - 1}) {
        for (int32_t y = 0; y < s; ++y)
            if (b.at(x, y) != BACKGROUND) return TResult::Failure("outline above its end point");
        if (b.at(x, s) != OUTER || b.at(x, s + 1) != INNER)
            return TResult::Failure("outlines miss their end points");
    }
    const int32_t stop = lowest + 1;
    // The cutter copies at most n / 2 + s(n) rows; the stop row must come before that.
    if (stop >= TAB_BAND_H || stop > n / 2 + s)
        return TResult::Failure("tab reaches too far below its side");
    for (int32_t x = 0; x < n; ++x)
        b.at(x, stop) = STOP;
    return b;
}

// The x (in block pixels) of the knob's middle: where its highest on-curve points lie.
double KnobMiddle(const TAB_TEMPLATE& t, int32_t n) {
    float top = t.Pts[0].y;
    for (int32_t i = 0; i < t.Count; i += 3)
        top = std::min(top, t.Pts[static_cast<size_t>(i)].y);
    double sum = 0;
    int count = 0;
    for (int32_t i = 0; i < t.Count; i += 3) {
        if (t.Pts[static_cast<size_t>(i)].y != top) continue;
        sum += t.Pts[static_cast<size_t>(i)].x;
        ++count;
    }
    return sum / count * (n - 1) / t.Span;
}

TPalette SheetPalette() {
    TPalette pal{};
    pal.fill(0x808080);
    pal[BACKGROUND] = 0xFFFFFF;
    pal[OUTER] = 0x000000;
    pal[INNER] = 0x0000C0; // red
    pal[STOP] = 0xC08000;  // blue-ish
    return pal;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: quorl-tabsheet OUT.bmp [PREVIEW.png]\n";
        return 2;
    }
    TMyBitmap sheet;
    // Zeroed: all background. A fixed small size: it always fits.
    static_cast<void>(sheet.CreateIndexed8(TAB_SHEET_W, TAB_SHEET_H));
    const auto templates = InitTemplates(TTemplateSet::Grid);
    for (int32_t band = 0; band < TAB_SHEET_BANDS; ++band) {
        for (int32_t n = SHEET_MIN_SIDE; n <= SHEET_MAX_SIDE; ++n) {
            // The template as it is, or widened a little where the smallest knobs pinch shut.
            const TAB_TEMPLATE& t = templates[static_cast<size_t>(band)];
            TResultOf<TBlock> block = DrawBlock(t, n, KnobMiddle(t, n), 0.0);
            for (int step = 1; step <= 12 && !block; ++step)
                block = DrawBlock(t, n, KnobMiddle(t, n), 0.25 * step);
            if (!block) {
                std::cerr << "quorl-tabsheet: template " << band << ", side " << n << ": "
                          << block.message << '\n';
                return 1;
            }
            for (int32_t y = 0; y < TAB_BAND_H; ++y)
                for (int32_t x = 0; x < n; ++x)
                    *sheet.PixelPtr(SheetBlockX(n) + x, TAB_BAND_H * band + y) = block->at(x, y);
        }
    }
    // The cutter reads the four colours from these pixels; the drawing must agree with them.
    const uint8_t keys[4] = {BACKGROUND, OUTER, INNER, STOP};
    const int32_t keyRows[4] = {SHEET_KEY_Y_BACKGROUND, SHEET_KEY_Y_OUTER, SHEET_KEY_Y_INNER,
                                SHEET_KEY_Y_STOP};
    for (int i = 0; i < 4; ++i) {
        if (*sheet.PixelPtr(SHEET_KEY_X, keyRows[i]) != keys[i]) {
            std::cerr << "quorl-tabsheet: pixel (" << SHEET_KEY_X << ", " << keyRows[i]
                      << ") does not hold colour " << int{keys[i]} << '\n';
            return 1;
        }
    }

    const TPalette pal = SheetPalette();
    std::string error;
    if (!Succeeded(WriteFileAtomic(argv[1], EncodeBmp8(sheet, pal)), error)) {
        std::cerr << "quorl-tabsheet: " << error << '\n';
        return 1;
    }
    if (argc == 3) {
        constexpr int32_t kZoom = 4;
        TMyBitmap preview;
        static_cast<void>(preview.Create24(TAB_SHEET_W * kZoom, TAB_SHEET_H * kZoom));
        for (int32_t y = 0; y < preview.Height(); ++y)
            for (int32_t x = 0; x < preview.Width(); ++x)
                preview.SetPixel(x, y, pal[*sheet.PixelPtr(x / kZoom, y / kZoom)]);
        if (!Succeeded(SavePng(preview, argv[2]), error)) {
            std::cerr << "quorl-tabsheet: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
