/*
 * Runs one HTTP GET through Qt's event loop and turns its end into one result. Start resets the
 * state and sends the request; the reply's signals then drive OnMetaData, OnReadyRead and
 * OnFinished, which check sizes, store bytes and settle the outcome. A non-null reply_ marks a
 * transfer in progress. Limits, file errors and Abort() go through Fail, which aborts the reply
 * and so ends in OnFinished too.
 */
#include "download/transfer.h"

#include "download/core/download_options.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace quorl {

TTransfer::TTransfer(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    // Lets a queued connection carry the result of finished(), for instance to another thread.
    qRegisterMetaType<TTransferResult>();
}

TTransfer::~TTransfer() {
    if (reply_) {
        // Disconnected first: abort() emits finished(), and OnFinished would then report from an
        // object being destroyed.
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

void TTransfer::Start(const QUrl& url, QIODevice* file, qint64 maxBytes) {
    Q_ASSERT(!reply_);
    file_ = file;
    maxBytes_ = maxBytes;
    received_ = 0;
    announced_ = -1;
    body_.clear();
    failure_ = {};

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Sizes are checked on the bytes as they come; a compressed answer would hide them.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(setup_.timeoutMs);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(NeedsTls13(setup_.secureMethod) ? QSsl::TlsV1_3OrLater
                                                        : QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        // A list given here replaces the system's certificates; it does not add to them.
        if (!setup_.caCertificates.isEmpty()) tls.setCaCertificates(setup_.caCertificates);
        request.setSslConfiguration(tls);
    }
    emit connecting();
    reply_ = manager_->get(request);
    reply_->setReadBufferSize(256 << 10);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &TTransfer::OnMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &TTransfer::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &TTransfer::OnFinished);
}

void TTransfer::Fail(TTransferError error, const QString& message) {
    // The first reason wins. It is stored before abort() because OnFinished can run inside that
    // call and copies failure_; callers return right after Fail, as reply_ may be null by then.
    if (failure_.error != TTransferError::None) return;
    failure_.error = error;
    failure_.message = message;
    if (reply_) reply_->abort(); // finished() follows from inside abort()
}

void TTransfer::Abort() {
    Fail(TTransferError::Aborted, tr("Transfer stopped"));
}

void TTransfer::OnMetaData() {
    if (!reply_) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) {
        announced_ = length.toLongLong();
        if (announced_ > maxBytes_)
            Fail(TTransferError::TooLarge,
                 tr("The server announced %1 bytes, more than the %2 allowed")
                     .arg(announced_)
                     .arg(maxBytes_));
    }
}

void TTransfer::OnReadyRead() {
    if (!reply_ || failure_.error != TTransferError::None) return;
    // Only a 200 answer's body is ours to keep.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) return;
    const QByteArray chunk = reply_->readAll();
    // Comparing with the room left avoids overflowing a sum. With a limit of 1000 and 900
    // received, a chunk of 100 still fits and one of 101 fails, with none of it stored.
    if (chunk.size() > maxBytes_ - received_) {
        Fail(TTransferError::TooLarge,
             tr("The server sent more than the %1 bytes allowed").arg(maxBytes_));
        return;
    }
    if (file_) {
        if (file_->write(chunk) != chunk.size()) {
            Fail(TTransferError::File,
                 tr("Cannot write the download: %1").arg(file_->errorString()));
            return;
        }
    } else {
        body_.append(chunk);
    }
    received_ += chunk.size();
    // Kept last, since a slot may call Abort(), which can finish the transfer before the emit
    // returns.
    emit receiving(received_, announced_);
}

void TTransfer::OnFinished() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    if (failure_.error == TTransferError::None && reply->error() == QNetworkReply::NoError)
        OnReadyRead(); // the last bytes
    // Copied after the last read, so a limit or file error found there still reaches the result.
    TTransferResult result = failure_;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.error == TTransferError::None) {
        const QNetworkReply::NetworkError e = reply->error();
        if (e == QNetworkReply::OperationCanceledError) {
            // Not ours: the inactivity timer ended it.
            result.error = TTransferError::Timeout;
            result.message = tr("No answer from %1 in time").arg(reply->url().host());
        } else if (result.status != 0 && result.status != 200) {
            // Tested before the general network error because Qt also sets an error for answers
            // such as 404. An unfollowed 302 has no Qt error, so its message is built from the
            // status and reason.
            result.error = TTransferError::HttpStatus;
            const QString reason =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            result.message = e != QNetworkReply::NoError
                                 ? reply->errorString()
                                 : tr("The server answered %1 %2").arg(result.status).arg(reason);
        } else if (e != QNetworkReply::NoError) {
            result.error = TTransferError::Network;
            result.message = reply->errorString();
        } else if (result.status != 200) {
            result.error = TTransferError::Network;
            result.message = tr("No HTTP answer from %1").arg(reply->url().host());
        } else if (announced_ >= 0 && received_ != announced_) {
            // The connection ended cleanly but early or late: 900 bytes of an announced 1000 is a
            // failure. Without an announced length this can't be checked.
            result.error = TTransferError::Network;
            result.message = tr("Received %1 of %2 bytes").arg(received_).arg(announced_);
        }
    }
    result.bytes = received_;
    if (result.Ok()) result.body = std::move(body_);
    body_.clear();
    // All state is let go before finished() is emitted, so a slot may start the next transfer at
    // once.
    reply_ = nullptr;
    reply->disconnect(this);
    // Deletion waits for the event loop because the reply may still be emitting the signal that
    // led here.
    reply->deleteLater();
    file_ = nullptr;
    emit finished(result);
}

} // namespace quorl
