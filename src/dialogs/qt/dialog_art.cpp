/*
 * Draws a plain picture for each place in TDialogArt with QPainter, so that the windows need no
 * files to look complete. LoadDialogArt starts from that full set and then replaces, one by one,
 * the pictures whose files can be loaded. The small pictures begin on a transparent ground and are
 * painted from back to front, so the order of the drawing calls decides what stays visible.
 */
#include "dialogs/qt/dialog_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quorl {
namespace {

// A new pixmap's contents are undefined until it is filled; the transparent fill also lets the
// window show through around the drawn shapes.
QPixmap Blank(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

const QColor kInk(40, 40, 40);
const QColor kMark(214, 64, 40);

// Any kind other than 0 and 1 gives the menu picture.
QPixmap ButtonPicture(int kind) { // 0 open, 1 download, 2 menu
    QPixmap pm = Blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    if (kind == 0) { // a folder
        p.setBrush(QColor(240, 200, 90));
        QPainterPath f;
        f.moveTo(3, 9);
        f.lineTo(12, 9);
        f.lineTo(14, 12);
        f.lineTo(29, 12);
        f.lineTo(29, 27);
        f.lineTo(3, 27);
        f.closeSubpath();
        p.drawPath(f);
    } else if (kind == 1) { // an arrow into a tray
        p.setBrush(QColor(90, 160, 230));
        const QPointF arrow[] = {{12, 3}, {20, 3}, {20, 13}, {26, 13}, {16, 23}, {6, 13}, {12, 13}};
        p.drawPolygon(arrow, 7);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{3, 21}, {3, 28}, {29, 28}, {29, 21}}));
    } else { // three lines
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        for (int y : {9, 16, 23})
            p.drawLine(6, y, 26, y);
    }
    return pm;
}

// Only side 1 is green; any other number gets the blue-grey ground, with the number itself written
// on it.
QPixmap SidePicture(int side) {
    QPixmap pm = Blank(40, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(side == 1 ? QColor(120, 170, 120) : QColor(150, 150, 190));
    p.drawRoundedRect(QRectF(2, 2, 36, 28), 3, 3);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(2, 2, 36, 28), Qt::AlignCenter, QString::number(side));
    return pm;
}

QPixmap TickPicture() {
    QPixmap pm = Blank(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 140, 50), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
    return pm;
}

} // namespace

// The marked button is painted without an outline over the body; the dividing lines come after it
// so that they stay visible across its edges, and the wheel goes on top of them.
QPixmap PlainMousePicture(TMouseMark mark) {
    QPixmap pm = Blank(26, 36);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(2, 2, 22, 32);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(245, 245, 245));
    p.drawRoundedRect(body, 10, 11);
    p.setBrush(kMark);
    p.setPen(Qt::NoPen);
    if (mark == TMouseMark::Left) {
        QPainterPath b;
        b.moveTo(13, 3);
        b.lineTo(13, 14);
        b.lineTo(3, 14);
        // Qt counts angles anticlockwise from three o'clock. The arc starts at 180 degrees, the
        // point (3, 14) where the last line ended, and sweeps clockwise to the top at (13, 3),
        // where the path began. The right button mirrors this from 0 degrees with a positive
        // sweep.
        b.arcTo(QRectF(3, 3, 20, 22), 180, -90);
        p.drawPath(b);
    } else if (mark == TMouseMark::Right) {
        QPainterPath b;
        b.moveTo(13, 3);
        b.lineTo(13, 14);
        b.lineTo(23, 14);
        b.arcTo(QRectF(3, 3, 20, 22), 0, 90);
        p.drawPath(b);
    }
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(2.5, 14), QPointF(23.5, 14));
    p.drawLine(QPointF(13, 2.5), QPointF(13, 14));
    // The wheel is drawn for every mark; only its colour tells whether it is the marked part.
    p.setBrush(mark == TMouseMark::Wheel ? kMark : QColor(180, 180, 180));
    p.drawRoundedRect(QRectF(10.5, 5, 5, 8), 2, 2);
    return pm;
}

QPixmap PlainKeyPicture(const QString& text) {
    QFont f;
    f.setBold(true);
    f.setPixelSize(12);
    // The key grows with its text but never gets narrower than 30: a text 10 pixels wide gives 30,
    // one of 30 pixels gives 44. The font measured here must be the one set on the painter below,
    // or the text may not fit.
    const int w = std::max(30, QFontMetrics(f).horizontalAdvance(text) + 14);
    QPixmap pm = Blank(w, 28);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.2));
    QLinearGradient g(0, 0, 0, 28);
    g.setColorAt(0, QColor(252, 252, 252));
    g.setColorAt(1, QColor(205, 205, 205));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, 25), 4, 4);
    p.setFont(f);
    p.drawText(QRect(0, 0, w, 26), Qt::AlignCenter, text);
    return pm;
}

// The size chosen here becomes the size of the about window when no other picture is given. No
// transparent ground is needed, since the sky covers every pixel.
QPixmap PlainAboutPicture() {
    QPixmap pm(420, 260);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, QColor(120, 175, 230));
    sky.setColorAt(1, QColor(235, 225, 190));
    p.fillRect(pm.rect(), sky);
    // A few loose pieces drawn as tabbed squares: the game's own subject.
    const QColor colours[] = {QColor(230, 120, 60), QColor(90, 170, 90), QColor(240, 200, 80),
                              QColor(80, 130, 200)};
    for (int i = 0; i < 4; ++i) {
        p.save();
        // Two columns and two rows, the right column 10 lower: the centres are (300, 60), (356,
        // 70), (300, 116) and (356, 126), turned by -12, -1, 10 and 21 degrees. Without save() and
        // restore() each shift and turn would add to the one before.
        p.translate(300 + (i % 2) * 56, 60 + (i / 2) * 56 + (i % 2) * 10);
        p.rotate(i * 11 - 12);
        QPainterPath piece;
        piece.setFillRule(Qt::WindingFill); // the tabs join the square
        piece.addRect(-22, -22, 44, 44);
        piece.addEllipse(QPointF(22, 0), 8, 8);
        piece.addEllipse(QPointF(0, -22), 8, 8);
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(colours[i]);
        // simplified() merges the square and its tabs into one outline; otherwise the pen would
        // also draw the edges inside the piece.
        p.drawPath(piece.simplified());
        p.restore();
    }
    QFont title;
    title.setBold(true);
    title.setPixelSize(30);
    p.setFont(title);
    // The pale copy goes first, two pixels right and below, so that the dark title drawn after it
    // seems to cast it.
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(22, 24, 260, 40), Qt::AlignLeft, "Quorl Jigsaw");
    p.drawText(QRect(22, 60, 260, 40), Qt::AlignLeft, "Zubrina");
    p.setPen(QColor(30, 60, 110));
    p.drawText(QRect(20, 22, 260, 40), Qt::AlignLeft, "Quorl Jigsaw");
    p.drawText(QRect(20, 58, 260, 40), Qt::AlignLeft, "Zubrina");
    return pm;
}

TDialogArt PlainDialogArt() {
    TDialogArt a;
    a.about = PlainAboutPicture();
    a.mouseLeft = PlainMousePicture(TMouseMark::Left);
    a.mouseRight = PlainMousePicture(TMouseMark::Right);
    a.wheel = PlainMousePicture(TMouseMark::Wheel);
    a.keyF1 = PlainKeyPicture("F1");
    a.open = ButtonPicture(0);
    a.download = ButtonPicture(1);
    a.menu = ButtonPicture(2);
    a.side1 = SidePicture(1);
    a.side2 = SidePicture(2);
    a.tick = TickPicture();
    return a;
}

// The folder name is joined without a separator, so programDir must end in a slash: "/games/q/"
// gives "/games/q/pictures/". An empty one gives a path relative to the working directory.
TDialogArt LoadDialogArt(const std::string& programDir) {
    TDialogArt a = PlainDialogArt();
    const QString folder = QString::fromStdString(programDir) + "pictures/";
    // The pointers lead into the local set, so a file that loads replaces its drawing in place; a
    // new picture needs a line here and a plain drawing in PlainDialogArt.
    const std::pair<const char*, QPixmap*> files[] = {{"about.png", &a.about},
                                                      {"mouse_left.png", &a.mouseLeft},
                                                      {"mouse_right.png", &a.mouseRight},
                                                      {"mouse_wheel.png", &a.wheel},
                                                      {"key_f1.png", &a.keyF1},
                                                      {"side1.png", &a.side1},
                                                      {"side2.png", &a.side2},
                                                      {"tick.png", &a.tick},
                                                      {"tool_open.png", &a.open},
                                                      {"tool_download.png", &a.download},
                                                      {"tool_menu.png", &a.menu}};
    for (const auto& [name, pixmap] : files) {
        QPixmap drawn;
        // Loading into a separate pixmap keeps the plain drawing untouched when the file is
        // missing or unreadable.
        if (drawn.load(folder + name)) *pixmap = drawn;
    }
    return a;
}

} // namespace quorl
