// quorl-tool make-catalogue and download end to end: a catalogue made from jigsaws, served by
// the scripted server over HTTPS, fetched and installed by the tool.
#include "archive_builders.h"
#include "download_fixtures_qt.h"
#include "test_server.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quorl::test;

namespace {

// What one run of the tool left behind. The code stays at -1 when the process did not start or
// crashed, so it can't be mistaken for the 0 or 1 the tests expect.
struct ToolRun {
    int code = -1;
    QString out;
};

// The tool runs in another process while this one serves: wait with the event loop turning.
ToolRun Tool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUORL_TOOL_PATH), args);
    if (!p.waitForStarted(5000)) return {};
    // The servers live in this thread, so a blocking wait for the process would leave its requests
    // unanswered. Each qWait lets the sockets work, and 3000 rounds of 10 ms bound the wait to
    // about 30 seconds.
    for (int i = 0; i < 3000 && p.state() != QProcess::NotRunning; ++i)
        QTest::qWait(10);
    // Standard error is appended after standard output, so the order between the two is lost.
    // Checks on the text should only ask what it contains.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

void Write(const QString& path, const std::string& bytes) {
    QFile f(path);
    // QFile does not create missing folders, so the parent must exist before the open. A failed
    // write is not reported here and only shows in the checks that follow.
    QDir().mkpath(QFileInfo(path).path());
    if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
}

} // namespace

// Each test has its own temporary folder and its own servers, so neither depends on the other
// having run.
class ToolDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void catalogueServedAndInstalled() {
        QTemporaryDir dir;
        Write(dir.path() + "/club/meadow.qrl", SmallJigsaw());
        Write(dir.path() + "/club/river.qrl", SmallJigsaw());
        Write(dir.path() + "/club/Bad Name.qrl", SmallJigsaw());
        // Of the four files written, this one and "Bad Name" must not reach the catalogue, which
        // leaves the two jigsaws counted below.
        Write(dir.path() + "/club/broken.qrl", "QUORL1.0");
        const ToolRun made = Tool({"make-catalogue", dir.path() + "/club", dir.path() + "/out"});
        QVERIFY2(made.code == 0, qPrintable(made.out));
        QVERIFY(made.out.contains("2 jigsaws"));
        QVERIFY(made.out.contains("skipped Bad Name.qrl"));
        const QString site = dir.path() + "/out/server/quorl/jigsaws_zub/";
        // entryList sorts by name, so the whole list can be compared. An archive made for a
        // refused file would show up here as an extra entry.
        QCOMPARE(QDir(site).entryList(QDir::Files),
                 (QStringList{"info.dat", "meadow.zip", "river.zip"}));

        // Serve every file of the catalogue; river's archive is served broken.
        TTestServer server(true);
        for (const QString& name : QDir(site).entryList(QDir::Files)) {
            QFile f(site + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            server.Route("/quorl/jigsaws_zub/" + name.toUtf8(),
                         {TRoute::Kind::Normal, 200, f.readAll()});
        }
        // A second Route for a path replaces the first, so this must come after the loop. The
        // server announces 4000 bytes, sends 2000 and closes.
        server.Route("/quorl/jigsaws_zub/river.zip",
                     {TRoute::Kind::CutMidBody, 200, QByteArray(4000, 'r')});
        QFile ca(QStringLiteral(QUORL_TEST_DATA_DIR "/test-server.pem"));
        const QStringList common = {
            "--source", server.Base() + "quorl/jigsaws_zub",   "--ca",   ca.fileName(),
            "--list",   dir.path() + "/out/thumb/jiglist.txt", "--dest", dir.path() + "/mine"};
        const ToolRun one =
            Tool(QStringList{"download"} + common + QStringList{"--mode", "meadow"});
        QVERIFY2(one.code == 0, qPrintable(one.out));
        QVERIFY(one.out.contains("installed meadow"));
        QVERIFY(QFile::exists(dir.path() + "/mine/meadow.qrl"));

        // The same target folder without --mode: meadow is already there and adds to neither
        // count, so river is the one failure.
        const ToolRun rest = Tool(QStringList{"download"} + common);
        QCOMPARE(rest.code, 1);
        QVERIFY2(rest.out.contains("failed river: "), qPrintable(rest.out));
        QVERIFY(rest.out.contains("0 installed, 1 failed"));
        QVERIFY(!QFile::exists(dir.path() + "/mine/river.qrl"));

        // Without the test certificate the server is not trusted.
        const ToolRun untrusted =
            Tool({"download", "--source", server.Base() + "quorl/jigsaws_zub", "--list",
                  dir.path() + "/out/thumb/jiglist.txt", "--dest", dir.path() + "/other"});
        QCOMPARE(untrusted.code, 1);
        QVERIFY(!QFile::exists(dir.path() + "/other/meadow.qrl"));
        // One request for each of the two runs that had the certificate. The run without it gives
        // up during the TLS handshake, before it sends a request the server could record.
        QVERIFY(server.requests.count("/quorl/jigsaws_zub/info.dat") == 2);
    }

    // What the tool prints is the game's text: a missing archive fails only its own entry, a
    // trickling server is cut off by the deadline, an expired certificate is named as such, and
    // the question for another source shows its text, not its key.
    void texts() {
        QTemporaryDir dir;
        // Six names: meadow installs, gone has no route and gets the server's 404, slow runs out
        // of time, and three are refused as names. That makes 1 installed and 5 failed.
        Write(dir.path() + "/jiglist.txt", "gone\nmeadow\n<b>mk</b>\nslow\n../escape\na/b\n");
        TTestServer server(true, 30000);
        server.Route("/club/info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
        server.Route("/club/meadow.rar", {TRoute::Kind::Normal, 200,
                                          QByteArray::fromStdString(BuildArchive(
                                              TArcFormat::Rar5, {{"meadow.qrl", SmallJigsaw()}}))});
        // One byte every two seconds would take 200 seconds for 100 bytes, far beyond the 3
        // seconds given with --timeout.
        server.Route("/club/slow.rar", {TRoute::Kind::Trickle, 200, QByteArray(100, 's')});
        const QStringList common = {"download",
                                    "--source",
                                    server.Base() + "club",
                                    "--ca",
                                    QStringLiteral(QUORL_TEST_DATA_DIR "/test-server.pem"),
                                    "--list",
                                    dir.path() + "/jiglist.txt",
                                    "--dest",
                                    dir.path() + "/mine",
                                    "--timeout",
                                    "3"};
        const ToolRun batch = Tool(common + QStringList{"--mode", "all"});
        QCOMPARE(batch.code, 1);
        QVERIFY2(batch.out.contains("failed gone"), qPrintable(batch.out));
        QVERIFY2(batch.out.contains("installed meadow"), qPrintable(batch.out));
        QVERIFY2(batch.out.contains("failed slow: The download from 127.0.0.1 did not end within 3 "
                                    "seconds and was given up."),
                 qPrintable(batch.out));
        // Names that are not plain names are never fetched, but counted and named.
        for (const char* refused : {"<b>mk</b>", "../escape", "a/b"})
            QVERIFY2(batch.out.contains(QString("failed %1: not a valid jigsaw name").arg(refused)),
                     qPrintable(batch.out));
        QVERIFY2(batch.out.contains("1 installed, 5 failed"), qPrintable(batch.out));

        // The expired certificate is also passed as --ca, so the tool is told to accept its issuer
        // and the date remains as the reason to report. No routes are needed, as the connection
        // fails before any request.
        TTestServer expired(true, 30000, "expired-server");
        const ToolRun stale =
            Tool({"download", "--source", expired.Base() + "club", "--ca",
                  QStringLiteral(QUORL_TEST_DATA_DIR "/expired-server.pem"), "--list",
                  dir.path() + "/jiglist.txt", "--dest", dir.path() + "/other"});
        QCOMPARE(stale.code, 1);
        QVERIFY2(stale.out.contains("certificate has expired"), qPrintable(stale.out));
        QVERIFY2(!stale.out.contains("self-signed"), qPrintable(stale.out));
        QVERIFY2(stale.out.contains("Do you want to try the other server, downloads-b.invalid?"),
                 qPrintable(stale.out));
        // A text lookup that finds nothing gives back the key itself, so a missing text would
        // appear in the output with one of these prefixes.
        QVERIFY2(!stale.out.contains("Q_") && !stale.out.contains("MS_"), qPrintable(stale.out));
    }
};

// Creates a QCoreApplication without a GUI, which supplies the event loop that the servers and the
// wait in Tool rely on.
QTEST_GUILESS_MAIN(ToolDownloadTest)
#include "tool_download_test.moc"
