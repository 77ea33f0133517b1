// quorl-dialog-art OUTDIR: the pictures of the small windows, into OUTDIR/pictures/:
//
//   mouse_left.png, mouse_right.png, mouse_wheel.png  30 x 42 RGBA  a mouse with that part marked
//   key_f1.png     34 x 30 RGBA  the F1 key
//   side1.png, side2.png  40 x 32 RGBA  the first and second table side
//   tick.png       16 x 16 RGBA  a tick mark
//   tick_mark.bmp  49 x 24, 24-bit  the download list's mark of an installed jigsaw: the picture
//                  at x 0 (black where nothing is drawn, for OR) and its mask at x 25 (white where
//                  nothing is drawn, black under the mark, for AND)
//
// The quick help's open, download and menu pictures are the toolbar's own (skin/toolbar.bmp,
// pictures 0, 2 and 18, top row). The about and splash picture is drawn by quorl-about.
#include "art_common/art_canvas.h"

#include <QFont>
#include <QPainterPath>
#include <cstdio>
#include <string>

using namespace quorl;

namespace {

const QColor kInk(0x2f, 0x35, 0x3d);
const QColor kMark(0x3d, 0x86, 0xe0);

enum class TMousePart { Left, Right, Wheel };

QImage Mouse(TMousePart part) {
    QImage image = art::NewCanvas(30, 42);
    QPainter p(&image);
    art::Smooth(p);
    const QRectF body(2.5, 2.5, 25, 37);
    QPainterPath shell;
    shell.addRoundedRect(body, 12.5, 13);
    // Soft shadow, then the shell with light from the top left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(shell.translated(1, 1.5));
    QLinearGradient shellFill(0, 2, 30, 40);
    shellFill.setColorAt(0, QColor(0xfd, 0xfd, 0xfe));
    shellFill.setColorAt(1, QColor(0xc9, 0xce, 0xd5));
    p.setBrush(shellFill);
    p.drawPath(shell);
    // The marked button.
    p.save();
    p.setClipPath(shell);
    QLinearGradient mark(0, 2, 0, 17);
    mark.setColorAt(0, kMark.lighter(125));
    mark.setColorAt(1, kMark);
    if (part == TMousePart::Left) p.fillRect(QRectF(0, 0, 15, 17), mark);
    if (part == TMousePart::Right) p.fillRect(QRectF(15, 0, 15, 17), mark);
    p.restore();
    // Seams between the buttons and the body.
    p.setPen(QPen(kInk, 1.1));
    p.drawLine(QPointF(15, 3), QPointF(15, 17));
    p.drawLine(QPointF(3, 17), QPointF(27, 17));
    // The wheel.
    p.setBrush(part == TMousePart::Wheel ? kMark : QColor(0x8d, 0x94, 0x9d));
    p.setPen(QPen(kInk, 1));
    p.drawRoundedRect(QRectF(12.5, 6, 5, 9), 2.5, 2.5);
    if (part == TMousePart::Wheel) { // little arrows: it turns
        p.setPen(QPen(kMark.darker(120), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(21, 7), QPointF(23, 4.8), QPointF(25, 7)}));
        p.drawPolyline(QPolygonF({QPointF(21, 14), QPointF(23, 16.2), QPointF(25, 14)}));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1.3));
    p.drawPath(shell);
    return image;
}

QImage Key(const QString& label) {
    QImage image = art::NewCanvas(34, 30);
    QPainter p(&image);
    art::Smooth(p);
    // A keycap: a darker base and a lighter, slightly smaller top.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(0xb8, 0xbf, 0xc8));
    p.drawRoundedRect(QRectF(1.5, 1.5, 31, 27), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(art::Mix(QColor(0xff, 0xff, 0xff), QColor(0xe2, 0xe6, 0xea), 0.3));
    p.drawRoundedRect(QRectF(4, 3, 26, 20), 4, 4);
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(4, 3, 26, 20), Qt::AlignCenter, label);
    return image;
}

QImage Side(int side) {
    QImage image = art::NewCanvas(40, 32);
    QPainter p(&image);
    art::Smooth(p);
    // A table top seen slightly from above, its side number on it, a few pieces lying about.
    const QColor felt = side == 1 ? QColor(0x3d, 0x86, 0xe0) : QColor(0xe0, 0x8a, 0x2d);
    QPainterPath top;
    top.addRoundedRect(QRectF(1.5, 1.5, 37, 29), 5, 5);
    p.setPen(QPen(felt.darker(160), 1.2));
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, felt.lighter(125));
    g.setColorAt(1, felt.darker(110));
    p.setBrush(g);
    p.drawPath(top);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(5, 20, 7, 6), 1.5, 1.5);
    p.drawRoundedRect(QRectF(29, 5, 6, 7), 1.5, 1.5);
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(19);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QRectF(1, 1.5, 40, 32), Qt::AlignCenter, QString::number(side));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0.5, 40, 32), Qt::AlignCenter, QString::number(side));
    return image;
}

QImage Tick() {
    QImage image = art::NewCanvas(16, 16);
    QPainter p(&image);
    art::Smooth(p);
    const QPolygonF check({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
    p.setPen(QPen(QColor(0x1e, 0x6e, 0x32), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(check);
    p.setPen(QPen(QColor(0x3c, 0xb0, 0x4e), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(check);
    return image;
}

// A white tick on a green badge, 24 x 24, with a mask for drawing by AND and OR.
QImage TickMark() {
    QImage badge = art::NewCanvas(24, 24);
    {
        QPainter p(&badge);
        art::Smooth(p);
        p.setPen(QPen(QColor(0x14, 0x5a, 0x28), 1.2));
        QLinearGradient g(0, 1, 0, 23);
        g.setColorAt(0, QColor(0x5c, 0xc8, 0x6a));
        g.setColorAt(1, QColor(0x1f, 0x8a, 0x3a));
        p.setBrush(g);
        p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
    }
    // The AND/OR drawing knows no partial cover: a pixel is in the mark when mostly covered.
    const QImage straight = badge.convertToFormat(QImage::Format_ARGB32);
    QImage out(49, 24, QImage::Format_RGB32);
    out.fill(Qt::black);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const QRgb c = straight.pixel(x, y);
            const bool in = qAlpha(c) >= 128;
            out.setPixel(x, y, in ? (c | 0xff000000u) : qRgb(0, 0, 0));
            out.setPixel(25 + x, y, in ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorl-dialog-art OUTDIR\n");
        return 2;
    }
    const auto app = art::StartOffscreenQt(argc, argv);
    const std::string dir = std::string(argv[1]) + "/pictures/";
    bool ok = art::WritePng(Mouse(TMousePart::Left), dir + "mouse_left.png");
    ok = art::WritePng(Mouse(TMousePart::Right), dir + "mouse_right.png") && ok;
    ok = art::WritePng(Mouse(TMousePart::Wheel), dir + "mouse_wheel.png") && ok;
    ok = art::WritePng(Key("F1"), dir + "key_f1.png") && ok;
    ok = art::WritePng(Side(1), dir + "side1.png") && ok;
    ok = art::WritePng(Side(2), dir + "side2.png") && ok;
    ok = art::WritePng(Tick(), dir + "tick.png") && ok;
    ok = art::WriteBmp24(TickMark(), dir + "tick_mark.bmp") && ok;
    return ok ? 0 : 1;
}
