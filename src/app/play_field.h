// The play area: shows a bottom-up game surface without copying it.
#pragma once

#include "raster/my_bitmap.h"

#include <QWidget>

namespace quorl {

class PlayField : public QWidget {
    Q_OBJECT
public:
    explicit PlayField(QWidget* parent = nullptr);

    // The surface to show at the top-left corner; it must outlive the widget or be replaced.
    // nullptr shows the background only.
    void SetSurface(const TMyBitmap* surface);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TMyBitmap* surface_ = nullptr;
};

} // namespace quorl
