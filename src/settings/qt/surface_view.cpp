/*
 * Copies a pixel surface into a QImage, paints that copy and passes mouse events on to optional
 * callbacks. Show fixes the widget to the picture's size and painting starts at 0,0, so widget
 * coordinates are surface coordinates.
 */
#include "settings/qt/surface_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstring>

namespace quorl {

QImage ImageOfSurface(const TMyBitmap& s) {
    if (s.Width() <= 0 || s.Height() <= 0 || s.bits() == nullptr) return {};
    const bool alpha = s.bytesPerPixel() == 4;
    QImage image(s.Width(), s.Height(), alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    // Rows go one by one because a QImage line is padded to four bytes: five 24-bit pixels copy 15
    // bytes into a 16-byte line.
    const size_t rowBytes = static_cast<size_t>(s.Width()) * s.bytesPerPixel();
    for (int32_t y = 0; y < s.Height(); ++y)
        std::memcpy(image.scanLine(y), s.RowPtr(y), rowBytes);
    return image;
}

TSurfaceView::TSurfaceView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is down, and onHover would never fire.
    setMouseTracking(true);
}

void TSurfaceView::Show(const TMyBitmap& surface) {
    image_ = ImageOfSurface(surface);
    setFixedSize(image_.size());
    update();
}

void TSurfaceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void TSurfaceView::mousePressEvent(QMouseEvent* event) {
    if (onPress) onPress(event->position().toPoint().x(), event->position().toPoint().y());
}

void TSurfaceView::mouseDoubleClickEvent(QMouseEvent* event) {
    // With no double-click handler, the second click counts as another press.
    if (onDoubleClick)
        onDoubleClick(event->position().toPoint().x(), event->position().toPoint().y());
    else
        mousePressEvent(event);
}

void TSurfaceView::mouseMoveEvent(QMouseEvent* event) {
    if (onHover && event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier)
        onHover(event->position().toPoint().x(), event->position().toPoint().y());
    QWidget::mouseMoveEvent(event);
}

} // namespace quorl
