/*
 * Fetches one URL at a time and reports the outcome as a TTransferResult. Start clears the state
 * of the last transfer, sends the request and arms the timers, while OnMetaData and OnReadyRead
 * hold the sizes against the limit as the answer arrives. Fail records the first reason and aborts
 * the reply, so success, our own limits and network faults all end in OnFinished. There the reply
 * is let go before finished is emitted, which lets a receiver start the next transfer from its
 * slot.
 */
#include "download/net/transfer.h"

#include "download/download_options.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace quorl {
namespace {

TUiText Reason(std::string key, std::vector<std::string> args = {}) {
    return {"Download", std::move(key), std::move(args)};
}

std::string HostOf(const QNetworkReply& reply) {
    return reply.url().host().toStdString();
}

// Qt's own texts for what went wrong are English: the player reads ours.
TUiText NetworkProblem(QNetworkReply::NetworkError e, const std::string& host) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
        return Reason("MS_NetRefused", {host});
    case QNetworkReply::HostNotFoundError:
        return Reason("MS_NetHostNotFound", {host});
    case QNetworkReply::RemoteHostClosedError:
        return Reason("MS_NetClosed", {host});
    case QNetworkReply::TimeoutError:
        return Reason("MS_NoAnswer", {host});
    case QNetworkReply::SslHandshakeFailedError:
        return Reason("MS_NetTls", {host});
    default:
        // The remaining errors share one text, so Qt's error number is added to tell them apart.
        return Reason("MS_NetFailed", {host, std::to_string(int(e))});
    }
}

} // namespace

TTransfer::TTransfer(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)),
      rateCheck_(new QTimer(this)) {
    // Registration lets the result be carried by queued connections as well as direct ones.
    qRegisterMetaType<TTransferResult>();
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] {
        if (!reply_) return;
        // The player is told the limit in seconds: the default 600000 ms reads as 600.
        Fail(TTransferError::Deadline,
             Reason("MS_TransferTooLong",
                    {HostOf(*reply_), std::to_string(setup_.deadlineMs / 1000)}));
    });
    connect(rateCheck_, &QTimer::timeout, this, &TTransfer::CheckRate);
}

// The certificate faults that say what is wrong. Qt names the first one in its error text, and
// for a trusted certificate of our own that is "self-signed" even when it has expired.
TUiText TTransfer::CertificateProblem() const {
    // These faults say only that the chain is not trusted. CertificateProblem passes over them
    // when a more telling one is in the list.
    const auto generic = [](QSslError::SslError e) {
        return e == QSslError::SelfSignedCertificate ||
               e == QSslError::SelfSignedCertificateInChain ||
               e == QSslError::UnableToGetLocalIssuerCertificate ||
               e == QSslError::UnableToVerifyFirstCertificate ||
               e == QSslError::CertificateUntrusted || e == QSslError::UnableToGetIssuerCertificate;
    };
    const auto keyOf = [](QSslError::SslError e) {
        switch (e) {
        case QSslError::CertificateExpired:
            return "MS_CertExpired";
        case QSslError::CertificateNotYetValid:
            return "MS_CertNotYetValid";
        case QSslError::HostNameMismatch:
            return "MS_CertOtherHost";
        case QSslError::CertificateRevoked:
            return "MS_CertRevoked";
        default:
            return "MS_CertUntrusted";
        }
    };
    if (sslErrors_.isEmpty()) return {};
    // The first fault is the fallback. Self-signed followed by expired gives "MS_CertExpired";
    // self-signed alone stays and gives "MS_CertUntrusted".
    const QSslError* named = &sslErrors_.front();
    for (const QSslError& e : sslErrors_)
        if (!generic(e.error())) {
            named = &e;
            break;
        }
    return Reason(keyOf(named->error()));
}

void TTransfer::CheckRate() {
    if (!reply_) return;
    // With the defaults the floor is 1024 * 30000 / 1000 = 30720 bytes per window. The product is
    // made in 64 bits, since large settings would overflow an int.
    const qint64 floor = qint64(setup_.minBytesPerSecond) * setup_.rateWindowMs / 1000;
    // Only bytes since the last check count, so a fast start does not make up for a later stall.
    const qint64 got = received_ - receivedAtCheck_;
    receivedAtCheck_ = received_;
    if (got < floor)
        Fail(
            TTransferError::TooSlow,
            Reason("MS_TransferTooSlow", {HostOf(*reply_), std::to_string(setup_.minBytesPerSecond),
                                          std::to_string(setup_.rateWindowMs / 1000)}));
}

TTransfer::~TTransfer() {
    if (reply_) {
        // Disconnecting first keeps abort() from calling OnFinished, which would emit finished
        // from an object being destroyed.
        reply_->disconnect(this);
        reply_->abort();
        delete reply_;
    }
}

void TTransfer::GetToMemory(const QUrl& url, qint64 maxBytes) {
    Start(url, nullptr, maxBytes);
}

void TTransfer::GetToFile(const QUrl& url, QIODevice* file, qint64 maxBytes) {
    Start(url, file, maxBytes);
}

// Needs the previous transfer to have ended. The `file` pointer is only borrowed, and is dropped
// in OnFinished.
void TTransfer::Start(const QUrl& url, QIODevice* file, qint64 maxBytes) {
    Q_ASSERT(!reply_);
    file_ = file;
    maxBytes_ = maxBytes;
    received_ = 0;
    announced_ = -1;
    receivedAtCheck_ = 0;
    body_.clear();
    // This also clears an Aborted that Abort() recorded while no transfer was running; otherwise
    // the new one would end as aborted.
    failure_ = {};
    sslErrors_.clear();

    QNetworkRequest request(url);
    // Redirects are not followed, so a 302 arrives as a plain answer and OnFinished reports it as
    // HttpStatus.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Sizes are checked on the bytes as they come; a compressed answer would hide them.
    request.setRawHeader("Accept-Encoding", "identity");
    // Qt restarts this timer whenever bytes move and cancels the reply when it runs out, which
    // OnFinished recognises as Timeout.
    request.setTransferTimeout(setup_.timeoutMs);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(NeedsTls13(setup_.secureMethod) ? QSsl::TlsV1_3OrLater
                                                        : QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        // A list of our own replaces the default certificates instead of adding to them.
        if (!setup_.caCertificates.isEmpty()) tls.setCaCertificates(setup_.caCertificates);
        request.setSslConfiguration(tls);
    }
    emit connecting();
    reply_ = manager_->get(request);
    // Qt holds at most 262144 unread bytes and then stops reading from the network, so a fast
    // server cannot fill memory ahead of the size check.
    reply_->setReadBufferSize(256 << 10);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &TTransfer::OnMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &TTransfer::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &TTransfer::OnFinished);
    // The errors are only noted for CertificateProblem. Nothing tells the reply to ignore them, so
    // the handshake still fails.
    connect(reply_, &QNetworkReply::sslErrors, this,
            [this](const QList<QSslError>& errors) { sslErrors_ = errors; });
    // A value of zero switches the deadline off, and the rate check likewise below.
    if (setup_.deadlineMs > 0) deadline_->start(setup_.deadlineMs);
    if (setup_.rateWindowMs > 0 && setup_.minBytesPerSecond > 0)
        rateCheck_->start(setup_.rateWindowMs);
}

// The first reason wins, so the abort it causes cannot replace it. It must be recorded before
// abort(), because OnFinished copies failure_ from inside that call. Afterwards the transfer may
// be over and its receivers may have run, so callers return at once.
void TTransfer::Fail(TTransferError error, TUiText reason) {
    if (failure_.error != TTransferError::None) return;
    failure_.error = error;
    failure_.reason = std::move(reason);
    if (reply_) reply_->abort(); // finished() follows from inside abort()
}

// With no transfer running there is no reply to abort, and no finished signal follows.
void TTransfer::Abort() {
    Fail(TTransferError::Aborted, Reason("MS_TransferStopped"));
}

void TTransfer::OnMetaData() {
    if (!reply_) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) {
        announced_ = length.toLongLong();
        // An announced size over the limit ends the transfer before its body is fetched; a size
        // equal to the limit passes.
        if (announced_ > maxBytes_)
            Fail(TTransferError::TooLarge,
                 Reason("MS_TooLarge", {std::to_string(announced_), std::to_string(maxBytes_)}));
    }
}

void TTransfer::OnReadyRead() {
    if (!reply_ || failure_.error != TTransferError::None) return;
    // Only a 200 answer's body is ours to keep.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) return;
    const QByteArray chunk = reply_->readAll();
    // Comparing with the room left avoids a sum that could overflow. With a limit of 100 and 90
    // received, a chunk of 10 passes, while 11 fails and is reported as 101.
    if (chunk.size() > maxBytes_ - received_) {
        Fail(TTransferError::TooLarge,
             Reason("MS_TooLarge",
                    {std::to_string(received_ + chunk.size()), std::to_string(maxBytes_)}));
        return;
    }
    if (file_) {
        // A short write counts as a failure, since the file would lack bytes in the middle.
        if (file_->write(chunk) != chunk.size()) {
            Fail(TTransferError::File, Reason("MS_CannotWrite"));
            return;
        }
    } else {
        body_.append(chunk);
    }
    received_ += chunk.size();
    emit receiving(received_, announced_);
}

void TTransfer::OnFinished() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    deadline_->stop();
    rateCheck_->stop();
    // Data may still be unread when the reply finishes. This read can itself record TooLarge or
    // File, so failure_ is copied only afterwards.
    if (failure_.error == TTransferError::None && reply->error() == QNetworkReply::NoError)
        OnReadyRead(); // the last bytes
    TTransferResult result = failure_;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order matters: our own failure stands first, then the inactivity timeout. The HTTP
    // status comes before Qt's error because Qt also turns answers such as 404 into network
    // errors, and the status says more.
    if (result.error == TTransferError::None) {
        const QNetworkReply::NetworkError e = reply->error();
        if (e == QNetworkReply::OperationCanceledError) {
            // Not ours: the inactivity timer ended it.
            result.error = TTransferError::Timeout;
            result.reason = Reason("MS_NoAnswer", {HostOf(*reply)});
        } else if (result.status != 0 && result.status != 200) {
            result.error = TTransferError::HttpStatus;
            // The phrase is the server's text, so it is cut to 80 characters before it is shown.
            const QString phrase =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            result.reason = Reason("MS_HttpStatus",
                                   {std::to_string(result.status), phrase.left(80).toStdString()});
        } else if (e != QNetworkReply::NoError) {
            result.error = TTransferError::Network;
            result.reason = e == QNetworkReply::SslHandshakeFailedError && !sslErrors_.isEmpty()
                                ? CertificateProblem()
                                : NetworkProblem(e, HostOf(*reply));
        } else if (result.status != 200) {
            result.error = TTransferError::Network;
            result.reason = Reason("MS_NoHttpAnswer", {HostOf(*reply)});
        } else if (announced_ >= 0 && received_ != announced_) {
            // The connection ended without an error but the body is incomplete, such as 480 bytes
            // of an announced 500. Without an announced length this cannot be noticed.
            result.error = TTransferError::Network;
            result.reason =
                Reason("MS_ShortBody", {std::to_string(received_), std::to_string(announced_)});
        }
    }
    result.bytes = received_;
    // The body is handed over only on success, so a failed transfer never delivers part of one.
    if (result.Ok()) result.body = std::move(body_);
    body_.clear();
    // reply_ must be empty before finished is emitted, as a slot may call Start, which asserts
    // that. The reply is deleted later because this code runs inside its own signal.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    file_ = nullptr;
    emit finished(result);
}

} // namespace quorl
