#include "app/splash.h"

#include <QPixmap>
#include <QTimer>

namespace quorl {

StartSplash::StartSplash(const QString& picture) {
    clock_.start();
    splash_ = ShowSplash(QPixmap(picture));
}

void StartSplash::FinishThen(std::function<void()> next, int minimumMs) {
    // Stays above the windows shown meanwhile, also where no window manager keeps it on top.
    if (splash_) splash_->raise();
    QTimer::singleShot(SplashRemainingMs(clock_.elapsed(), minimumMs), [this, next] {
        splash_.reset();
        if (next) next();
    });
}

} // namespace quorl
