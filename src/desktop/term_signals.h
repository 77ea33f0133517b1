// SIGTERM (logout, shutdown), SIGINT and SIGHUP reach the game as a Qt signal: the handler
// only writes a byte into a socket pair, and the event loop reads it (the self-pipe way, the
// one safe way to act on a Unix signal in a Qt program).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorl {

class TTermSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; the previous ones come back when it is destroyed.
    explicit TTermSignals(QObject* parent = nullptr);
    ~TTermSignals() override;

signals:
    // The process was asked to end; `number` is the signal's.
    void terminationRequested(int number);

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quorl
