// The download dialog on the offscreen platform: its list from jiglist.txt and the thumbnails,
// a batch through the buttons against the scripted server, answering while busy, and closing
// during a stalled transfer.
#include "archive_builders.h"
#include "download/qt/download_quorl.h"
#include "download_fixtures_qt.h"
#include "support/recording_ui.h"
#include "test_server.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quorl;
using namespace quorl::test;

namespace {

struct DialogFixture {
    QTemporaryDir dir;
    TTestServer server{true};
    RecordingUi ui;
    TDownloadOptions options;
    TDownloadFolders folders;
    TF_Download dialog;

    explicit DialogFixture(TF_Download::Lookup lookup = nullptr)
        : dialog(ui, options, std::move(lookup)) {
        for (const char* sub : {"thumb", "jigsaws", "data", "transit"})
            QDir(dir.path()).mkpath(sub);
        folders = {Path("thumb"), Path("jigsaws"), Path("data"), dir.path() + "/transit", {}};
        options.source = server.Authority().toStdString();
        options.siteDir = "";
        dialog.SetTransfer({5, {TestCertificate()}, 3000});
        // Three names (one mixed case, one line empty), a big and a small thumbnail, one missing.
        Write("thumb/jiglist.txt", " Big \n\nsmall\nbare\n");
        QImage(400, 200, QImage::Format_RGB32).save(dir.path() + "/thumb/big.jpg");
        QImage(90, 60, QImage::Format_RGB32).save(dir.path() + "/thumb/small.jpg");
        Write("jigsaws/small.qrl", SmallJigsaw());
        server.Route("/info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
    }
    std::string Path(const char* sub) const { return (dir.path() + "/" + sub).toStdString(); }
    void Write(const char* rel, const std::string& text) {
        QFile f(dir.path() + "/" + rel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }
    // Runs `during` once the dialog is up; the dialog is closed afterwards if `during` (or a
    // failed check in it) left it open.
    int OpenWith(std::function<void()> during) {
        QTimer::singleShot(0, &dialog, [this, during] {
            during();
            if (dialog.isVisible()) dialog.close();
        });
        return dialog.Open(folders);
    }
};

} // namespace

class DialogTest : public QObject {
    Q_OBJECT
private slots:
    void listFromTheThumbnailFolder() {
        DialogFixture f;
        f.OpenWith([&] {
            const auto& e = f.dialog.Entries();
            QCOMPARE(e.size(), size_t(3));
            QCOMPARE(e[0].name, std::string("big"));
            QCOMPARE(e[0].cell, 1);
            // A cell is at most 180 x 135, so 400 x 200 shrinks by 0.45 to 180 x 90.
            QCOMPARE(f.dialog.Cell(1).size(), QSize(180, 90)); // scaled to fit, proportions kept
            QCOMPARE(e[1].cell, 3);
            QCOMPARE(f.dialog.Cell(3).size(), QSize(90, 60)); // small ones stay as they are
            QVERIFY(e[1].installed && !e[0].installed);
            QCOMPARE(e[2].cell, 0);
            QCOMPARE(f.dialog.Cell(0).size(), QSize(180, 135));
            QCOMPARE(f.dialog.Cell(0).pixelColor(0, 0), QColor(Qt::black));
            QCOMPARE(f.dialog.Cell(0).pixelColor(5, 5), QColor(Qt::white));
            QCOMPARE(f.dialog.ModeBox()->currentIndex(), int(TDownloadMode::New));
            QCOMPARE(f.dialog.List()->currentRow(), 0);
            QVERIFY(f.dialog.DownloadButton()->isEnabled());
            QVERIFY(!f.dialog.Progress()->isVisible());
            f.dialog.List()->grab().save(QDir::tempPath() + "/quorl-download-list.png");
            // Leaves through the OK button, so OpenWith finds the dialog hidden and does not close
            // it again.
            QTest::mouseClick(f.dialog.findChild<QPushButton*>("B_Ok"), Qt::LeftButton);
        });
        QVERIFY(f.ui.messages.empty());
    }

    // The shipped mark: transparent where its mask lets the cell through, the badge elsewhere.
    void shippedTickMark() {
        DialogFixture f;
        QVERIFY(!f.dialog.LoadTickMark(f.dir.path() + "/missing.bmp"));
        QVERIFY(
            f.dialog.LoadTickMark(QStringLiteral(QUORL_BUILD_DATA_DIR "/pictures/tick_mark.bmp")));
        const QImage& tick = f.dialog.Tick();
        QCOMPARE(tick.size(), QSize(24, 24));
        QCOMPARE(qAlpha(tick.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(tick.pixel(12, 4)), 255);
        QVERIFY(qGreen(tick.pixel(12, 4)) > qRed(tick.pixel(12, 4)));
    }

    // New jigsaws through the button: the list answers while busy, marks what was installed and
    // remembers the first for the offer to open it.
    void batchThroughTheButtons() {
        DialogFixture f;
        // The two archives use different RAR versions under the same extension, so the format has
        // to be told from the contents.
        f.server.Route("/big.rar", {TRoute::Kind::Normal, 200,
                                    QByteArray::fromStdString(BuildArchive(
                                        TArcFormat::Rar5, {{"big.qrl", SmallJigsaw()}}))});
        f.server.Route("/bare.rar", {TRoute::Kind::Normal, 200,
                                     QByteArray::fromStdString(BuildArchive(
                                         TArcFormat::Rar4, {{"bare.qrl", SmallJigsaw()}}))});
        // A leftover file that has to be gone after the batch.
        f.Write("data/_thumb.jpg", "x");
        qint64 longestGap = 0;
        f.OpenWith([&] {
            // Must exist before the click, since a spy records only signals emitted after it was
            // made.
            QSignalSpy done(&f.dialog.Run(), &TDownloadRun::finished);
            QTest::mouseClick(f.dialog.DownloadButton(), Qt::LeftButton);
            QVERIFY(f.dialog.StopButton()->isEnabled());
            QVERIFY(!f.dialog.ModeBox()->isEnabled());
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            // Each pass hands the event loop 5 ms. If the dialog blocks it, the wait returns late
            // and the delay shows up in longestGap. The 10 s limit keeps a run that never finishes
            // from hanging the test.
            while (done.isEmpty() && clock.elapsed() < 10000) {
                QTest::qWait(5);
                longestGap = std::max(longestGap, clock.elapsed() - last);
                last = clock.elapsed();
            }
            QCOMPARE(done.size(), 1);
            QCOMPARE(done.at(0).at(0).toInt(), 0);
            QVERIFY(f.dialog.DownloadButton()->isEnabled());
            QVERIFY(!f.dialog.StopButton()->isEnabled());
            QTest::mouseClick(f.dialog.findChild<QPushButton*>("B_Ok"), Qt::LeftButton);
        });
        QVERIFY(longestGap < 1000); // generous: the machine is shared; the benchmark measures
        QVERIFY(f.dialog.Entries()[0].installed && f.dialog.Entries()[2].installed);
        // The dialog starts in New mode, so a jigsaw that is already installed is not fetched
        // again.
        QVERIFY(!f.server.requests.contains("/small.rar"));
        QCOMPARE(f.dialog.FirstInstalled(), f.Path("jigsaws") + "/big.qrl");
        QVERIFY(!QFile::exists(f.dir.path() + "/data/_thumb.jpg"));
        QVERIFY(QDir(f.dir.path() + "/transit").isEmpty());
        QVERIFY(f.ui.messages.empty());

        // The offer after closing, answered Yes and No.
        std::string opened;
        // The answers are used in order: No must leave the callback uncalled, Yes must pass it the
        // path.
        f.ui.answers = {TMsgAnswer::No, TMsgAnswer::Yes};
        QVERIFY(!OfferFirstDownloaded(f.ui, f.dialog.FirstInstalled(),
                                      [&](const std::string& p) { opened = p; }));
        QVERIFY(opened.empty());
        QVERIFY(OfferFirstDownloaded(f.ui, f.dialog.FirstInstalled(),
                                     [&](const std::string& p) { opened = p; }));
        QCOMPARE(opened, f.Path("jigsaws") + "/big.qrl");
        QCOMPARE(f.ui.messages.back().key, std::string("Q_OpenFirstJigsaw"));
        // With no path, or a path to a file that does not exist, the result is false and the null
        // callback must not be reached.
        QVERIFY(!OfferFirstDownloaded(f.ui, "", nullptr));
        QVERIFY(!OfferFirstDownloaded(f.ui, f.Path("jigsaws") + "/gone.rar", nullptr));
    }

    // The summary of a batch counts and names every jigsaw that could not be installed, with
    // why: missing archives, and the list's names that are not plain names (never fetched).
    // A long list of failures is cut short with the number left.
    void failureSummaryNamesEachJigsaw() {
        const auto texts = [](const TUiText& t) {
            if (t.key == "MS_SomeFailed")
                return QString("Jigsaws that could not be installed: %d.");
            if (t.key == "MS_MoreFailed") return QString("... and %d more.");
            if (t.key == "MS_NameRefused") return QString("not a valid jigsaw name");
            return QString::fromStdString(t.key);
        };
        DialogFixture f(texts);
        f.Write("thumb/jiglist.txt", " Big \n\nsmall\nbare\n<b>mk</b>\n../escape\na/b\n");
        f.server.Route("/bare.rar", {TRoute::Kind::Normal, 200,
                                     QByteArray::fromStdString(BuildArchive(
                                         TArcFormat::Rar4, {{"bare.qrl", SmallJigsaw()}}))});
        f.OpenWith([&] {
            f.dialog.ModeBox()->setCurrentIndex(int(TDownloadMode::All));
            QSignalSpy done(&f.dialog.Run(), &TDownloadRun::finished);
            QTest::mouseClick(f.dialog.DownloadButton(), Qt::LeftButton);
            QVERIFY(done.wait(10000));
            QCOMPARE(done.at(0).at(0).toInt(), 2); // big and small are not on the server
        });
        QVERIFY(f.dialog.Entries()[2].installed);
        QCOMPARE(f.ui.messages.size(), size_t(1));
        const QStringList lines = QString::fromStdString(f.ui.messages[0].text).split('\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QString("Jigsaws that could not be installed: 5."));
        QVERIFY2(lines[1].startsWith("big: ") && lines[1].size() > 5, qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("small: ") && lines[2].size() > 7, qPrintable(lines[2]));
        QCOMPARE(lines.mid(3), (QStringList{"<b>mk</b>: not a valid jigsaw name",
                                            "../escape: not a valid jigsaw name",
                                            "a/b: not a valid jigsaw name"}));

        // Nothing new to fetch, fourteen refused names: the summary all the same, cut short.
        DialogFixture g(texts);
        std::string list = "small\n";
        for (int i = 0; i < 14; ++i)
            list += "../x" + std::to_string(i) + "\n";
        g.Write("thumb/jiglist.txt", list);
        g.OpenWith([&] {
            g.dialog.ModeBox()->setCurrentIndex(int(TDownloadMode::New));
            QTest::mouseClick(g.dialog.DownloadButton(), Qt::LeftButton);
        });
        QVERIFY(g.server.requests.isEmpty());
        QCOMPARE(g.ui.messages.size(), size_t(1));
        const QStringList cut = QString::fromStdString(g.ui.messages[0].text).split('\n');
        QCOMPARE(cut.size(), 14);
        QCOMPARE(cut[0], QString("Jigsaws that could not be installed: 14."));
        QCOMPARE(cut[12], QString("../x11: not a valid jigsaw name"));
        QCOMPARE(cut[13], QString("... and 2 more."));
    }

    // Nothing new: a warning, and the server is never asked. A jigsaw the game ships counts
    // as nothing new though the player's copy is gone: the game puts it back from its own
    // folder, and no download writes over it.
    void nothingNewWarnsWithoutAsking() {
        for (const bool shipped : {false, true}) {
            DialogFixture f;
            f.Write("thumb/jiglist.txt", "small\n");
            if (shipped) {
                f.folders.shippedJigsaws = {"SMALL.qrl"};
                QFile::remove(f.dir.path() + "/jigsaws/small.qrl");
            }
            f.OpenWith([&] {
                QTest::mouseClick(f.dialog.DownloadButton(), Qt::LeftButton);
                f.dialog.close();
            });
            QCOMPARE(f.ui.messages.size(), size_t(1));
            QCOMPARE(f.ui.messages[0].key, std::string("MS_NoNewJigs"));
            QVERIFY(f.server.requests.isEmpty());
        }
    }

    void closingDuringAStallIsImmediate() {
        DialogFixture f;
        f.server.Route("/big.rar", {TRoute::Kind::Stall, 200, "x"});
        QElapsedTimer clock;
        f.OpenWith([&] {
            QSignalSpy started(&f.dialog.Run(), &TDownloadRun::entryStarted);
            QTest::mouseClick(f.dialog.DownloadButton(), Qt::LeftButton);
            // Waits until the run has got past info.dat and begun the entry; the short wait after
            // it lets the transfer reach the stall.
            QVERIFY(started.wait(5000));
            QTest::qWait(50);
            // Started right before the close and read after OpenWith returns, so the 200 ms also
            // cover the way out of Open. Closing counts as a normal end: no message may appear.
            clock.start();
            f.dialog.close();
        });
        QVERIFY(clock.elapsed() < 200);
        QVERIFY(!f.dialog.Run().Busy());
        QVERIFY(f.ui.messages.empty());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file;
// without it the class would not link.
QTEST_MAIN(DialogTest)
#include "dialog_test.moc"
