// One game per home: the first start holds a lock in the data folder and listens on a local
// socket named after that folder; a later start hands its file (or only a wish to see the
// game) to the first and ends. A lock left by a killed game is taken over.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace quorl {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is now the game of this home: the lock is ours and the socket
    // listens (or the folder cannot hold a lock at all). False when another live game holds it.
    bool Claim();
    // Hands `path` (empty: just come to the front) to the game that holds the lock; true when
    // it confirmed within `timeoutMs`.
    bool HandOver(const QString& path, int timeoutMs = 5000);
    // The socket's name: the same for every start on one data folder, another for another.
    static QString ServerName(const QString& dataFolder);

signals:
    // Another start asked for the game; `path` is the absolute file to open, or empty.
    void requested(const QString& path);

private:
    void Accept();

    QString folder_;
    QLockFile lock_;
    QLocalServer server_;
};

} // namespace quorl
