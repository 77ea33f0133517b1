#include "play/glass.h"

#include "play/win_layout.h"
#include "raster/compositing.h"

namespace quorl {

void CreateGlass(GLASS_P& glass) {
    InitWin(glass.Win, 0, WK_GLASS);
    glass.Win.Caption = "Glass";
    SetClientLimits(glass.Win, 240, 240, 480, 480);
    glass.Win.Frame.InitSize(0, 0, 240, 240);
    LayoutWin(glass.Win);
    glass.Win.Visible = false;
    glass.Lens.Create24(LENS_SIZE, LENS_SIZE);
    glass.Mask.Create24(LENS_SIZE, LENS_SIZE);
    SetGlassZoom(glass, 2);
    RebuildLens(glass);
}

void SetGlassZoom(GLASS_P& glass, int32_t zoom) {
    glass.Zoom = zoom == 3 ? 3 : 2;
    glass.Win.Buttons[BTN_ZOOM3].Visible = glass.Zoom == 2;
    glass.Win.Buttons[BTN_ZOOM2].Visible = glass.Zoom == 3;
}

void RebuildLens(GLASS_P& glass) {
    const TMyRect& c = glass.Win.Client;
    glass.Rx = c.Width / 2.0;
    glass.Ry = c.Height / 2.0;
    TMyBitmap& m = glass.Mask;
    FillBox(m, 0, 0, m.Width, m.Height, 0);
    const int32_t w = MinOf(c.Width, m.Width), h = MinOf(c.Height, m.Height);
    auto inside = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const double dx = (x + 0.5 - glass.Rx) / glass.Rx, dy = (y + 0.5 - glass.Ry) / glass.Ry;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!inside(x, y)) continue;
            const bool rim =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // The upper-left half of the outline catches the light.
            const TColor c2 = !rim ? 0xFFFFFF : (x * h + y * w < w * h ? 0xF2F2F2 : 0x0D0D0D);
            m.SetPixel(x, y, c2);
        }
}

void DrawLens(TMyBitmap& play, GLASS_P& glass) {
    const TMyRect& c = glass.Win.Client;
    const int32_t z = glass.Zoom;
    const int32_t w = MinOf(c.Width, LENS_SIZE), h = MinOf(c.Height, LENS_SIZE);
    const int32_t srcL = c.Left + c.Width / 2 - (c.Width / z) / 2;
    const int32_t srcT = c.Top + c.Height / 2 - (c.Height / z) / 2;
    const int32_t pb = play.bytesPerPixel;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* m = glass.Mask.RowPtr(y);
        uint8_t* l = glass.Lens.RowPtr(y);
        const int32_t sy = srcT + y / z;
        const bool rowIn = sy >= 0 && sy < play.Height;
        const uint8_t* srow = rowIn ? play.RowPtr(sy) : nullptr;
        for (int32_t x = 0; x < w; ++x, m += 3, l += 3) {
            if (m[0] == 0) {
                l[0] = 0xFF, l[1] = 0x00, l[2] = 0xFF;
            } else if (m[0] == 255) {
                const int32_t sx = srcL + x / z;
                if (rowIn && sx >= 0 && sx < play.Width) {
                    const uint8_t* p = srow + static_cast<ptrdiff_t>(sx) * pb;
                    l[0] = p[0], l[1] = p[1], l[2] = p[2];
                } else {
                    l[0] = l[1] = l[2] = 0;
                }
            } else {
                l[0] = m[0], l[1] = m[1], l[2] = m[2];
            }
        }
    }
    TMyRect all;
    all.InitSize(0, 0, play.Width, play.Height);
    KeyBlit(play, c.Left, c.Top, w, h, glass.Lens, 0, 0, w, h, all, LENS_KEY);
}

bool MapGlassPoint(const GLASS_P& glass, int32_t& x, int32_t& y) {
    if (!glass.Win.Visible || !InLens(glass.Win, x, y)) return false;
    const TMyRect& c = glass.Win.Client;
    const int32_t z = glass.Zoom;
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
        if (skin.GetAlpha(w.GlassSrc[k].Left + x - d.Left, w.GlassSrc[k].Top + y - d.Top) > 200)
            return true;
    }
    return false;
}

} // namespace quorl
