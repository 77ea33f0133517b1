// The transfer against the scripted server: what counts as success, every way an answer can go
// wrong, TLS checks and the size limits.
#include "download/net/transfer.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QTest>

using quorl::TTransfer;
using quorl::TTransferError;
using quorl::TTransferResult;
using quorl::test::TRoute;
using quorl::test::TTestServer;

namespace {

// Runs one request to its end and returns the result carried by the first finished signal. It
// blocks in an event loop, so a test that must act during the transfer can't use it. The default
// limit is 1 << 20 = 1048576 bytes.
TTransferResult Fetch(TTransfer& t, const QUrl& url, qint64 maxBytes = 1 << 20) {
    // The spy has to be connected before the request starts, or an early signal would be missed.
    QSignalSpy spy(&t, &TTransfer::finished);
    t.GetToMemory(url, maxBytes);
    // wait() returns false after ten seconds without a signal. A limit under test must therefore
    // run out sooner, as the 400, 2500 and 3000 used below do.
    if (!spy.wait(10000)) {
        TTransferResult none;
        none.error = TTransferError::Network;
        return none;
    }
    return spy.at(0).at(0).value<TTransferResult>();
}

} // namespace

// QTest finds the private slots through the meta-object and runs each as a test, with
// answers_data() supplying the rows for answers(). Because Q_OBJECT stands in a .cpp file, the
// generated .moc has to be included at the end.
class TransferTest : public QObject {
    Q_OBJECT
private slots:
    void answers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        // The status is kept even when the body fails: the stall, cut and huge length rows expect
        // 200 beside an error.
        QTest::addColumn<int>("expectedStatus");
        using K = TRoute::Kind;
        auto row = [](const char* name, K kind, int status, TTransferError e, int es) {
            QTest::newRow(name) << int(kind) << status << int(e) << es;
        };
        row("200", K::Normal, 200, TTransferError::None, 200);
        row("404", K::Normal, 404, TTransferError::HttpStatus, 404);
        row("500", K::Normal, 500, TTransferError::HttpStatus, 500);
        row("redirect", K::Normal, 301, TTransferError::HttpStatus, 301);
        row("204 is no success", K::Normal, 204, TTransferError::HttpStatus, 204);
        row("stall", K::Stall, 200, TTransferError::Timeout, 200);
        row("cut mid-body", K::CutMidBody, 200, TTransferError::Network, 200);
        row("huge announced length", K::HugeLength, 200, TTransferError::TooLarge, 200);
    }
    void answers() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(int, expected);
        QFETCH(int, expectedStatus);
        // Each row runs over plain HTTP and over TLS, with a new server each time so that its
        // request list starts empty.
        for (const bool secure : {false, true}) {
            TTestServer server(secure);
            // The Location header goes out with each status, so the check on /elsewhere covers
            // more than the 301 row.
            server.Route("/x", {TRoute::Kind(kind), status, QByteArray(3000, 'b'),
                                "Location: /elsewhere\r\n"});
            server.Route("/elsewhere", {TRoute::Kind::Normal, 200, "followed"});
            TTransfer t;
            t.SetUp({5, {quorl::test::TestCertificate()}, 400});
            const TTransferResult r = Fetch(t, QUrl(server.Base() + "x"));
            QCOMPARE(int(r.error), expected);
            QCOMPARE(r.status, expectedStatus);
            if (r.Ok())
                QCOMPARE(r.body, QByteArray(3000, 'b'));
            else
                QVERIFY(!r.reason.key.empty());
            QVERIFY(!server.requests.contains("/elsewhere"));
        }
    }

    // Announced or not, no more than the limit is taken; compression is never asked for.
    void limitsAndEncoding() {
        // One transfer serves all four requests, so a refusal for size must not spoil the next
        // fetch.
        TTestServer server(false);
        server.Route("/big", {TRoute::Kind::NoLength, 200, QByteArray(200000, 'z')});
        server.Route("/fits", {TRoute::Kind::NoLength, 200, QByteArray(1000, 'z')});
        server.Route("/announced", {TRoute::Kind::Normal, 200, QByteArray(5000, 'z')});
        server.Route("/echo", {TRoute::Kind::EchoHeaders});
        TTransfer t;
        QCOMPARE(Fetch(t, QUrl(server.Base() + "big"), 100000).error, TTransferError::TooLarge);
        // The limit is inclusive: 1000 bytes pass a limit of 1000, while 5000 announced bytes fail
        // one of 4999.
        const TTransferResult fits = Fetch(t, QUrl(server.Base() + "fits"), 1000);
        QVERIFY(fits.Ok());
        QCOMPARE(fits.bytes, 1000);
        QCOMPARE(Fetch(t, QUrl(server.Base() + "announced"), 4999).error, TTransferError::TooLarge);
        const TTransferResult echo = Fetch(t, QUrl(server.Base() + "echo"));
        QVERIFY(echo.Ok());
        // Header names are case-insensitive, hence toLower(); on failure the echoed headers are
        // printed.
        QVERIFY2(echo.body.toLower().contains("accept-encoding: identity"), echo.body);
    }

    // Certificates are checked against the trusted list and the host name.
    void tlsIsVerified() {
        TTestServer server(true);
        server.Route("/x", {TRoute::Kind::Normal, 200, "secret"});
        TTransfer trusted;
        trusted.SetUp({6, {quorl::test::TestCertificate()}, 3000}); // TLS 1.3 or later
        QVERIFY(Fetch(trusted, QUrl(server.Base() + "x")).Ok());

        TTransfer stranger; // the system's certificates only
        stranger.SetUp({5, {}, 3000});
        QCOMPARE(Fetch(stranger, QUrl(server.Base() + "x")).error, TTransferError::Network);

        // The certificate is for 127.0.0.1, not for "localhost".
        const TTransferResult wrongName =
            Fetch(trusted, QUrl(server.Base(QStringLiteral("localhost")) + "x"));
        // The same transfer has just succeeded by address, so missing trust can't be the cause
        // here.
        QCOMPARE(wrongName.error, TTransferError::Network);
    }

    // A server that sends one byte every two seconds never trips the inactivity timer; the
    // deadline and the rate floor end the transfer with a message that says which.
    void tricklingServerIsCutOff() {
        TTestServer server(false, 20000);
        server.Route("/slow", {TRoute::Kind::Trickle, 200, QByteArray(100, 's')});
        struct Case {
            const char* what;
            int deadlineMs, minRate, windowMs;
            TTransferError error;
            const char* says;
        };
        // Each row keeps the other limit out of the way. The first has a rate floor of 0; the
        // second has a deadline far beyond its window, in which 10 bytes per second would mean 25
        // bytes and the server sends one or two.
        const Case cases[] = {
            {"deadline", 3000, 0, 0, TTransferError::Deadline, "MS_TransferTooLong"},
            {"rate floor", 60000, 10, 2500, TTransferError::TooSlow, "MS_TransferTooSlow"},
        };
        for (const Case& c : cases) {
            TTransfer t;
            quorl::TTransferSetup setup;
            setup.deadlineMs = c.deadlineMs;
            setup.minBytesPerSecond = c.minRate;
            setup.rateWindowMs = c.windowMs;
            t.SetUp(setup);
            const TTransferResult r = Fetch(t, QUrl(server.Base() + "slow"));
            QVERIFY2(r.error == c.error, c.what);
            QCOMPARE(r.reason.key, std::string(c.says));
            // All 100 bytes would take over three minutes at this pace, so a full body would mean
            // that no limit acted.
            QVERIFY(r.bytes < 100);
            QVERIFY(!t.Busy());
        }
    }

    // The player learns the real certificate fault, not a general one.
    void certificateErrorsAreNamed() {
        TTestServer server(true, 20000, "expired-server");
        server.Route("/x", {TRoute::Kind::Normal, 200, "secret"});
        TTransfer t;
        // The expired certificate is itself on the trusted list, which leaves its date as the
        // fault to report.
        t.SetUp({5, {quorl::test::TestCertificate("expired-server")}, 3000});
        const TTransferResult r = Fetch(t, QUrl(server.Base() + "x"));
        QCOMPARE(r.error, TTransferError::Network);
        QCOMPARE(r.reason.key, std::string("MS_CertExpired"));
    }

    void abortEndsAtOnce() {
        TTestServer server(false);
        server.Route("/stall", {TRoute::Kind::Stall, 200, "never"});
        TTransfer t;
        t.SetUp({5, {}, 60000});
        QSignalSpy spy(&t, &TTransfer::finished);
        t.GetToMemory(QUrl(server.Base() + "stall"), 100);
        // Runs the event loop briefly so that the request is under way before it is aborted.
        QTest::qWait(100);
        t.Abort();
        // No event loop runs between Abort() and this check, so finished must be emitted inside
        // the call, and once.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<TTransferResult>().error, TTransferError::Aborted);
        QVERIFY(!t.Busy());
    }
};

// Provides a QCoreApplication, whose event loop the waits need, without requiring a display.
QTEST_GUILESS_MAIN(TransferTest)
#include "transfer_test.moc"
