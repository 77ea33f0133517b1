/*
 * Shared drawing helpers for the skin: a rounded outline and two gradients returned as values, and
 * a hard-edged fill painted directly.
 */
#include "skin_style.h"

namespace quorl::skin {

// Runs clockwise from the top left; Qt counts angles counterclockwise, hence the -90 sweeps. With
// r 20 wide at (0, 0) and rt 3, the top edge stops at x 17 and the arc ends at (20, 3). A zero
// radius skips its arcs and leaves square corners.
QPainterPath RoundedPath(const QRectF& r, double rt, double rb) {
    QPainterPath path;
    path.moveTo(r.left() + rt, r.top());
    path.lineTo(r.right() - rt, r.top());
    if (rt > 0) path.arcTo(r.right() - 2 * rt, r.top(), 2 * rt, 2 * rt, 90, -90);
    path.lineTo(r.right(), r.bottom() - rb);
    if (rb > 0) path.arcTo(r.right() - 2 * rb, r.bottom() - 2 * rb, 2 * rb, 2 * rb, 0, -90);
    path.lineTo(r.left() + rb, r.bottom());
    if (rb > 0) path.arcTo(r.left(), r.bottom() - 2 * rb, 2 * rb, 2 * rb, 270, -90);
    path.lineTo(r.left(), r.top() + rt);
    if (rt > 0) path.arcTo(r.left(), r.top(), 2 * rt, 2 * rt, 180, -90);
    path.closeSubpath();
    return path;
}

QLinearGradient VGradient(double y0, double y1, QColor top, QColor bottom) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QLinearGradient HGradient(double x0, double x1, QColor left, QColor right) {
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

void FillPixels(QPainter& p, int x, int y, int w, int h, QColor c) {
    const bool aa = p.testRenderHint(QPainter::Antialiasing);
    // Keeps edges hard even under a transform; the caller's hint is put back afterwards.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(x, y, w, h), c);
    p.setRenderHint(QPainter::Antialiasing, aa);
}

} // namespace quorl::skin
