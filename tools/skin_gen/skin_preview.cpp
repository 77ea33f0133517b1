// A picture of the skin put together the way the game slices it (frames, scroll bars, glass,
// toolbar, progress panel, star), for looking at the artwork as a whole.
#include "../art_common/art_canvas.h"
#include "skin_parts.h"

namespace quorl::skin {
namespace {

void Piece(QPainter& p, const QImage& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
           int dh) {
    if (dw > 0 && dh > 0) p.drawImage(QRect(dx, dy, dw, dh), src, QRect(sx, sy, sw, sh));
}

// A pocket-like window: frame at (l, t), w x h, with both scroll bars; hot names a button slot.
void Window(QPainter& p, const QImage& skin, int l, int t, int w, int h, bool active) {
    const int s = active ? 103 : 1, b = 4, cap = 18, r = l + w - 1, bot = t + h - 1;
    p.fillRect(QRect(l + b, t + b + cap, w - 2 * b, h - 2 * b - cap), QColor(0x98, 0x98, 0x98));
    Piece(p, skin, s, 1, 6, b + cap, l, t, 6, b + cap);
    Piece(p, skin, s + 6, 1, 6, b + cap, l + 6, t, w - 12, b + cap);
    Piece(p, skin, s + 94, 1, 6, b + cap, r - 5, t, 6, b + cap);
    Piece(p, skin, s, 97, 10, b, l, bot - b + 1, 10, b);
    Piece(p, skin, s + 10, 97, 50, b, l + 10, bot - b + 1, w - 20, b);
    Piece(p, skin, s + 90, 97, 10, b, r - 9, bot - b + 1, 10, b);
    const int side = h - cap - 2 * b;
    for (int k = 0; k < 2; ++k) {
        const int x = k == 0 ? l : r - b + 1, sx = k == 0 ? s : s + 96;
        Piece(p, skin, sx, 23, b, 5, x, t + b + cap, b, 5);
        Piece(p, skin, sx, 31, b, 50, x, t + b + cap + 5, b, side - 5);
    }
    // Close button (active normal look), then the scroll bars.
    Piece(p, skin, active ? 48 : 2, 110, 20, 20, r - 19, t, 20, 20);
    const int cl = l + b, ct = t + b + cap, cr = r - b - 17, cb = bot - b - 17;
    Piece(p, skin, 211, 1, 17, 17, cl, cb + 1, 17, 17);       // left
    Piece(p, skin, 231, 21, 17, 17, cr - 16, cb + 1, 17, 17); // right, hot
    Piece(p, skin, 296, 1, 3, 17, cl + 17, cb + 1, cr - cl - 33, 17);
    Piece(p, skin, 211, 41, 6, 17, cl + 40, cb + 1, 6, 17); // thumb in three slices
    Piece(p, skin, 217, 41, 5, 17, cl + 46, cb + 1, 60, 17);
    Piece(p, skin, 222, 41, 6, 17, cl + 106, cb + 1, 6, 17);
    Piece(p, skin, 211, 61, 17, 17, cr + 1, ct, 17, 17);      // up
    Piece(p, skin, 251, 81, 17, 17, cr + 1, cb - 16, 17, 17); // down, pressed
    Piece(p, skin, 276, 21, 17, 3, cr + 1, ct + 17, 17, cb - ct - 33);
    Piece(p, skin, 231, 101, 17, 6, cr + 1, ct + 30, 17, 6); // thumb, hot
    Piece(p, skin, 231, 107, 17, 5, cr + 1, ct + 36, 17, 30);
    Piece(p, skin, 231, 112, 17, 6, cr + 1, ct + 66, 17, 6);
    Piece(p, skin, 276, 1, 17, 17, cr + 1, cb + 1, 17, 17); // grip
}

} // namespace

QImage DrawPreview(const QImage& skin, const QImage& glass, const QImage& sheet,
                   const QImage& star) {
    QImage out = art::NewCanvas(900, 520, QColor(0x98, 0x98, 0x98));
    QPainter p(&out);
    // Toolbar across the top with every button: normal, a few highlighted, a few disabled.
    for (int x = 0; x < 900; x += 50)
        Piece(p, skin, 318, 115, 50, 35, x, 0, 50, 35);
    Piece(p, skin, 308, 115, 10, 35, 0, 0, 10, 35);
    Piece(p, skin, 368, 115, 10, 35, 890, 0, 10, 35);
    for (int n = 0; n < 22; ++n) {
        const int row = n == 5 || n == 13 ? 31 : (n == 1 || n == 14 ? 61 : 1);
        Piece(p, sheet, n * 30 + 1, row, 29, 29, 4 + n * 40, 2, n == 19 || n == 20 ? 25 : 29, 29);
    }
    Window(p, skin, 20, 60, 300, 210, false);
    Window(p, skin, 60, 150, 320, 230, true);
    // Glass at 240 x 240: the corners, then a lens over the middle.
    const int gl = 420, gt = 60;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xf2, 0xf2, 0xf2), 1));
    p.setBrush(QColor(0xb8, 0xc8, 0xd8));
    Piece(p, glass, 0, 0, 93, 93, gl, gt, 93, 93);
    Piece(p, glass, 96, 0, 93, 93, gl + 147, gt, 93, 93);
    Piece(p, glass, 0, 96, 93, 93, gl, gt + 147, 93, 93);
    Piece(p, glass, 96, 96, 93, 93, gl + 147, gt + 147, 93, 93);
    p.drawEllipse(QRectF(gl, gt, 240, 240));
    Piece(p, glass, 196, 25, 27, 27, gl + 9, gt + 8, 27, 27);
    Piece(p, glass, 196, 2, 14, 14, gl + 240 - 16 - 14, gt + 15, 14, 14);
    // Progress panel at half progress.
    const int pl = 560, pt = 400, pw = 300;
    Piece(p, skin, 308, 1, 10, 100, pl, pt, 10, 100);
    for (int x = 10; x < pw - 10; x += 10)
        Piece(p, skin, 318, 1, 10, 100, pl + x, pt, 10, 100);
    Piece(p, skin, 328, 1, 10, 100, pl + pw - 10, pt, 10, 100);
    const int g = pw - 70;
    for (int k = 0; k < 2; ++k) {
        const int y = k == 0 ? 22 : 1, w = k == 0 ? g : g / 2;
        Piece(p, skin, 340, y, 10, 20, pl + 35, pt + 56, 10, 20);
        for (int x = 10; x < w - 10; x += 10)
            Piece(p, skin, 350, y, 10, 20, pl + 35 + x, pt + 56, 10, 20);
        if (k == 0) Piece(p, skin, 360, y, 10, 20, pl + 35 + g - 10, pt + 56, 10, 20);
    }
    // The star's five frames, white left out.
    const QImage keyed = star.convertToFormat(QImage::Format_ARGB32);
    QImage cut = keyed;
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x)
            if ((cut.pixel(x, y) & 0xffffff) == 0xffffff) cut.setPixel(x, y, 0);
    p.drawImage(QRect(420, 330, 240, 46), cut);
    return out;
}

} // namespace quorl::skin
