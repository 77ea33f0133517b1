// Keeps the main window in step with its screen: the play area of the window mode (the table
// minimum and the window's largest size) after start-up, a full-screen switch, a change of the
// work area or a move to another screen, and the rescale of the table after a full-screen
// switch once the window manager has delivered the new size.
#pragma once

#include "shell/layout.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <functional>

class QMainWindow;
class QScreen;
class QWidget;

namespace quorl {

class TScreenFollower : public QObject {
    Q_OBJECT
public:
    // How long a switch waits for its new size before rescaling anyway, and how long the
    // size must stay put once it changed (window managers may resize in steps).
    static constexpr int MAX_WAIT_MS = 1000;
    static constexpr int SETTLE_MS = 60;
    // The frame comes some time after showing; placing looks for it this often, this many times.
    static constexpr int PLACE_POLL_MS = 50;
    static constexpr int PLACE_TRIES = 60;

    // `fullScreen` tells whether the window is in full screen (the shell's flag).
    TScreenFollower(QMainWindow& window, QWidget& field, std::function<bool()> fullScreen);

    // The screen, its work area and the window's frame as they are now (frame and caption as
    // last seen on the framed window; 0 before the window manager has framed it).
    [[nodiscard]] TScreenMetrics Metrics() const;
    [[nodiscard]] TWindowMode Mode() const;
    // Computes the play area of the mode and hands it to onPlayArea.
    void Recompute();
    // A full-screen switch happened with the field at `oldField`: the rescale follows the new
    // size.
    void Switched(QSize oldField);
    [[nodiscard]] bool RescalePending() const { return pending_; }
    // Puts the windowed window with its frame on the work area: at once when the frame is
    // known, otherwise as soon as the window manager has framed it.
    void PlaceOnWorkArea();

    // The play area of the mode changed (table minimum, maximum size, the screen's width).
    std::function<void(const TPlayArea&, const TScreenMetrics&)> onPlayArea;
    // After a switch, with the new size in place: rescale from the old field size.
    std::function<void(int oldW, int oldH)> onRescale;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchScreen(QScreen* screen);
    void ScreenChanged();
    void Settled();
    bool TryPlace();

    QMainWindow& window_;
    QWidget& field_;
    std::function<bool()> fullScreen_;
    QPointer<QScreen> screen_;
    QTimer settle_;
    QSize oldField_;
    bool pending_ = false;
    QTimer placeTimer_;
    int placeTries_ = 0;
    bool handleWatched_ = false;
    mutable int frameX_ = 0, frameY_ = 0, captionH_ = 0;
};

} // namespace quorl
