#include "app/play_time_feed.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace quorl {

TPlayTimeFeed::TPlayTimeFeed(QWidget& window, TGameRecords& records)
    : window_(window), records_(records) {
    qApp->installEventFilter(this);
}

bool TPlayTimeFeed::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (watched == &window_) records_.SetMinimised(window_.isMinimized());
        break;
    // Sent to the window when a modal window comes up over it and when the last one goes.
    case QEvent::WindowBlocked:
        if (watched == &window_) records_.SetModal(true);
        break;
    case QEvent::WindowUnblocked:
        if (watched == &window_) records_.SetModal(false);
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        records_.Activity();
        break;
    default:
        break;
    }
    return false;
}

} // namespace quorl
