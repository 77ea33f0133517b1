// The colour picker's pictures and choices without any widget: the palette, the hue charts in
// their two forms, the marker on the chart, the panels of squares, and what a click selects.
#pragma once

#include "raster/my_bitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorl {

// A background value is a colour or one of the eight textures 10..17.
inline constexpr int32_t FIRST_TEXTURE = 10;
inline constexpr int32_t TEXTURE_COUNT = 8;
inline constexpr std::array<std::string_view, TEXTURE_COUNT> TEXTURE_NAMES = {
    "parquet", "stucco1", "stucco4", "wood1", "wood2", "wood3", "wood4", "wood5"};
constexpr bool IsTexture(int32_t v) {
    return v >= FIRST_TEXTURE && v < FIRST_TEXTURE + TEXTURE_COUNT;
}

// 48 colours, row by row (entry = row * 8 + column).
extern const std::array<TColor, 48> PICKER_PALETTE;

enum TChartForm : int32_t { CHART_CIRCLE = 0, CHART_SQUARE = 1 };
inline constexpr int32_t CHART_SIZE = 300;

// The colour of the chart at (x, y), or NO_PIXEL outside the circle (or the square).
TColor CircleChartColor(int32_t x, int32_t y);
TColor SquareChartColor(int32_t x, int32_t y);
TColor ChartColor(TChartForm form, int32_t x, int32_t y);

// A colour picked from a chart that would read as a texture number becomes 9, a colour no eye
// tells from black, so a dark pixel never turns into a texture.
constexpr TColor PickableColor(TColor c) {
    return IsTexture(c) ? 9 : c;
}

// Draws the whole chart (outside the circle in `face`) into a 300 x 300 24-bit surface.
void DrawChart(TMyBitmap& chart, TChartForm form, TColor face);

// The chart pixel closest to `c` with each channel within 5 (smallest sum of the differences,
// the first from the top left on a tie), skipping points outside the circle; none when nothing
// is that close.
struct TChartPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TChartPoint&, const TChartPoint&) = default;
};
std::optional<TChartPoint> FindOnChart(const TMyBitmap& clean, TChartForm form, TColor c);
// Inverts the outline of the 5 x 5 square centred on `p` (only what lies inside the chart).
void InvertMarker(TMyBitmap& chart, TChartPoint p);

// Panel geometry: squares of 24 at a pitch of 28 from (6, 6); textures 63 x 50 at a pitch of 67.
inline constexpr int32_t PALETTE_PANEL_W = 232;
inline constexpr int32_t PALETTE_PANEL_H = 176;
inline constexpr int32_t TEXTURE_PANEL_W = 544;
inline constexpr int32_t TEXTURE_PANEL_H = 62;
inline constexpr int32_t TEXTURE_BUTTON_W = 63;
inline constexpr int32_t TEXTURE_BUTTON_H = 50;

// The palette index (0..47), default colour index or texture index under a panel point, or -1.
int32_t PaletteIndexAt(int32_t x, int32_t y);
int32_t DefaultIndexAt(int32_t x, int32_t y, int32_t count);
int32_t TextureIndexAt(int32_t x, int32_t y);

// The panels, each on `face` with a black frame; `selected` gets its mark first (black, yellow
// behind the four darkest greys of the palette), -1 for none.
void DrawPalettePanel(TMyBitmap& panel, int32_t selected, TColor face);
void DrawDefaultPanel(TMyBitmap& panel, const std::vector<TColor>& colours, int32_t selected,
                      TColor face);
// `buttons` holds the eight button pictures (an empty one leaves its square blank).
void DrawTexturePanel(TMyBitmap& panel, const std::array<TMyBitmap, TEXTURE_COUNT>& buttons,
                      int32_t selected, TColor face);

} // namespace quorl
