// The toolbar's pictures: the strip behind the buttons, the button sheet, the progress panel.
#include "../art_common/art_canvas.h"
#include "skin_parts.h"
#include "skin_style.h"

#include <QFont>
#include <array>

namespace quorl::skin {
namespace {

constexpr int kBarH = 35;
constexpr int kButton = 29;
constexpr int kButtonTop = 2; // buttons sit two rows below the strip's top

// Sheet picture n: the icon file it shows. 10 is a pocket holding pieces, 15 the weight in use.
constexpr std::array<const char*, 22> kIcons = {
    "document-open",     // 0 open
    "document-save",     // 1 save
    "edit-download",     // 2 download
    "fill-color",        // 3 background for all windows
    "color-picker",      // 4 background for the current window
    "",                  // 5 first side (drawn here: a table with its number)
    "",                  // 6 second side
    "view-preview",      // 7 thumbnail
    "help-about",        // 8 info
    "mail-folder-inbox", // 9 pocket
    "mail-receive",      // 10 pocket with pieces
    "edit-select-all",   // 11 select all
    "view-grid",         // 12 arrange
    "zoom-in",           // 13 glass
    "window-pin",        // 14 weight
    "window-unpin",      // 15 weight in use
    "configure",         // 16 options
    "help-contents",     // 17 help
    "application-menu",  // 18 menu
    "go-down",           // 19 minimise
    "window-close",      // 20 close
    "view-fullscreen",   // 21 full screen
};

// The two table sides: the table's outline with its side number, in the icons' line style.
QImage SideIcon(int side, QColor colour) {
    QImage icon = art::NewCanvas(22, 22);
    QPainter p(&icon);
    art::Smooth(p);
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 3.5, 17, 15), 2, 2);
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(2.5, 3.5, 17, 15), Qt::AlignCenter, QString::number(side));
    return icon;
}

bool IsNarrow(int n) {
    return n == 19 || n == 20; // the minimise and close buttons are 25 pixels wide
}

} // namespace

QImage ToolbarTile() {
    QImage tile = art::NewCanvas(50, kBarH);
    QPainter p(&tile);
    p.fillRect(QRect(0, 0, 50, kBarH), VGradient(0, kBarH, kBarTop, kBarBottom));
    FillPixels(p, 0, 0, 50, 1, QColor(0x5d, 0x67, 0x75));
    FillPixels(p, 0, kBarH - 1, 50, 1, QColor(0x12, 0x15, 0x19));
    return tile;
}

QImage DrawButtonSheet(const std::string& iconDir) {
    QImage sheet = art::NewCanvas(kSheetW, kSheetH, QColor(0x25, 0x2a, 0x32));
    const QImage tile = ToolbarTile();
    QPainter p(&sheet);
    art::Smooth(p);
    for (int n = 0; n < 22; ++n) {
        const int x = n * 30 + 1;
        const int w = IsNarrow(n) ? 25 : kButton;
        const std::string file = iconDir + "/" + kIcons[n] + ".svg";
        const bool side = n == 5 || n == 6;
        const QImage icon = side ? SideIcon(n - 4, kIcon) : art::SvgIcon(file, kIcon, 22);
        const QImage iconHot =
            side ? SideIcon(n - 4, Qt::white) : art::SvgIcon(file, Qt::white, 22);
        const int ix = x + (w - 22 + 1) / 2, iy = 4;
        for (int row = 0; row < 3; ++row) {
            const int y = 1 + 30 * row;
            // The strip's own rows behind the button, so the picture sits seamlessly on it.
            p.drawImage(QRect(x, y, kButton, kButton), tile,
                        QRect(0, kButtonTop, kButton, kButton));
            if (row == 1) {
                const QRectF plate(x + 1.5, y + 1.5, w - 3, kButton - 3);
                p.setPen(QPen(QColor(0x6f, 0xa6, 0xea), 1));
                p.setBrush(VGradient(plate.top(), plate.bottom(), QColor(255, 255, 255, 58),
                                     QColor(255, 255, 255, 26)));
                p.drawRoundedRect(plate, 4.5, 4.5);
                p.drawImage(ix, y + iy, iconHot);
            } else if (row == 0) {
                p.drawImage(ix, y + iy, icon);
            } else {
                p.drawImage(ix, y + iy, art::Faded(icon, 0.3));
            }
        }
    }
    return sheet;
}

void DrawToolbarParts(QPainter& p) {
    art::Smooth(p);
    // Toolbar strip: left end, a 50-pixel middle tile, right end; all three cut from one strip.
    const QImage tile = ToolbarTile();
    p.drawImage(QRect(308, 115, 70, kBarH), tile, QRect(0, 0, 50, kBarH).adjusted(0, 0, 0, 0));
    p.drawImage(QRect(358, 115, 20, kBarH), tile, QRect(0, 0, 20, kBarH));
    FillPixels(p, 308, 116, 1, kBarH - 2, QColor(0x55, 0x5f, 0x6c));
    FillPixels(p, 377, 116, 1, kBarH - 2, QColor(0x1a, 0x1e, 0x23));

    // Progress panel (10-pixel left edge, middle tile, right edge, each 100 high): a light card
    // with an accent stripe along its top, so the dark text of its label reads well.
    const QColor cardTop(0xfa, 0xfb, 0xfc), cardBottom(0xe3, 0xe7, 0xec);
    const auto panelRow = [&](int x, int w) {
        p.fillRect(QRect(x, 1, w, 100), VGradient(1, 101, cardTop, cardBottom));
        FillPixels(p, x, 1, w, 1, QColor(0x6b, 0x74, 0x80));
        FillPixels(p, x, 2, w, 3, kAccent);
        FillPixels(p, x, 5, w, 1, QColor(0x2e, 0x66, 0xb0, 120));
        FillPixels(p, x, 100, w, 1, QColor(0x6b, 0x74, 0x80));
    };
    panelRow(308, 30);
    FillPixels(p, 308, 1, 1, 100, QColor(0x6b, 0x74, 0x80));
    FillPixels(p, 309, 6, 1, 94, QColor(255, 255, 255, 200));
    FillPixels(p, 337, 1, 1, 100, QColor(0x6b, 0x74, 0x80));
    FillPixels(p, 336, 6, 1, 94, QColor(0, 0, 0, 25));

    // Progress bars (left end, middle tile, right end, 10 x 20 each), drawn on the panel's own
    // colours at the rows where the panel shows them (56..75).
    const auto bar = [&](int y, bool full) {
        QImage back = art::NewCanvas(30, 20);
        {
            QPainter b(&back);
            b.fillRect(QRect(0, 0, 30, 20), VGradient(-55, 45, cardTop, cardBottom));
        }
        p.drawImage(340, y, back);
        const QRectF r(340.5, y + 2.5, 29, 15);
        if (full) {
            p.setPen(QPen(QColor(0x24, 0x55, 0x96), 1));
            p.setBrush(VGradient(r.top(), r.bottom(), QColor(0x6c, 0xa8, 0xee), kAccentDark));
            p.drawRoundedRect(r, 7, 7);
            p.setPen(QPen(QColor(255, 255, 255, 110), 1));
            p.drawLine(QPointF(346, y + 4.5), QPointF(364, y + 4.5));
        } else {
            p.setPen(QPen(QColor(0x9b, 0xa3, 0xad), 1));
            p.setBrush(
                VGradient(r.top(), r.bottom(), QColor(0xc4, 0xca, 0xd2), QColor(0xdf, 0xe3, 0xe8)));
            p.drawRoundedRect(r, 7, 7);
        }
    };
    bar(1, true);
    bar(22, false);
}

} // namespace quorl::skin
