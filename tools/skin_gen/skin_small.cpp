// Small pictures: the conjunction star, the weight and the drag cursors.
#include "../art_common/art_canvas.h"
#include "skin_parts.h"
#include "skin_style.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorl::skin {
namespace {

// A star with n points around c: outer radius ro, inner radius ri, first point straight up.
QPolygonF StarPolygon(QPointF c, int n, double ro, double ri, double turn = 0) {
    QPolygonF poly;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = turn - std::numbers::pi / 2 + i * std::numbers::pi / n;
        const double r = i % 2 == 0 ? ro : ri;
        poly << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return poly;
}

// Shown with white as the transparent colour: pixels less than half covered become white, the
// others opaque, and no drawn pixel may be pure white.
QImage KeyedOnWhite(const QImage& art) {
    const QImage straight = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            if (qAlpha(in[x]) < 128) {
                o[x] = qRgb(255, 255, 255);
            } else {
                // Blend the soft edge towards the star's own dark rim rather than towards white.
                const double a = qAlpha(in[x]) / 255.0;
                const int r = int(qRed(in[x]) * a + 120 * (1 - a));
                const int g = int(qGreen(in[x]) * a + 70 * (1 - a));
                const int b = int(qBlue(in[x]) * a + 0 * (1 - a));
                o[x] = qRgb(std::min(r, 254), std::min(g, 254), std::min(b, 254));
            }
        }
    }
    return out;
}

} // namespace

QImage DrawStarStrip() {
    QImage art = art::NewCanvas(120, 23);
    QPainter p(&art);
    art::Smooth(p);
    // Five frames: a spark that grows into a bright star, turns and breaks into a ring of sparks.
    const double outer[5] = {4.5, 8, 11, 10, 8};
    const double inner[5] = {1.8, 3, 4.2, 3.4, 2.4};
    const double turn[5] = {0, 0.12, 0.25, 0.4, 0.55};
    for (int f = 0; f < 5; ++f) {
        const QPointF c(24 * f + 11.5, 11.5);
        if (f >= 3) { // sparks flying outwards
            const double r = f == 3 ? 9.5 : 10.5;
            for (int k = 0; k < 8; ++k) {
                const double a = k * std::numbers::pi / 4 + 0.2 * f;
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xff, 0xd8, 0x4a));
                p.drawEllipse(c + QPointF(r * std::cos(a), r * std::sin(a)), 1.4, 1.4);
            }
        }
        const double ro = f >= 3 ? outer[f] * 0.6 : outer[f];
        const double ri = f >= 3 ? inner[f] * 0.6 : inner[f];
        const QPolygonF star = StarPolygon(c, 4, ro, ri, turn[f]);
        QRadialGradient glow(c, ro);
        glow.setColorAt(0, QColor(0xff, 0xfb, 0xe0));
        glow.setColorAt(0.45, QColor(0xff, 0xd8, 0x4a));
        glow.setColorAt(1, QColor(0xf0, 0x9a, 0x10));
        p.setPen(QPen(QColor(0x9a, 0x55, 0x00), 1));
        p.setBrush(glow);
        p.drawPolygon(star);
    }
    p.end();
    return KeyedOnWhite(art);
}

QImage DrawWeight(int w, int h) {
    QImage image = art::NewCanvas(w, h);
    QPainter p(&image);
    art::Smooth(p);
    const double sx = w / 29.0, sy = h / 37.0;
    p.scale(sx, sy);
    // A cast-iron weight: a ring on top, a trapezoid body; its foot is the pointer's spot.
    p.setPen(QPen(QColor(0x1b, 0x1e, 0x22), 1.2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2a, 0x2e, 0x34), 3.2));
    p.drawEllipse(QRectF(9.5, 2, 10, 9));
    p.setPen(QPen(QColor(0x8a, 0x92, 0x9c), 1.2));
    p.drawArc(QRectF(9.5, 2, 10, 9), 40 * 16, 100 * 16);
    QPainterPath body;
    body.moveTo(7.5, 10);
    body.lineTo(21.5, 10);
    body.quadTo(23.5, 10, 24, 12);
    body.lineTo(28, 31);
    body.quadTo(28.5, 33.5, 26, 33.5);
    body.lineTo(3, 33.5);
    body.quadTo(0.5, 33.5, 1, 31);
    body.lineTo(5, 12);
    body.quadTo(5.5, 10, 7.5, 10);
    QLinearGradient iron(0, 0, 29, 0);
    iron.setColorAt(0, QColor(0x3b, 0x41, 0x49));
    iron.setColorAt(0.35, QColor(0x7c, 0x85, 0x90));
    iron.setColorAt(1, QColor(0x24, 0x28, 0x2d));
    p.setPen(QPen(QColor(0x14, 0x16, 0x19), 1));
    p.setBrush(iron);
    p.drawPath(body);
    // A raised plate on the front.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(8, 17, 13, 9), 2, 2);
    // A soft shadow under the foot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(2, 33.5, 25, 3));
    return image;
}

QImage DrawMoveCursor() {
    QImage image = art::NewCanvas(32, 32);
    QPainter p(&image);
    art::Smooth(p);
    // Four arrows around the hot spot (16, 16).
    QPainterPath path;
    const QPointF c(16, 16);
    for (int k = 0; k < 4; ++k) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(90 * k);
        const QPolygonF arrow =
            t.map(QPolygonF({QPointF(-2, -1), QPointF(-2, -9), QPointF(-5.5, -9), QPointF(0, -14.5),
                             QPointF(5.5, -9), QPointF(2, -9), QPointF(2, -1)}));
        path.addPolygon(arrow);
        path.closeSubpath();
    }
    path.addRect(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5));
    path.setFillRule(Qt::WindingFill); // overlaps join instead of cancelling
    path = path.simplified();
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);
    return image;
}

QImage DrawPanCursor() {
    QImage image = art::NewCanvas(32, 32);
    QPainter p(&image);
    art::Smooth(p);
    // A closed hand seen from the back: four curled fingers over the palm, the thumb across
    // the front.
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(8, 13, 18, 13), 5, 5);
    for (int k = 0; k < 4; ++k)
        hand.addRoundedRect(QRectF(8 + 4.5 * k, 8.5, 4.5, 9), 2.25, 2.25);
    hand = hand.simplified();
    const QPen outline(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.setPen(QPen(Qt::black, 1.1, Qt::SolidLine, Qt::RoundCap));
    for (int k = 1; k < 4; ++k)
        p.drawLine(QPointF(8 + 4.5 * k, 10), QPointF(8 + 4.5 * k, 15.5));
    p.setPen(outline);
    p.drawRoundedRect(QRectF(5.5, 16.5, 11, 5.5), 2.75, 2.75);
    return image;
}

} // namespace quorl::skin
