#include "desktop/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <unistd.h>

namespace quorl {
namespace {

// "open <path>\n" asks for a file, "show\n" only for the window; the game answers "ok\n".
constexpr char OPEN_PREFIX[] = "open ";
constexpr char SHOW_LINE[] = "show";
// A request longer than this is no request of ours.
constexpr qsizetype MAX_REQUEST = 64 * 1024;

} // namespace

TSingleInstance::TSingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), folder_(dataFolder), lock_(QDir(dataFolder).filePath("quorl.lock")) {
    // Never stale by age: only a lock whose process has gone is taken over.
    lock_.setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
}

TSingleInstance::~TSingleInstance() {
    server_.close();
    lock_.unlock();
}

QString TSingleInstance::ServerName(const QString& dataFolder) {
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray key = (canonical.isEmpty() ? QDir::cleanPath(dataFolder) : canonical).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QString("quorl-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash.left(16)));
}

bool TSingleInstance::Claim() {
    QDir().mkpath(folder_);
    // Only a lock another game holds keeps this one out: a data folder that cannot take a lock
    // file at all is no reason to refuse the player a game (it tells of that folder itself).
    if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError) return false;
    // A socket file left by a killed game would make listening fail.
    const QString name = ServerName(folder_);
    QLocalServer::removeServer(name);
    server_.listen(name);
    return true;
}

bool TSingleInstance::HandOver(const QString& path, int timeoutMs) {
    const QByteArray request =
        (path.isEmpty() ? QByteArray(SHOW_LINE) : QByteArray(OPEN_PREFIX) + path.toUtf8()) + "\n";
    const QDeadlineTimer deadline(timeoutMs);
    // The first game may hold the lock a moment before it listens: try until the deadline.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(ServerName(folder_));
        if (!socket.waitForConnected(200)) {
            QThread::msleep(100);
            continue;
        }
        socket.write(request);
        if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
            return false;
        while (!socket.canReadLine() &&
               socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        }
        return socket.readLine().trimmed() == "ok";
    }
    return false;
}

void TSingleInstance::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its line is dropped.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MAX_REQUEST) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(MAX_REQUEST).chopped(1);
            QString path;
            if (line.startsWith(OPEN_PREFIX))
                path = QString::fromUtf8(line.mid(int(sizeof(OPEN_PREFIX)) - 1));
            else if (line != SHOW_LINE) {
                socket->abort();
                return;
            }
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            emit requested(path);
        });
    }
}

} // namespace quorl
