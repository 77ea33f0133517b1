// The start-up splash: the about picture, borderless, kept up for a minimum time by a timer
// (the event loop runs meanwhile, so the main window paints behind it).
#pragma once

#include <QElapsedTimer>
#include <QSplashScreen>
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
    // Shows `picture` at once and starts the clock (nothing shows when it cannot be read).
    explicit StartSplash(const QString& picture);
    // Closes the splash once `minimumMs` have passed since it was shown, then runs `next`.
    void FinishThen(std::function<void()> next, int minimumMs = SPLASH_MIN_MS);
    [[nodiscard]] bool Visible() const { return splash_ && splash_->isVisible(); }

private:
    std::unique_ptr<QSplashScreen> splash_;
    QElapsedTimer clock_;
};

} // namespace quorl
