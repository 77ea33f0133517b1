#include "app/screen_follower.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace quorl {

TScreenFollower::TScreenFollower(QMainWindow& window, QWidget& field,
                                 std::function<bool()> fullScreen)
    : QObject(&window), window_(window), field_(field), fullScreen_(std::move(fullScreen)) {
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &TScreenFollower::Settled);
    // No event tells when the window manager has framed the window: look for the frame.
    connect(&placeTimer_, &QTimer::timeout, this, [this] {
        if (TryPlace() || ++placeTries_ >= PLACE_TRIES) placeTimer_.stop();
    });
    window.installEventFilter(this);
    field.installEventFilter(this);
    WatchScreen(window.screen());
}

TScreenMetrics TScreenFollower::Metrics() const {
    TScreenMetrics m;
    const QScreen* s = window_.screen();
    if (!s) return m;
    const QRect screen = s->geometry(), work = s->availableGeometry();
    m.screenW = screen.width();
    m.screenH = screen.height();
    m.workX = work.x();
    m.workY = work.y();
    m.workW = work.width();
    m.workH = work.height();
    // Caption and frame belong to the window manager: they are only known once it has framed
    // the window, so the last values seen are kept for full screen.
    if (window_.isVisible() && !fullScreen_()) {
        const QRect outer = window_.frameGeometry(), inner = window_.geometry();
        if (outer != inner) {
            frameX_ = std::max(0, inner.left() - outer.left());
            frameY_ = std::max(0, outer.bottom() - inner.bottom());
            captionH_ = std::max(0, inner.top() - outer.top() - frameY_);
        }
    }
    m.frameX = frameX_;
    m.frameY = frameY_;
    m.captionH = captionH_;
    return m;
}

TWindowMode TScreenFollower::Mode() const {
    if (fullScreen_()) return TWindowMode::FullScreen;
    return window_.isMaximized() ? TWindowMode::Maximised : TWindowMode::Windowed;
}

void TScreenFollower::Recompute() {
    const TScreenMetrics m = Metrics();
    // In full screen the window is the screen (its own size may still be on the way).
    const TPlayArea area = ComputePlayArea(m, Mode(), m.screenW, m.screenH);
    if (onPlayArea) onPlayArea(area, m);
}

void TScreenFollower::Switched(QSize oldField) {
    // Switched back before the first size arrived: the table still has the older layout.
    if (!pending_) oldField_ = oldField;
    pending_ = true;
    settle_.start(MAX_WAIT_MS);
}

void TScreenFollower::PlaceOnWorkArea() {
    placeTries_ = 0;
    if (!TryPlace()) placeTimer_.start(PLACE_POLL_MS);
}

bool TScreenFollower::TryPlace() {
    if (fullScreen_() || !window_.isVisible() || window_.frameGeometry() == window_.geometry())
        return false;
    const TClientRect r = WindowedClientRect(Metrics());
    window_.setGeometry(r.x, r.y, r.width, r.height);
    return true;
}

bool TScreenFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) {
        if (!handleWatched_ && window_.windowHandle()) {
            handleWatched_ = true;
            connect(window_.windowHandle(), &QWindow::screenChanged, this, [this](QScreen* s) {
                WatchScreen(s);
                ScreenChanged();
            });
        }
        Recompute();
    } else if (watched == &field_ && event->type() == QEvent::Resize && pending_ &&
               field_.size() != oldField_) {
        settle_.start(SETTLE_MS);
    }
    return false;
}

void TScreenFollower::WatchScreen(QScreen* screen) {
    if (screen_) disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (!screen) return;
    connect(screen, &QScreen::availableGeometryChanged, this, &TScreenFollower::ScreenChanged);
    connect(screen, &QScreen::geometryChanged, this, &TScreenFollower::ScreenChanged);
}

void TScreenFollower::ScreenChanged() {
    // A full-screen window keeps covering its screen, whatever the screen became.
    if (fullScreen_() && screen_ && window_.geometry() != screen_->geometry())
        window_.setGeometry(screen_->geometry());
    Recompute();
}

void TScreenFollower::Settled() {
    if (!pending_) return;
    pending_ = false;
    Recompute();
    if (onRescale) onRescale(oldField_.width(), oldField_.height());
}

} // namespace quorl
