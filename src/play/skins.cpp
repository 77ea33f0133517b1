/*
 * Draws plain versions of the four skin pictures and loads the finished ones from disk. LoadSkins
 * tries each file through LoadOne and falls back to the matching Plain routine; MakePlainSkins
 * goes straight to those routines. The 32-bit pictures start as a fully transparent sheet, onto
 * which Fill32 and the helpers built on it paint blocks. InitWin and LayoutParts in win_layout.cpp
 * cut out the same blocks, so a position changed here must change there too.
 */
#include "play/skins.h"

#include "raster/compositing.h"
#include "raster/image_io.h"

#include <cmath>
#include <filesystem>

namespace quorl {

namespace {

// Clips at the right and bottom edges only, so callers pass x and y of zero or more. Pixels are
// replaced, not blended: colour 0 with alpha 0 clears an area. The highest colour byte goes first,
// so 0x3050E0 is stored as 30 50 E0, then the alpha.
void Fill32(TMyBitmap& s, int32_t x, int32_t y, int32_t w, int32_t h, TColor c, uint8_t a = 255) {
    for (int32_t yy = y; yy < y + h && yy < s.Height(); ++yy)
        for (int32_t xx = x; xx < x + w && xx < s.Width(); ++xx) {
            uint8_t* p = s.PixelPtr(xx, yy);
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = a;
        }
}

// A vertical gradient from `top` to `bottom`.
void Gradient32(TMyBitmap& s, int32_t x, int32_t y, int32_t w, int32_t h, TColor top,
                TColor bottom) {
    const TRgb a = SplitColor(top), b = SplitColor(bottom);
    for (int32_t r = 0; r < h; ++r) {
        // k runs from 0 to 256, so the last row gets exactly the bottom colour: with h = 15, row 7
        // gives 128 and row 14 gives 256. A single row would divide by zero and takes the top
        // colour instead.
        const int32_t k = h > 1 ? r * 256 / (h - 1) : 0;
        Fill32(s, x, y + r, w, 1,
               MakeColor(a.r + (b.r - a.r) * k / 256, a.g + (b.g - a.g) * k / 256,
                         a.b + (b.b - a.b) * k / 256));
    }
}

// A 17 x 17 scroll button face with a small arrow (dir 0 left, 1 right, 2 up, 3 down, -1 none).
void ScrollFace(TMyBitmap& s, int32_t x, int32_t y, TColor face, int32_t dir) {
    Fill32(s, x, y, 17, 17, 0x505050);
    Gradient32(s, x + 1, y + 1, 15, 15, face, face - 0x181818);
    if (dir < 0) return;
    // Lines of 1, 3, 5 and 7 pixels make the arrow, with k = 0 as its tip. For dir 0 the tip is at
    // column 6 and the widest line at column 9; the other directions mirror or turn this about
    // pixel 8, 8.
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t j = -k; j <= k; ++j) {
            int32_t px = 0, py = 0;
            switch (dir) {
            case 0:
                px = 6 + k, py = 8 + j;
                break;
            case 1:
                px = 10 - k, py = 8 + j;
                break;
            case 2:
                px = 8 + j, py = 6 + k;
                break;
            default:
                px = 8 + j, py = 10 - k;
                break;
            }
            Fill32(s, x + px, y + py, 1, 1, 0x202020);
        }
}

void CloseFace(TMyBitmap& s, int32_t x, int32_t y, int32_t size, TColor face) {
    Fill32(s, x, y, size, size, 0x303030);
    Gradient32(s, x + 1, y + 1, size - 2, size - 2, face, face - 0x202020);
    // The cross leaves a quarter of the size free on each side. For size 20, k runs from 5 to 14;
    // when the first stroke starts at column 5, its mirror image starts at 13, as both are two
    // pixels wide.
    for (int32_t k = size / 4; k < size - size / 4; ++k) {
        Fill32(s, x + k, y + k, 2, 1, 0xFFFFFF);
        Fill32(s, x + size - 1 - k - 1, y + k, 2, 1, 0xFFFFFF);
    }
}

void PlainWindowSkin(TMyBitmap& s) {
    if (!s.Create32(WINDOW_SKIN_W, WINDOW_SKIN_H)) return;
    Fill32(s, 0, 0, s.Width(), s.Height(), 0, 0);
    const TColor capTop[2] = {0x8A8580, 0xC07A3C}, capBottom[2] = {0x6A6560, 0x8A4E1E};
    const TColor edge[2] = {0x5A5550, 0x7A4418};
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t sx = k == 0 ? 1 : 103;
        Gradient32(s, sx, 1, 100, 22, capTop[k], capBottom[k]); // caption band
        Fill32(s, sx, 23, 100, 60, 0, 0);
        Fill32(s, sx, 23, 5, 58, edge[k]);      // left border
        Fill32(s, sx + 96, 23, 5, 58, edge[k]); // right border
        Fill32(s, sx, 97, 100, 10, edge[k]);    // bottom border
    }
    for (int32_t k = 0; k < 5; ++k) // close button looks
        CloseFace(s, 2 + 23 * k, 110, 20,
                  k == 4 ? 0x1830A0 : (k & 1 ? 0x3050E0 : (k >= 2 ? 0x2840C8 : 0x707070)));
    // The rows follow the source positions in InitWin: left, right, horizontal thumb, up, down,
    // vertical thumb. The columns are the plain, hot and pressed looks, 20 apart because SetButton
    // expects 3 pixels between looks.
    const int32_t dirs[6] = {0, 1, -1, 2, 3, -1};
    for (int32_t b = 0; b < 6; ++b) // scroll buttons and thumbs
        for (int32_t look = 0; look < 3; ++look)
            ScrollFace(s, 211 + 20 * look, 1 + 20 * b,
                       look == 0 ? 0xD8D8D8 : (look == 1 ? 0xF0F0F0 : 0xB0B0B0), dirs[b]);
    Fill32(s, 276, 1, 17, 17, 0xB8B8B8); // grip
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t j = 0; j <= k; ++j)
            Fill32(s, 276 + 13 - 4 * j, 1 + 5 + 4 * k - 4 * j + 4, 2, 2, 0x606060);
    Fill32(s, 276, 21, 17, 3, 0xA8A8A8); // vertical track
    Fill32(s, 296, 1, 3, 17, 0xA8A8A8);  // horizontal track
}

void PlainGlassSkin(TMyBitmap& s) {
    if (!s.Create32(GLASS_SKIN_W, GLASS_SKIN_H)) return;
    Fill32(s, 0, 0, s.Width(), s.Height(), 0, 0);
    // The rim: a ring over the four corner pieces, split at 93 and placed at 0 and 96.
    const double c = 93.0, rOut = 92.0, rIn = 84.0;
    for (int32_t y = 0; y < 186; ++y)
        for (int32_t x = 0; x < 186; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > rOut || d < rIn) continue;
            // Pixels from 93 on shift by 3, so the second half starts at 96, where LayoutParts
            // takes the right and lower corner pieces. 186 + 3 fills the sheet's height of 189.
            const int32_t tx = x < 93 ? x : x + 3, ty = y < 93 ? y : y + 3;
            const int32_t shade = static_cast<int32_t>(90 + 60 * (1.0 - (x + y) / 372.0));
            Fill32(s, tx, ty, 1, 1, MakeColor(shade, shade, shade + 10));
        }
    for (int32_t k = 0; k < 3; ++k)
        CloseFace(s, 196 + 17 * k, 2, 14, k == 1 ? 0x3050E0 : 0x505050);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t x = 196 + 30 * k, y = 25 + 30 * row;
            Fill32(s, x, y, 27, 27, 0x404040);
            Fill32(s, x + 1, y + 1, 25, 25, k == 1 ? 0xF0F0F0 : 0xD0D0D0);
            // "3" or "2": a few bars are enough to tell them apart.
            Fill32(s, x + 9, y + 7, 9, 2, 0x202020);
            Fill32(s, x + 9, y + 12, 9, 2, 0x202020);
            Fill32(s, x + 9, y + 18, 9, 2, 0x202020);
            // The right-hand stroke reaches the last bar for the 3 but ends at the middle bar for
            // the 2, which gets its lower left stroke next.
            Fill32(s, x + 16, y + 7, 2, row == 0 ? 13 : 7, 0x202020);
            if (row == 1) Fill32(s, x + 9, y + 12, 2, 7, 0x202020);
        }
}

void PlainStar(TMyBitmap& s) {
    if (!s.Create24(24 * 5, 23)) return;
    FillBox(s, 0, 0, s.Width(), s.Height(), 0xFFFFFF);
    for (int32_t f = 0; f < 5; ++f) {
        const int32_t r = 3 + 2 * f;
        for (int32_t k = -r; k <= r; ++k) {
            s.SetPixel(24 * f + 11 + k, 11, 0x40E0FF);
            s.SetPixel(24 * f + 11, 11 + k, 0x40E0FF);
        }
    }
}

// A weight: a dark trapezoid with a ring on top, its foot at the bottom edge.
void PlainWeight(TMyBitmap& s) {
    if (!s.Create32(WEIGHT_W, WEIGHT_H)) return;
    Fill32(s, 0, 0, s.Width(), s.Height(), 0, 0);
    Fill32(s, 11, 2, 7, 2, 0x404040);
    Fill32(s, 10, 4, 2, 6, 0x404040);
    Fill32(s, 17, 4, 2, 6, 0x404040);
    for (int32_t y = 10; y < WEIGHT_H; ++y) {
        // The inset shrinks from 8 at row 10 to 0 at row 36, so the width grows from 13 to the
        // full 29; at row 23 the inset is 4.
        const int32_t inset = 8 - (y - 10) * 8 / (WEIGHT_H - 11);
        Fill32(s, inset, y, WEIGHT_W - 2 * inset, 1, 0x303840);
    }
}

// s is assigned after the checks have passed, so a refused file leaves it as it was. A w of 0
// accepts any size, and h is then ignored.
bool LoadOne(TMyBitmap& s, const std::string& dir, const char* name, int32_t w, int32_t h) {
    std::error_code ec;
    const std::string path = (std::filesystem::path(dir) / name).string();
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    TResultOf<TMyBitmap> pic = LoadPictureFile(path);
    if (!pic || (w && (pic->Width() != w || pic->Height() != h))) return false;
    s = std::move(*pic);
    return true;
}

} // namespace

void MakePlainSkins(TSkins& skins) {
    PlainWindowSkin(skins.Window);
    PlainGlassSkin(skins.Glass);
    PlainStar(skins.Star);
    PlainWeight(skins.Weight);
}

bool LoadSkins(TSkins& skins, const std::string& programDir) {
    bool all = true;
    if (!LoadOne(skins.Window, programDir, WINDOW_SKIN_FILE, WINDOW_SKIN_W, WINDOW_SKIN_H) ||
        skins.Window.bytesPerPixel() != 4) {
        PlainWindowSkin(skins.Window);
        all = false;
    }
    if (!LoadOne(skins.Glass, programDir, GLASS_SKIN_FILE, 0, 0) ||
        skins.Glass.bytesPerPixel() != 4) {
        PlainGlassSkin(skins.Glass);
        all = false;
    }
    if (!LoadOne(skins.Star, programDir, STAR_STRIP_FILE, 0, 0)) {
        PlainStar(skins.Star);
        all = false;
    }
    if (!LoadOne(skins.Weight, programDir, WEIGHT_FILE, WEIGHT_W, WEIGHT_H) ||
        skins.Weight.bytesPerPixel() != 4) {
        PlainWeight(skins.Weight);
        all = false;
    }
    return all;
}

} // namespace quorl
