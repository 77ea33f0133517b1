// The start-up splash: the about window without its border, kept up for a minimum time by a
// timer (the event loop runs meanwhile, so the main window paints behind it).
#pragma once

#include "dialogs/qt/about.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>

namespace quorl {

inline constexpr int SPLASH_MIN_MS = 2000;

// How much longer the splash must stay after `elapsedMs` of start-up.
constexpr int SplashRemainingMs(qint64 elapsedMs, int minimumMs) {
    return elapsedMs >= minimumMs ? 0 : static_cast<int>(minimumMs - elapsedMs);
}

class StartSplash {
public:
    // Starts the clock and shows the about window with `picture` (its plain drawing when the
    // file cannot be read), painted at once.
    explicit StartSplash(const QString& picture);
    // Closes the splash once `minimumMs` have passed since it was shown, then runs `next`.
    void FinishThen(std::function<void()> next, int minimumMs = SPLASH_MIN_MS);
    [[nodiscard]] bool Visible() const { return splash_ && splash_->isVisible(); }
    [[nodiscard]] TF_AboutQuorlZub* Window() const { return splash_.get(); }

private:
    QElapsedTimer clock_;
    std::unique_ptr<TF_AboutQuorlZub> splash_;
};

} // namespace quorl
