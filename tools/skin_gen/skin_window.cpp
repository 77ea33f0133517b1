// The window skin: frames, close button, scroll bars, grip, and the magnifying glass.
#include "../art_common/art_canvas.h"
#include "skin_parts.h"
#include "skin_style.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace quorl::skin {
namespace {

using art::Mix;

// A 100 x 100 window frame at (s, 1): caption band rows 1..22, 4-pixel borders, the client
// hole transparent. The block map cuts caps and stretchable middles out of it, so everything
// between the rounded corners is uniform along the stretched direction.
void DrawFrame(QPainter& p, int s, const TFrameColors& c) {
    const QRectF outer(s, 1, 100, 100);
    const QPainterPath shape = RoundedPath(outer, 6, 4);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c.border);
    p.drawPath(shape);
    p.setClipPath(shape);
    p.fillRect(QRectF(s, 1, 100, 22), VGradient(1, 23, c.captionTop, c.captionBottom));
    // A soft sheen on the upper half of the caption and a highlight just inside the outline.
    p.fillRect(QRectF(s, 2, 100, 9), QColor(255, 255, 255, 22));
    FillPixels(p, s + 1, 2, 98, 1, QColor(255, 255, 255, 80));
    p.setClipping(false);
    // Outline.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.outline, 1));
    p.drawPath(RoundedPath(outer.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 3.5));
    // The client hole and a thin shadow line around it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    FillPixels(p, s + 4, 23, 92, 74, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor inner(c.outline.red(), c.outline.green(), c.outline.blue(), 150);
    FillPixels(p, s + 3, 22, 94, 1, inner);
    FillPixels(p, s + 3, 97, 94, 1, inner);
    FillPixels(p, s + 3, 23, 1, 74, inner);
    FillPixels(p, s + 96, 23, 1, 74, inner);
    p.restore();
}

// One 20 x 20 close button at (x, y): a cross, on a red plate when hot or pressed.
void DrawCloseButton(QPainter& p, int x, int y, bool active, TLook look) {
    p.save();
    const QRectF plate(x + 2, y + 3, 15, 15);
    QColor cross = active ? QColor(255, 255, 255) : QColor(236, 238, 241, 220);
    if (look != TLook::Normal) {
        // Hot on an inactive window is a quieter red than on the active one.
        const QColor fill = look == TLook::Pressed ? kCloseRedDark
                            : active               ? kCloseRed
                                                   : Mix(kCloseRed, QColor(0x80, 0x80, 0x80), 0.3);
        p.setPen(QPen(fill.darker(130), 1));
        p.setBrush(VGradient(plate.top(), plate.bottom(), fill.lighter(112), fill));
        p.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
        cross = Qt::white;
    }
    const QPointF c = plate.center();
    const double r = 3.6;
    if (look == TLook::Normal) { // a faint shadow keeps the cross readable on any caption
        p.setPen(QPen(QColor(0, 0, 0, 70), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-r, -r + 1), c + QPointF(r, r + 1));
        p.drawLine(c + QPointF(-r, r + 1), c + QPointF(r, -r + 1));
    }
    p.setPen(QPen(cross, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    p.restore();
}

// The 17 x 17 background of a scroll-bar part: the track colour with its edge line on the side
// that faces the window's content.
void DrawTrackSquare(QPainter& p, int x, int y, bool vertical) {
    FillPixels(p, x, y, 17, 17, kTrack);
    if (vertical)
        FillPixels(p, x, y, 1, 17, kTrackEdge);
    else
        FillPixels(p, x, y, 17, 1, kTrackEdge);
}

struct TPlateColors {
    QColor top, bottom, border, ink;
};
TPlateColors PlateColors(TLook look) {
    switch (look) {
    case TLook::Hot:
        return {QColor(0xf2, 0xf7, 0xfe), QColor(0xd6, 0xe6, 0xfa), kAccent, kAccentDark};
    case TLook::Pressed:
        return {QColor(0xb8, 0xd2, 0xf2), QColor(0xa3, 0xc3, 0xec), kAccentDark,
                QColor(0x1c, 0x48, 0x82)};
    default:
        return {QColor(0xf6, 0xf7, 0xf8), QColor(0xe1, 0xe4, 0xe8), QColor(0xa0, 0xa6, 0xae), kInk};
    }
}

// dir: 0 left, 1 right, 2 up, 3 down.
void DrawArrowButton(QPainter& p, int x, int y, int dir, TLook look) {
    const bool vertical = dir >= 2;
    DrawTrackSquare(p, x, y, vertical);
    const TPlateColors c = PlateColors(look);
    const QRectF plate = vertical ? QRectF(x + 2, y + 1, 14, 15) : QRectF(x + 1, y + 2, 15, 14);
    p.setPen(QPen(c.border, 1));
    p.setBrush(VGradient(plate.top(), plate.bottom(), c.top, c.bottom));
    p.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QPointF m = plate.center();
    const double a = 3.2, b = 2.0; // half-width and half-depth of the arrow head
    QPolygonF tri;
    switch (dir) {
    case 0:
        tri << m + QPointF(-b, 0) << m + QPointF(b, -a) << m + QPointF(b, a);
        break;
    case 1:
        tri << m + QPointF(b, 0) << m + QPointF(-b, -a) << m + QPointF(-b, a);
        break;
    case 2:
        tri << m + QPointF(0, -b) << m + QPointF(-a, b) << m + QPointF(a, b);
        break;
    default:
        tri << m + QPointF(0, b) << m + QPointF(-a, -b) << m + QPointF(a, -b);
        break;
    }
    p.setPen(QPen(c.ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.ink);
    p.drawPolygon(tri);
}

// A thumb: a pill whose 6-pixel ends are caps and whose middle 5 pixels are uniform along the bar,
// so it can be drawn in three slices (6, stretched middle, 6) to any length.
void DrawThumb(QPainter& p, int x, int y, bool vertical, TLook look) {
    DrawTrackSquare(p, x, y, vertical);
    QColor top, bottom, border;
    switch (look) {
    case TLook::Hot:
        top = QColor(0x93, 0xba, 0xec), bottom = QColor(0x6c, 0x9c, 0xdb),
        border = QColor(0x3f, 0x78, 0xc2);
        break;
    case TLook::Pressed:
        top = QColor(0x62, 0x93, 0xd5), bottom = QColor(0x48, 0x7d, 0xc2),
        border = QColor(0x2a, 0x5b, 0x9c);
        break;
    default:
        top = QColor(0xc8, 0xcd, 0xd3), bottom = QColor(0xa9, 0xb0, 0xb9),
        border = QColor(0x88, 0x90, 0x9a);
        break;
    }
    const QRectF bar = vertical ? QRectF(x + 3, y + 0.5, 12, 16) : QRectF(x + 0.5, y + 3, 16, 12);
    p.setPen(QPen(border, 1));
    p.setBrush(vertical ? HGradient(bar.left(), bar.right(), top, bottom)
                        : VGradient(bar.top(), bar.bottom(), top, bottom));
    p.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // A highlight line along the bar's lit side.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    if (vertical)
        p.drawLine(QPointF(x + 4.5, y + 5), QPointF(x + 4.5, y + 12));
    else
        p.drawLine(QPointF(x + 5, y + 4.5), QPointF(x + 12, y + 4.5));
}

void DrawGrip(QPainter& p, int x, int y) {
    FillPixels(p, x, y, 17, 17, kTrack);
    FillPixels(p, x, y, 17, 1, kTrackEdge);
    FillPixels(p, x, y, 1, 17, kTrackEdge);
    // Six raised dots in the lower-right triangle, the usual sign of a resize grip.
    const int dots[6][2] = {{12, 12}, {8, 12}, {12, 8}, {4, 12}, {8, 8}, {12, 4}};
    for (const auto& d : dots) {
        FillPixels(p, x + d[0] + 1, y + d[1] + 1, 2, 2, QColor(255, 255, 255, 200));
        FillPixels(p, x + d[0], y + d[1], 2, 2, QColor(0x84, 0x8b, 0x94));
    }
}

} // namespace

void DrawWindowParts(QPainter& p) {
    art::Smooth(p);
    DrawFrame(p, 1, kInactiveFrame);
    DrawFrame(p, 103, kActiveFrame);

    // Close button: inactive normal, inactive hot, active normal, active hot, pressed; each look
    // is drawn over its caption colours so that it can be checked against the caption it sits on.
    const TLook looks[5] = {TLook::Normal, TLook::Hot, TLook::Normal, TLook::Hot, TLook::Pressed};
    const bool active[5] = {false, false, true, true, true};
    for (int i = 0; i < 5; ++i)
        DrawCloseButton(p, 2 + 23 * i, 110, active[i], looks[i]);

    // Scroll buttons and thumbs: normal, hot, pressed at a pitch of 20.
    const TLook trio[3] = {TLook::Normal, TLook::Hot, TLook::Pressed};
    for (int k = 0; k < 3; ++k) {
        const int x = 211 + 20 * k;
        DrawArrowButton(p, x, 1, 0, trio[k]);
        DrawArrowButton(p, x, 21, 1, trio[k]);
        DrawThumb(p, x, 41, false, trio[k]);
        DrawArrowButton(p, x, 61, 2, trio[k]);
        DrawArrowButton(p, x, 81, 3, trio[k]);
        DrawThumb(p, x, 101, true, trio[k]);
    }
    DrawGrip(p, 276, 1);
    // Tracks: the vertical one 17 x 3 (stretched downwards), the horizontal one 3 x 17.
    FillPixels(p, 276, 21, 17, 3, kTrack);
    FillPixels(p, 276, 21, 1, 3, kTrackEdge);
    FillPixels(p, 296, 1, 3, 17, kTrack);
    FillPixels(p, 296, 1, 3, 1, kTrackEdge);
}

// ---- The magnifying glass --------------------------------------------------------------------

namespace {

constexpr int kCorner = 93;
constexpr double kLens = 120; // lens radius of the smallest (240 x 240) glass

// The top-left corner bracket in its own 93 x 93 square: a band along both outer edges that ends
// in rounded tips, and the corner filled up to the smallest lens's circle.
QPainterPath BracketShape(double round) {
    const double band = 11;
    QPainterPath outerRound;
    outerRound.addRoundedRect(QRectF(0, 0, 2 * kCorner + 40, 2 * kCorner + 40), round, round);
    QPainterPath bands;
    bands.addRoundedRect(QRectF(0, 0, kCorner - 6, band), band / 2, band / 2);
    bands.addRoundedRect(QRectF(0, 0, band, kCorner - 6), band / 2, band / 2);
    bands.setFillRule(Qt::WindingFill);
    QPainterPath square;
    square.addRect(QRectF(0, 0, 70, 70));
    QPainterPath lens;
    lens.addEllipse(QPointF(kLens, kLens), kLens - 1, kLens - 1);
    const QPainterPath corner = square.subtracted(lens);
    return bands.united(corner).intersected(outerRound).simplified();
}

void DrawBracket(QPainter& p, const QTransform& place, bool grip) {
    p.save();
    p.setTransform(place);
    // The grip corner stays square so the whole grip zone looks solid.
    const QPainterPath shape = BracketShape(grip ? 6 : 26);
    // Brushed dark metal lit from the top left.
    QLinearGradient metal(0, 0, kCorner, kCorner);
    metal.setColorAt(0, QColor(0x6b, 0x73, 0x7e));
    metal.setColorAt(0.45, QColor(0x43, 0x49, 0x52));
    metal.setColorAt(1, QColor(0x2a, 0x2e, 0x34));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(shape);
    p.setClipPath(shape);
    // Edge light along the outer rim, a darker line along the lens.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    p.drawRoundedRect(QRectF(1, 1, 2 * kCorner, 2 * kCorner), 25, 25);
    p.setPen(QPen(QColor(0, 0, 0, 120), 2));
    p.drawEllipse(QPointF(kLens, kLens), kLens, kLens);
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xad, 150), 1));
    p.drawEllipse(QPointF(kLens, kLens), kLens + 2.5, kLens + 2.5);
    p.setClipping(false);
    p.setPen(QPen(QColor(0x16, 0x19, 0x1d), 1));
    p.drawPath(shape);
    if (grip) {
        // Ridges across the lower-right diagonal of the grip zone (in this mirrored square the
        // zone's outer corner is at the top left).
        for (int i = 0; i < 3; ++i) {
            const double d = 8 + 5 * i;
            p.setPen(QPen(QColor(255, 255, 255, 90), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(d + 1, 4.5), QPointF(4.5, d + 1));
            p.setPen(QPen(QColor(0, 0, 0, 160), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(d, 3.5), QPointF(3.5, d));
        }
    }
    p.restore();
}

// A round glass button: d x d at (x, y); sign 0 a cross, 1 a plus, 2 a minus.
void DrawRoundButton(QPainter& p, double x, double y, double d, int sign, TLook look) {
    p.save();
    const QRectF r(x + 0.5, y + 0.5, d - 1, d - 1);
    QColor top, bottom;
    if (sign == 0) {
        top = look == TLook::Pressed ? kCloseRedDark
                                     : kCloseRed.lighter(look == TLook::Hot ? 118 : 100);
        bottom = look == TLook::Pressed ? kCloseRedDark.darker(115) : kCloseRed.darker(115);
    } else {
        top = look == TLook::Hot       ? QColor(0xa9, 0xca, 0xf3)
              : look == TLook::Pressed ? kAccentDark
                                       : QColor(0xe9, 0xec, 0xf0);
        bottom = look == TLook::Hot       ? kAccent
                 : look == TLook::Pressed ? QColor(0x1f, 0x4e, 0x8c)
                                          : QColor(0xa8, 0xb0, 0xba);
    }
    p.setPen(QPen(QColor(0x15, 0x18, 0x1c), 1));
    p.setBrush(VGradient(r.top(), r.bottom(), top, bottom));
    p.drawEllipse(r);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(r.adjusted(1.5, 1.5, -1.5, -1.5), 30 * 16, 120 * 16);
    const QPointF c = r.center();
    const double k = d * (sign == 0 ? 0.2 : 0.24);
    const QColor ink = sign == 0 || look == TLook::Pressed ? Qt::white : kInk;
    p.setPen(QPen(ink, sign == 0 ? 1.6 : 2.4, Qt::SolidLine, Qt::RoundCap));
    if (sign == 0) {
        p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
        p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    } else {
        p.drawLine(c + QPointF(-k, 0), c + QPointF(k, 0));
        if (sign == 1) p.drawLine(c + QPointF(0, -k), c + QPointF(0, k));
    }
    p.restore();
}

} // namespace

QImage DrawGlass() {
    QImage image = art::NewCanvas(kGlassW, kGlassH);
    QPainter p(&image);
    art::Smooth(p);
    const double e = kCorner; // mirror axis offset: a square of side 93 flipped onto itself
    DrawBracket(p, QTransform(), false);                            // top left
    DrawBracket(p, QTransform(-1, 0, 0, 1, 96 + e, 0), false);      // top right
    DrawBracket(p, QTransform(1, 0, 0, -1, 0, 96 + e), false);      // bottom left
    DrawBracket(p, QTransform(-1, 0, 0, -1, 96 + e, 96 + e), true); // bottom right
    const TLook trio[3] = {TLook::Normal, TLook::Hot, TLook::Pressed};
    for (int k = 0; k < 3; ++k) {
        DrawRoundButton(p, 196 + 17 * k, 2, 14, 0, trio[k]);
        DrawRoundButton(p, 196 + 30 * k, 25, 27, 1, trio[k]);
        DrawRoundButton(p, 196 + 30 * k, 55, 27, 2, trio[k]);
    }
    return image;
}

} // namespace quorl::skin
