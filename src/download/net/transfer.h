// One HTTP(S) GET at a time, asynchronous, into memory or into an open file. Only an answer with
// status 200 succeeds; redirects are refused; certificates and host names are always checked;
// every size is counted in 64 bits and held against a limit, announced or not. Every transfer
// has an overall deadline and a floor on its rate, so a server that trickles cannot hold it.
#pragma once

#include "game/player_ui.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

class QIODevice;
class QTimer;
class QNetworkAccessManager;

namespace quorl {

enum class TTransferError {
    None,
    HttpStatus, // an answer other than 200 (a redirect among them)
    Timeout,    // nothing happened for the inactivity time (connect and TLS included)
    Deadline,   // the transfer outlasted its deadline
    TooSlow,    // fewer bytes came in a rate window than the floor asks
    TooLarge,   // announced or received more than the limit
    Aborted,    // Abort() was called
    File,       // the target file could not be written
    Network,    // anything else: refused, reset, TLS, a short body
};

// Its own record, not a TResultOf: a failure carries the HTTP status and byte count as well.
struct TTransferResult {
    TTransferError error = TTransferError::None;
    int status = 0;   // HTTP status when one came
    TUiText reason;   // for the player, in the language in force (group "Download")
    qint64 bytes = 0; // body bytes received
    QByteArray body;  // memory transfers only
    bool Ok() const { return error == TTransferError::None; }
};

struct TTransferSetup {
    int secureMethod = 5;                  // index of the method list: 6 asks TLS 1.3, others 1.2+
    QList<QSslCertificate> caCertificates; // empty: the system's
    int timeoutMs = 5000;                  // inactivity, connect and TLS handshake included
    int deadlineMs = 10 * 60 * 1000;       // the whole transfer, from the request to the end
    // Each window of `rateWindowMs` from the start must bring `minBytesPerSecond` on average.
    int minBytesPerSecond = 1024;
    int rateWindowMs = 30 * 1000;
};

class TTransfer : public QObject {
    Q_OBJECT
public:
    explicit TTransfer(QObject* parent = nullptr);
    ~TTransfer() override;

    void SetUp(const TTransferSetup& setup) { setup_ = setup; }
    // Starts a GET; finished() follows exactly once (also after Abort()). `file` must be open
    // for writing and stay alive until then.
    void GetToMemory(const QUrl& url, qint64 maxBytes);
    void GetToFile(const QUrl& url, QIODevice* file, qint64 maxBytes);
    // Ends the transfer at once; finished() reports Aborted.
    void Abort();
    bool Busy() const { return reply_ != nullptr; }

signals:
    void connecting();
    void receiving(qint64 received, qint64 total); // total -1 when not announced
    void finished(const quorl::TTransferResult& result);

private:
    void Start(const QUrl& url, QIODevice* file, qint64 maxBytes);
    void OnMetaData();
    void OnReadyRead();
    void OnFinished();
    void Fail(TTransferError error, TUiText reason);
    void CheckRate();
    TUiText CertificateProblem() const;

    TTransferSetup setup_;
    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QIODevice* file_ = nullptr;
    qint64 maxBytes_ = 0;
    qint64 received_ = 0;
    qint64 announced_ = -1;
    qint64 receivedAtCheck_ = 0;
    QTimer* deadline_;
    QTimer* rateCheck_;
    QByteArray body_;
    QList<QSslError> sslErrors_; // of the current reply
    TTransferResult failure_;    // set by our own abort reasons before the reply ends
};

} // namespace quorl

Q_DECLARE_METATYPE(quorl::TTransferResult)
