// A widget that shows one of our pixel surfaces at its own size and reports mouse presses,
// double clicks and moves in surface coordinates.
#pragma once

#include "raster/my_bitmap.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace quorl {

// An upright copy of a 24-bit or 32-bit bottom-up surface.
QImage ImageOfSurface(const TMyBitmap& surface);

class TSurfaceView : public QWidget {
    Q_OBJECT
public:
    explicit TSurfaceView(QWidget* parent = nullptr);

    // Takes a copy of the surface's picture and resizes to it.
    void Show(const TMyBitmap& surface);
    [[nodiscard]] const QImage& Image() const { return image_; }

    std::function<void(int x, int y)> onPress;
    std::function<void(int x, int y)> onDoubleClick;
    // Moves with no button and no modifier held.
    std::function<void(int x, int y)> onHover;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

} // namespace quorl
