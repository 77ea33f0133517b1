// Tells the playing time what only the window knows: minimised or not, covered by a modal
// window or not, and the player's key presses and clicks anywhere in the game.
#pragma once

#include "stats/game_records.h"

#include <QObject>

class QWidget;

namespace quorl {

class TPlayTimeFeed : public QObject {
    Q_OBJECT
public:
    TPlayTimeFeed(QWidget& window, TGameRecords& records);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    TGameRecords& records_;
};

} // namespace quorl
