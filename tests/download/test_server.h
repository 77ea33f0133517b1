// A scripted HTTP and HTTPS server for the download tests: in-process, on 127.0.0.1 and a free
// port, answering each path as its route says (including the misbehaving answers a download
// must survive). It serves one request per connection and stops by itself after `lifetimeMs`.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <string>

namespace quorl::test {

struct TRoute {
    enum class Kind {
        Normal,      // status, Content-Length, body
        Stall,       // headers, then silence
        CutMidBody,  // headers announcing the whole body, half of it, then the connection closes
        NoLength,    // no Content-Length: the body ends when the connection closes
        HugeLength,  // announces 10 GiB, sends a little
        EchoHeaders, // 200 with the request's header lines as the body
        Trickle,     // headers, then one byte of the body every two seconds
    };
    TRoute(Kind k = Kind::Normal, int s = 200, QByteArray b = {}, QByteArray h = {})
        : kind(k), status(s), body(std::move(b)), extraHeaders(std::move(h)) {}
    Kind kind;
    int status;
    QByteArray body;
    QByteArray extraHeaders; // "Name: value\r\n" lines
};

inline QByteArray TestDataFile(const char* name) {
    QFile f(QStringLiteral(QUORL_TEST_DATA_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline QSslCertificate TestCertificate(const char* name = "test-server") {
    return QSslCertificate(TestDataFile((std::string(name) + ".pem").c_str()));
}

class TTestServer : public QObject {
public:
    // `certificate`: the base name of a .pem and .key pair in the test data ("expired-server" is
    // one that ran out in 2020).
    explicit TTestServer(bool secure, int lifetimeMs = 60000,
                         const char* certificate = "test-server")
        : secure_(secure) {
        if (secure) {
            auto* ssl = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(TestCertificate(certificate));
            config.setPrivateKey(
                QSslKey(TestDataFile((std::string(certificate) + ".key").c_str()), QSsl::Rsa));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->setSslConfiguration(config);
            server_ = ssl;
        } else {
            server_ = new QTcpServer(this);
        }
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, &TTestServer::Accept);
        server_->listen(QHostAddress::LocalHost, 0);
        QTimer::singleShot(lifetimeMs, this, [this] { server_->close(); });
    }

    // The path must equal the one in the request line, leading slash included. A second route for
    // the same path replaces the first.
    void Route(const QByteArray& path, TRoute route) { routes_[path] = std::move(route); }
    QString Base(const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("%1://%2:%3/")
            .arg(secure_ ? "https" : "http", host)
            .arg(server_->serverPort());
    }
    QString Authority() const { return QStringLiteral("127.0.0.1:%1").arg(server_->serverPort()); }
    QList<QByteArray> requests; // paths in the order asked

private:
    void Accept() {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            // Each connection has its own buffer. The lambda holds it, so it goes away together
            // with the connection.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // A request may arrive in pieces, and nothing is answered before the blank line
                // that ends its headers. The property keeps later bytes on the same connection
                // from causing a second answer.
                if (!buffer->contains("\r\n\r\n") || socket->property("answered").toBool()) return;
                socket->setProperty("answered", true);
                Answer(socket, *buffer);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static QByteArray Reason(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 404:
            return "Not Found";
        default:
            return "Error";
        }
    }

    void Answer(QTcpSocket* socket, const QByteArray& request) {
        const QByteArray line = request.left(request.indexOf("\r\n"));
        const QByteArray path = line.split(' ').value(1);
        requests.push_back(path);
        const auto it = routes_.constFind(path);
        TRoute route = it != routes_.cend() ? *it : TRoute{TRoute::Kind::Normal, 404, "missing"};
        QByteArray body = route.body;
        if (route.kind == TRoute::Kind::EchoHeaders)
            body = request.mid(request.indexOf("\r\n") + 2);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' +
                          Reason(route.status) + "\r\nConnection: close\r\n" + route.extraHeaders;
        if (route.kind == TRoute::Kind::HugeLength)
            head += "Content-Length: 10737418240\r\n";
        else if (route.kind != TRoute::Kind::NoLength)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        socket->write(head + "\r\n");
        switch (route.kind) {
        case TRoute::Kind::Stall:
            return;
        case TRoute::Kind::CutMidBody:
            socket->write(body.left(body.size() / 2));
            break;
        case TRoute::Kind::HugeLength:
            socket->write(QByteArray(4096, 'x'));
            return;
        case TRoute::Kind::Trickle: {
            auto* timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, socket, [socket, body, sent] {
                if (*sent < body.size()) socket->write(body.mid((*sent)++, 1));
            });
            timer->start(2000);
            return;
        }
        default:
            socket->write(body);
        }
        socket->disconnectFromHost();
    }

    bool secure_;
    QTcpServer* server_ = nullptr;
    QHash<QByteArray, TRoute> routes_;
};

} // namespace quorl::test
