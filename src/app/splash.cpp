#include "app/splash.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

namespace quorl {

StartSplash::StartSplash(const QString& picture) {
    clock_.start();
    const QPixmap pixmap(picture);
    if (pixmap.isNull()) return;
    splash_ = std::make_unique<QSplashScreen>(pixmap, Qt::WindowStaysOnTopHint);
    splash_->show();
    QApplication::processEvents(); // painted before the windows are built
}

void StartSplash::FinishThen(std::function<void()> next, int minimumMs) {
    QTimer::singleShot(SplashRemainingMs(clock_.elapsed(), minimumMs), [this, next] {
        if (splash_) splash_->close();
        splash_.reset();
        if (next) next();
    });
}

} // namespace quorl
