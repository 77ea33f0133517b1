#include "settings/color_chart.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(ColorChart, ColoursAtTheEdgesOfEachForm) {
    struct TCase {
        TChartForm form;
        int32_t x, y;
        TColor want;
    };
    const TCase cases[] = {
        // Circle: red straight up, cyan straight down, 90 degrees in the second sixth.
        {CHART_CIRCLE, 150, 75, MakeColor(255, 0, 0)},
        {CHART_CIRCLE, 150, 225, MakeColor(0, 255, 255)},
        {CHART_CIRCLE, 225, 150, MakeColor(128, 0, 255)},
        {CHART_CIRCLE, 150, 150, MakeColor(255, 255, 255)}, // the centre is white
        {CHART_CIRCLE, 150, 1, MakeColor(4, 0, 0)},         // just inside the rim
        {CHART_CIRCLE, 1, 150, MakeColor(2, 4, 0)},         // 270 degrees, rim
        {CHART_CIRCLE, 150, 0, NO_PIXEL},                   // distance 150: outside
        {CHART_CIRCLE, 0, 0, NO_PIXEL},
        {CHART_CIRCLE, 299, 299, NO_PIXEL},
        // Square: white along the top, the hues across the middle, dark at the bottom.
        {CHART_SQUARE, 0, 0, MakeColor(255, 255, 255)},
        {CHART_SQUARE, 299, 0, MakeColor(255, 255, 255)},
        {CHART_SQUARE, 0, 150, MakeColor(255, 0, 0)},
        {CHART_SQUARE, 150, 150, MakeColor(0, 255, 255)},
        {CHART_SQUARE, 299, 150, MakeColor(255, 6, 0)}, // last sixth, ramp 249
        {CHART_SQUARE, 0, 299, MakeColor(2, 0, 0)},
        {CHART_SQUARE, 300, 0, NO_PIXEL},
        {CHART_SQUARE, -1, 10, NO_PIXEL},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ChartColor(c.form, c.x, c.y), c.want)
            << (c.form == CHART_CIRCLE ? "circle " : "square ") << c.x << "," << c.y;
}

TEST(ColorChart, APickedColourNeverReadsAsATexture) {
    // A dark red pixel of the square chart whose value falls among the texture numbers.
    ASSERT_EQ(SquareChartColor(0, 292), 14);
    EXPECT_EQ(PickableColor(14), 9);
    EXPECT_EQ(PickableColor(10), 9);
    EXPECT_EQ(PickableColor(17), 9);
    EXPECT_EQ(PickableColor(9), 9);
    EXPECT_EQ(PickableColor(18), 18);
    EXPECT_EQ(PickableColor(0xE0), 0xE0);
    for (TChartForm form : {CHART_CIRCLE, CHART_SQUARE})
        for (int32_t y = 0; y < CHART_SIZE; ++y)
            for (int32_t x = 0; x < CHART_SIZE; ++x)
                ASSERT_FALSE(IsTexture(PickableColor(ChartColor(form, x, y)))) << x << "," << y;
}

// Colour values are 0x00BBGGRR: "0000E0" is red 224, and that is what lands in the red byte.
TEST(ColorChart, PanelsPaintColoursInTheirByteOrder) {
    EXPECT_EQ(PICKER_PALETTE[39], 0x0000E0);
    TMyBitmap panel;
    DrawPalettePanel(panel, -1, 0xC0C0C0);
    ASSERT_EQ(panel.Width(), PALETTE_PANEL_W);
    const uint8_t* p = panel.PixelPtr(7 * 28 + 6 + 12, 4 * 28 + 6 + 12);
    EXPECT_EQ(p[2], 224); // red
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(panel.GetPixel(0, 0), 0);        // the black frame
    EXPECT_EQ(panel.GetPixel(3, 3), 0xC0C0C0); // the face between squares

    TMyBitmap chart;
    DrawChart(chart, CHART_SQUARE, 0xC0C0C0);
    EXPECT_EQ(chart.PixelPtr(0, 150)[2], 255);
    EXPECT_EQ(chart.PixelPtr(0, 150)[0], 0);
    DrawChart(chart, CHART_CIRCLE, 0x123456);
    EXPECT_EQ(chart.GetPixel(0, 0), 0x123456); // outside the circle: the face colour
}

TEST(ColorChart, SelectionMarksAndHits) {
    TMyBitmap panel;
    DrawPalettePanel(panel, 41, 0xC0C0C0); // a dark grey: a yellow mark
    const int32_t x41 = 1 * 28 + 6, y41 = 5 * 28 + 6;
    EXPECT_EQ(panel.GetPixel(x41 - 2, y41 - 2), 0xFFFF);
    EXPECT_EQ(panel.GetPixel(x41 + 5, y41 + 5), 0x404040);
    DrawPalettePanel(panel, 3, 0xC0C0C0);
    EXPECT_EQ(panel.GetPixel(3 * 28 + 4, 4), 0);

    struct THit {
        int32_t x, y, palette, texture;
    };
    const THit hits[] = {
        {6, 6, 0, 0},       {29, 29, 0, 0},         {30, 6, -1, 0}, {5, 6, -1, -1},
        {202, 146, 47, -1}, {6 + 67 * 7, 6, -1, 7}, {69, 6, 2, -1}, {6 + 67 * 7 + 63, 6, -1, -1},
    };
    for (const THit& h : hits) {
        EXPECT_EQ(PaletteIndexAt(h.x, h.y), h.palette) << h.x << "," << h.y;
        EXPECT_EQ(TextureIndexAt(h.x, h.y), h.texture) << h.x << "," << h.y;
    }
    EXPECT_EQ(DefaultIndexAt(34, 6, 2), 1);
    EXPECT_EQ(DefaultIndexAt(62, 6, 2), -1);
}

TEST(ColorChart, MarkerFindsTheClosestChartColour) {
    TMyBitmap clean;
    DrawChart(clean, CHART_SQUARE, 0xC0C0C0);
    const TColor target = SquareChartColor(100, 200);
    const auto p = FindOnChart(clean, CHART_SQUARE, target);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(clean.GetPixel(p->x, p->y), target);

    // A palette grey has no close colour on the circle; the face around it does not count.
    DrawChart(clean, CHART_CIRCLE, 0x808080);
    EXPECT_FALSE(FindOnChart(clean, CHART_CIRCLE, 0x808080).has_value());
    EXPECT_EQ(FindOnChart(clean, CHART_CIRCLE, MakeColor(255, 0, 0)), (TChartPoint{150, 75}));

    // The outline only, clipped at the chart's edge; inverting twice restores the chart.
    TMyBitmap chart;
    DrawChart(chart, CHART_SQUARE, 0);
    InvertMarker(chart, {10, 10});
    EXPECT_EQ(chart.GetPixel(8, 8), 0xFFFFFF ^ SquareChartColor(8, 8));
    EXPECT_EQ(chart.GetPixel(9, 9), SquareChartColor(9, 9));
    EXPECT_EQ(chart.GetPixel(10, 10), SquareChartColor(10, 10));
    InvertMarker(chart, {10, 10});
    InvertMarker(chart, {0, 0});
    EXPECT_EQ(chart.GetPixel(2, 0), 0xFFFFFF ^ SquareChartColor(2, 0));
    InvertMarker(chart, {0, 0});
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 14; ++x)
            ASSERT_EQ(chart.GetPixel(x, y), SquareChartColor(x, y));
}

} // namespace
} // namespace quorl
