/*
 * Computes the colour picker's charts and panels pixel by pixel, and maps points and colours back
 * to positions on them. Both chart forms turn a position into a sixth of the hue circle plus a
 * step within it, take the pure hue from HueOf, then fade it towards white on one side and black
 * on the other. DrawChart paints those colours, and FindOnChart searches the painted surface for
 * one of them. The panels are drawn with fixed offsets and pitches that the index functions work
 * back from, so a change to the geometry must be made in both places.
 */
#include "settings/color_chart.h"

#include "raster/compositing.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace quorl {

// Blue sits in the high byte and red in the low one, so 0xE00000 is a blue and 0x0000E0 a red. The
// last row holds the greys, and DrawPalettePanel depends on its indices.
const std::array<TColor, 48> PICKER_PALETTE = {
    0x800080, 0xA000A0, 0xC000C0, 0xE000E0, 0x508000, 0x60A000, 0x80C000, 0x8FE000,
    0x800050, 0xA00060, 0xC00080, 0xE00090, 0x008000, 0x00A000, 0x00C000, 0x00E000,
    0x800000, 0xA00000, 0xC00000, 0xE00000, 0x008080, 0x00A0A0, 0x00C0C0, 0x00E0E0,
    0x805000, 0xA06000, 0xC08000, 0xE09000, 0x005080, 0x0060A0, 0x0080C0, 0x008FE0,
    0x808000, 0xA0A000, 0xC0C000, 0xE0E000, 0x000080, 0x0000A0, 0x0000C0, 0x0000E0,
    0x000000, 0x404040, 0x606060, 0x808080, 0x989898, 0xACACAC, 0xC0C0C0, 0xFFFFFF};

namespace {

// One sixth of the hue circle: where its ramp starts and how each channel moves per step.
struct THueSixth {
    int32_t r, g, b, dr, dg, db;
};
// The ramps run red, magenta, blue, cyan, green, yellow and back to red. Each starts where the one
// before it would arrive at step 255, so the hue has no jumps between sixths.
constexpr std::array<THueSixth, 6> HUES = {{{255, 0, 0, 0, 0, 1},
                                            {255, 0, 255, -1, 0, 0},
                                            {0, 0, 255, 0, 1, 0},
                                            {0, 255, 255, 0, 0, -1},
                                            {0, 255, 0, 1, 0, 0},
                                            {255, 255, 0, 0, -1, 0}}};

// Expects sixth in 0..5 and w in 0..255; neither is checked, and a larger w would push a channel
// out of its byte range.
TRgb HueOf(int32_t sixth, int32_t w) {
    const THueSixth& h = HUES[sixth];
    return {h.r + w * h.dr, h.g + w * h.dg, h.b + w * h.db};
}

constexpr int32_t R = CHART_SIZE / 2;

int32_t RoundHalfEven(double v) {
    return static_cast<int32_t>(std::nearbyint(v)); // the default rounding mode: halves to even
}

// Must use the same rounding and limit as CircleChartColor, otherwise FindOnChart could accept a
// pixel that was painted in the face colour.
bool InsideChart(TChartForm form, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= CHART_SIZE || y >= CHART_SIZE) return false;
    if (form == CHART_SQUARE) return true;
    return RoundHalfEven(std::hypot(x - R, y - R)) < R;
}

} // namespace

TColor CircleChartColor(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= CHART_SIZE || y >= CHART_SIZE) return NO_PIXEL;
    const int32_t l = RoundHalfEven(std::hypot(x - R, y - R));
    if (l >= R) return NO_PIXEL;
    int32_t t = 0;
    // The centre has no direction, so it keeps angle 0; the fade below makes it white whatever the
    // hue.
    if (l > 0) {
        double a = AngleAt({double(R), 0.0}, {double(R), double(R)}, {double(x), double(y)});
        // The angle is measured from straight up and does not tell left from right, so the left
        // half is mirrored to continue clockwise from 180 to 360 degrees.
        if (x < R) a = 2 * std::numbers::pi - a;
        t = RoundHalfEven(a * 180 / std::numbers::pi);
        // Rounding can lift an angle just under the full circle to 360, which would give sixth 6,
        // past the end of HUES.
        if (t == 360) t = 0;
    }
    // At (225, 150) the angle is 90, so s is 1 and w is 30 * 255 * 6 / 360 = 127, giving red 128,
    // green 0, blue 255.
    const int32_t s = t * 6 / 360;
    const int32_t w = (t - s * 60) * 255 * 6 / 360;
    TRgb c = HueOf(s, w);
    // The pure hue lies at distance 75. Inwards the channels rise to 255 at the centre; outwards
    // they fall, so a full channel is down to 4 at distance 149.
    constexpr int32_t d = R / 2;
    for (int32_t* ch : {&c.r, &c.g, &c.b}) {
        if (l > d)
            *ch -= *ch * (l - d) / d;
        else if (l < d)
            *ch += (255 - *ch) * (d - l) / d;
    }
    return MakeColor(c.r, c.g, c.b);
}

TColor SquareChartColor(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= CHART_SIZE || y >= CHART_SIZE) return NO_PIXEL;
    constexpr int32_t C = CHART_SIZE;
    constexpr int32_t H = CHART_SIZE / 2;
    const int32_t s = MinOf(x * 6 / C, 5);
    // w is the position within the sixth scaled to 255: x = 75 gives s = 1 and w = 150 * 255 / 300
    // = 127.
    const int32_t w = (x * 6 - C * s) * 255 / C;
    TRgb c = HueOf(s, w);
    // The middle row, y = 150, shows the pure hue. Row 0 is white, and in row 299 a full channel
    // has dropped to 2.
    for (int32_t* ch : {&c.r, &c.g, &c.b}) {
        if (y > H)
            *ch -= (y - H) * *ch / H;
        else if (y < H)
            *ch += (y - H) * (*ch - 255) / H;
    }
    return MakeColor(c.r, c.g, c.b);
}

TColor ChartColor(TChartForm form, int32_t x, int32_t y) {
    return form == CHART_CIRCLE ? CircleChartColor(x, y) : SquareChartColor(x, y);
}

void DrawChart(TMyBitmap& chart, TChartForm form, TColor face) {
    // A surface that already has the right size and depth is painted over in place; if a new one
    // cannot be created, nothing is drawn.
    if ((chart.Width() != CHART_SIZE || chart.Height() != CHART_SIZE ||
         chart.bytesPerPixel() != 3) &&
        !chart.Create24(CHART_SIZE, CHART_SIZE))
        return;
    for (int32_t y = 0; y < CHART_SIZE; ++y) {
        uint8_t* p = chart.RowPtr(y);
        for (int32_t x = 0; x < CHART_SIZE; ++x, p += 3) {
            TColor c = ChartColor(form, x, y);
            if (c == NO_PIXEL) c = face;
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    }
}

// Works on the painted pixels, so `clean` should be a chart without the marker, whose inverted
// pixels could match by chance. A negative colour finds nothing.
std::optional<TChartPoint> FindOnChart(const TMyBitmap& clean, TChartForm form, TColor c) {
    if (c < 0) return std::nullopt;
    const TRgb want = SplitColor(c);
    std::optional<TChartPoint> best;
    int32_t bestSum = 1 << 30;
    for (int32_t y = 0; y < clean.Height(); ++y) {
        const uint8_t* p = clean.RowPtr(y);
        for (int32_t x = 0; x < clean.Width(); ++x, p += clean.bytesPerPixel()) {
            const int32_t dr = std::abs(p[2] - want.r);
            const int32_t dg = std::abs(p[1] - want.g);
            const int32_t db = std::abs(p[0] - want.b);
            if (dr > 5 || dg > 5 || db > 5) continue;
            const int32_t sum = dr + dg + db;
            // Refusing equal sums keeps the first match in row order. The inside test comes last
            // because it needs a square root for the circle.
            if (sum >= bestSum || !InsideChart(form, x, y)) continue;
            bestSum = sum;
            best = TChartPoint{x, y};
        }
    }
    return best;
}

// Inverting is its own undo: a second call with the same point restores the pixels, as long as the
// chart was not redrawn in between.
void InvertMarker(TMyBitmap& chart, TChartPoint p) {
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) {
            if (std::abs(dx) != 2 && std::abs(dy) != 2) continue;
            const int32_t x = p.x + dx;
            const int32_t y = p.y + dy;
            if (x < 0 || y < 0 || x >= chart.Width() || y >= chart.Height()) continue;
            uint8_t* px = chart.PixelPtr(x, y);
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<uint8_t>(~px[i]);
        }
}

namespace {

int32_t SquareIndexAt(int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t pitchX,
                      int32_t w, int32_t h) {
    // Integer division rounds towards zero, so without this test a point in the left or top margin
    // would count as column or row 0.
    if (x < 6 || y < 6) return -1;
    const int32_t col = (x - 6) / pitchX;
    const int32_t row = (y - 6) / 28;
    if (col >= columns || row >= rows) return -1;
    // Points in the gap between squares select nothing. On the palette, (40, 70) gives column 1
    // and row 2 with offsets 6 and 8, both under 24, hence index 2 * 8 + 1 = 17.
    if (x - 6 - col * pitchX >= w || y - 6 - row * 28 >= h) return -1;
    return row * columns + col;
}

void PanelBase(TMyBitmap& panel, int32_t w, int32_t h, TColor face) {
    if ((panel.Width() != w || panel.Height() != h || panel.bytesPerPixel() != 3) &&
        !panel.Create24(w, h))
        return;
    FillBox(panel, 0, 0, w, h, face);
    FrameBox(panel, 0, 0, w, h, 0);
}

} // namespace

int32_t PaletteIndexAt(int32_t x, int32_t y) {
    return SquareIndexAt(x, y, 8, 6, 28, 24, 24);
}

int32_t DefaultIndexAt(int32_t x, int32_t y, int32_t count) {
    return SquareIndexAt(x, y, count, 1, 28, 24, 24);
}

int32_t TextureIndexAt(int32_t x, int32_t y) {
    return SquareIndexAt(x, y, TEXTURE_COUNT, 1, 67, TEXTURE_BUTTON_W, TEXTURE_BUTTON_H);
}

void DrawPalettePanel(TMyBitmap& panel, int32_t selected, TColor face) {
    PanelBase(panel, PALETTE_PANEL_W, PALETTE_PANEL_H, face);
    for (int32_t i = 0; i < 48; ++i) {
        const int32_t x = (i % 8) * 28 + 6;
        const int32_t y = (i / 8) * 28 + 6;
        // The mark is a larger box that the colour square then covers, leaving a border 3 pixels
        // wide. It fits in the 4-pixel gap, so neighbours are not touched. Entries 40 to 43 get
        // yellow because black would hardly show beside them.
        if (i == selected) FillBox(panel, x - 3, y - 3, 30, 30, (i >= 40 && i <= 43) ? 0xFFFF : 0);
        FillBox(panel, x, y, 24, 24, PICKER_PALETTE[i]);
    }
}

void DrawDefaultPanel(TMyBitmap& panel, const std::vector<TColor>& colours, int32_t selected,
                      TColor face) {
    const auto n = static_cast<int32_t>(colours.size());
    // The width leaves a margin of 6 on both sides: three colours give 92, and the last square
    // ends at 62 + 24 = 86.
    PanelBase(panel, n * 28 + 8, 36, face);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = i * 28 + 6;
        if (i == selected) FillBox(panel, x - 3, 3, 30, 30, 0);
        FillBox(panel, x, 6, 24, 24, colours[i]);
    }
}

void DrawTexturePanel(TMyBitmap& panel, const std::array<TMyBitmap, TEXTURE_COUNT>& buttons,
                      int32_t selected, TColor face) {
    PanelBase(panel, TEXTURE_PANEL_W, TEXTURE_PANEL_H, face);
    for (int32_t i = 0; i < TEXTURE_COUNT; ++i) {
        const int32_t x = i * 67 + 6;
        if (i == selected) FillBox(panel, x - 3, 3, TEXTURE_BUTTON_W + 6, TEXTURE_BUTTON_H + 6, 0);
        // Larger pictures are cut to the button size rather than scaled. An empty one is filled
        // with the face colour, which also covers the inside of a selection mark.
        if (buttons[i].Width() > 0)
            CopyBlock(panel, x, 6, MinOf(buttons[i].Width(), TEXTURE_BUTTON_W),
                      MinOf(buttons[i].Height(), TEXTURE_BUTTON_H), buttons[i], 0, 0);
        else
            FillBox(panel, x, 6, TEXTURE_BUTTON_W, TEXTURE_BUTTON_H, face);
    }
}

} // namespace quorl
