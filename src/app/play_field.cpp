#include "app/play_field.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace quorl {

PlayField::PlayField(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 240);
}

void PlayField::SetSurface(const TMyBitmap* surface) {
    surface_ = surface;
    update();
}

void PlayField::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x98, 0x98, 0x98));
    if (!surface_ || surface_->Width == 0) return;
    // Wrap the rows as they lie in memory (upside down) and flip while painting: no copy.
    const QImage::Format format =
        surface_->bytesPerPixel == 4 ? QImage::Format_ARGB32 : QImage::Format_BGR888;
    const QImage image(static_cast<const uchar*>(surface_->bits), surface_->Width, surface_->Height,
                       surface_->stride, format);
    painter.setTransform(QTransform(1, 0, 0, -1, 0, surface_->Height));
    painter.drawImage(0, 0, image);
}

} // namespace quorl
