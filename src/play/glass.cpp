/*
 * Builds and draws an elliptical magnifier and maps points through it. RebuildLens turns the
 * client size into radii and a mask that sorts pixels into outside, lens and rim; DrawLens copies
 * the area around the centre aside and writes it back enlarged wherever the mask allows.
 * MapGlassPoint repeats the arithmetic of DrawLens, so a click reaches the pixel that is shown
 * there. The mask has to be rebuilt after a size change, whereas a change of zoom needs no
 * rebuild.
 */
#include "play/glass.h"

#include "play/win_layout.h"
#include "raster/compositing.h"

namespace quorl {

void CreateGlass(GLASS_P& glass) {
    InitWin(glass.Win, 0, WK_GLASS);
    glass.Win.Caption = "Glass";
    SetClientLimits(glass.Win, 240, 240, 480, 480);
    glass.Win.Frame.InitSize(0, 0, 240, 240);
    // The client comes from the layout and the mask from Create24, so both precede RebuildLens,
    // which reads the one and fills the other.
    LayoutWin(glass.Win);
    glass.Win.Visible = false;
    static_cast<void>(glass.Mask.Create24(LENS_SIZE, LENS_SIZE)); // small: always fits
    SetGlassZoom(glass, 2);
    RebuildLens(glass);
}

void SetGlassZoom(GLASS_P& glass, int32_t zoom) {
    // Any value other than 3 counts as 2, so Zoom is safe as a divisor. The button shown is the
    // one for the zoom not in use.
    glass.Zoom = zoom == 3 ? 3 : 2;
    glass.Win.Buttons[BTN_ZOOM3].Visible = glass.Zoom == 2;
    glass.Win.Buttons[BTN_ZOOM2].Visible = glass.Zoom == 3;
}

void RebuildLens(GLASS_P& glass) {
    const TMyRect& c = glass.Win.Client;
    glass.Rx = c.Width / 2.0;
    glass.Ry = c.Height / 2.0;
    TMyBitmap& m = glass.Mask;
    // A smaller lens would otherwise keep pixels of the larger one before it.
    FillBox(m, 0, 0, m.Width(), m.Height(), 0);
    const int32_t w = MinOf(c.Width, m.Width()), h = MinOf(c.Height, m.Height());
    auto inside = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        // Pixel centres are tested, hence the 0.5. With an empty client the loops do not run, so
        // the zero radii are not divided by.
        const double dx = (x + 0.5 - glass.Rx) / glass.Rx, dy = (y + 0.5 - glass.Ry) / glass.Ry;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!inside(x, y)) continue;
            // A lens pixel with at least one of its four neighbours outside is rim; the edge of
            // the mask counts as outside.
            const bool rim =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // The upper-left half of the outline catches the light.
            const TColor c2 = !rim ? 0xFFFFFF : (x * h + y * w < w * h ? 0xF2F2F2 : 0x0D0D0D);
            // DrawLens tells the classes apart by the value, so a rim shade must be neither 0 nor
            // 255.
            m.SetPixel(x, y, c2);
        }
}

void DrawLens(TMyBitmap& play, GLASS_P& glass) {
    const TMyRect& c = glass.Win.Client;
    const int32_t z = glass.Zoom;
    const int32_t w = MinOf(c.Width, LENS_SIZE), h = MinOf(c.Height, LENS_SIZE);
    if (w <= 0 || h <= 0 || play.Width() == 0) return;
    // For a client 240 wide at 0 and zoom 3 the source starts at 120 - 40 = 80, and lens column
    // 120 shows column 80 + 120 / 3 = 120: the centre shows itself.
    const int32_t srcL = c.Left + c.Width / 2 - (c.Width / z) / 2;
    const int32_t srcT = c.Top + c.Height / 2 - (c.Height / z) / 2;
    // The magnified area is copied aside first: the lens is written over the play area it reads
    // from. Pixels beyond the play area are black.
    const int32_t sw = (w - 1) / z + 1, sh = (h - 1) / z + 1;
    TMyBitmap& src = glass.Source;
    // The first creation is large enough for the largest lens at zoom 2 (245 pixels against 246),
    // so later calls reuse it. If it fails, no lens is drawn.
    if ((src.Width() < sw || src.Height() < sh) &&
        !src.Create32(MaxOf(sw, LENS_SIZE / 2 + 1), MaxOf(sh, LENS_SIZE / 2 + 1)))
        return;
    FillBox(src, 0, 0, sw, sh, 0);
    const int32_t x0 = MaxOf(srcL, 0), x1 = MinOf(srcL + sw, play.Width());
    const int32_t y0 = MaxOf(srcT, 0), y1 = MinOf(srcT + sh, play.Height());
    // A source reaching over the left or top edge is copied with an offset: srcL -30 starts at
    // column 30 of the buffer, and the columns before it stay black.
    if (x1 > x0 && y1 > y0) CopyBlock(src, x0 - srcL, y0 - srcT, x1 - x0, y1 - y0, play, x0, y0);

    const int32_t pb = play.bytesPerPixel();
    for (int32_t y = 0; y < h; ++y) {
        const int32_t ty = c.Top + y;
        if (ty < 0 || ty >= play.Height()) continue;
        const uint8_t* m = glass.Mask.RowPtr(y);
        // The lens is an ellipse: its pixels in a row are one run.
        int32_t a = 0, b = w - 1;
        while (a <= b && m[3 * a] == 0)
            ++a;
        while (b >= a && m[3 * b] == 0)
            --b;
        // The run is clipped to the play area after the mask scan; an empty mask row leaves a
        // above b and is skipped.
        a = MaxOf(a, -c.Left);
        b = MinOf(b, play.Width() - 1 - c.Left);
        if (a > b) continue;
        const uint32_t* srow = reinterpret_cast<const uint32_t*>(src.RowPtr(y / z));
        uint8_t* t = play.PixelPtr(c.Left + a, ty);
        const uint8_t* mp = m + 3 * a;
        // The repetition starts in the right phase when the run is clipped: a = 20 at zoom 3 is
        // source column 6, its third repeat.
        int32_t sx = a / z, k = a % z;
        for (int32_t x = a; x <= b; ++x, t += pb, mp += 3) {
            if (mp[0] == 255) {
                const uint8_t* p = reinterpret_cast<const uint8_t*>(srow + sx);
                t[0] = p[0];
                t[1] = p[1];
                t[2] = p[2];
            } else if (mp[0] != 0) {
                t[0] = mp[0];
                t[1] = mp[1];
                t[2] = mp[2];
            }
            if (++k == z) {
                k = 0;
                ++sx;
            }
        }
    }
}

bool MapGlassPoint(const GLASS_P& glass, int32_t& x, int32_t& y) {
    if (!glass.Win.Visible || !InLens(glass.Win, x, y)) return false;
    const TMyRect& c = glass.Win.Client;
    const int32_t z = glass.Zoom;
    // Halving before or after dividing by the zoom gives the same integer, so this matches the
    // source corner in DrawLens. With Left 100, Width 240 and zoom 2, x = 200 maps to 100 + 120 +
    // 50 - 60 = 210, and the centre 220 to itself.
    x = c.Left + c.Width / 2 + (x - c.Left) / z - (c.Width / 2) / z;
    y = c.Top + c.Height / 2 + (y - c.Top) / z - (c.Height / 2) / z;
    return true;
}

bool IsOnGlassRim(const GLASS_P& glass, const TMyBitmap& skin, int32_t x, int32_t y) {
    const TMyWin& w = glass.Win;
    if (!w.Visible || !w.Frame.Contains(x, y) || InLens(w, x, y)) return false;
    for (size_t k = 0; k < 4; ++k) {
        const TMyRect& d = w.GlassDst[k];
        if (!d.Contains(x, y)) continue;
        // The point is carried from the place on screen to the same pixel of the skin. A
        // transparent spot in one corner piece does not end the search.
        if (skin.GetAlpha(w.GlassSrc[k].Left + x - d.Left, w.GlassSrc[k].Top + y - d.Top) > 200)
            return true;
    }
    return false;
}

} // namespace quorl
