// Download runs against the scripted server: the catalogue and its fallback, batches with
// failures, error pages, stop and close. The player's side is a recording UI.
#include "archive_builders.h"
#include "download/net/download_run.h"
#include "download_fixtures_qt.h"
#include "lang/lang.h"
#include "support/recording_ui.h"
#include "test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quorl;
using namespace quorl::test;

namespace {

// A jigsaw folder, a private folder for archives in transit, a server and a run.
struct RunFixture {
    // Members are destroyed in reverse order, so the run goes first, while the UI, options and
    // entries it was given are still alive. The run works on the caller's own objects: the tests
    // read options.source and entries[i].installed after it has changed them.
    QTemporaryDir dir;
    TTestServer server{true};
    RecordingUi ui;
    TDownloadOptions options;
    std::vector<TDownloadEntry> entries;
    std::unique_ptr<TDownloadRun> run;

    explicit RunFixture(std::vector<std::string> names) {
        QDir(dir.path()).mkpath("jigsaws");
        QDir(dir.path()).mkpath("transit");
        options.source = server.Authority().toStdString();
        options.siteDir = "club/";
        for (const std::string& n : names)
            entries.push_back({n, 0, false});
        run = std::make_unique<TDownloadRun>(ui, options);
        SetTransfer({5, {TestCertificate()}, 2000});
    }
    void SetTransfer(const TTransferSetup& transfer) {
        TRunSetup setup;
        setup.jigsawFolder = Jigsaws();
        setup.tempFolder = dir.path() + "/transit";
        setup.transfer = transfer;
        setup.pauseMs = 10;
        run->SetUp(setup);
    }
    std::string Jigsaws() const { return (dir.path() + "/jigsaws").toStdString(); }
    void Serve(const QByteArray& file, TRoute route) { server.Route("/club/" + file, route); }
    void ServeArchive(const std::string& name, const std::string& bytes) {
        Serve(QByteArray::fromStdString(name),
              {TRoute::Kind::Normal, 200, QByteArray::fromStdString(bytes)});
    }
    // Runs the plan to its end; the number of failures, or -1 when it did not end.
    int Run(TRunPlan plan) {
        QSignalSpy done(run.get(), &TDownloadRun::finished);
        run->Start(entries, plan);
        if (done.isEmpty() && !done.wait(15000)) return -1;
        return done.at(0).at(0).toInt();
    }
    bool Installed(const std::string& name) const {
        return QFile::exists(QString::fromStdString(Jigsaws() + "/" + name + ".qrl"));
    }
    bool TransitEmpty() const {
        return QDir(dir.path() + "/transit").entryList(QDir::Files | QDir::Hidden).isEmpty();
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& m : ui.messages)
            keys.push_back(m.key.empty() ? "plain" : m.key);
        return keys;
    }
};

// The key has a text in each of the shipped language files.
bool InEveryLanguage(const std::string& key) {
    for (const char* file : {"english.lng", "german.lng", "russian.lng"}) {
        TLangTexts texts;
        if (!texts.LoadFile(std::string(QUORL_LANG_SOURCE_DIR) + "/" + file)) return false;
        if (texts.Lookup("Download", key) == key) return false;
    }
    return true;
}

// Plans the entries in order: All(3) gives the indices 0, 1, 2. The other fields of the plan keep
// their defaults.
TRunPlan All(size_t n) {
    TRunPlan plan;
    for (size_t i = 0; i < n; ++i)
        plan.indices.push_back(int(i));
    return plan;
}

std::string Rar(const std::string& name) {
    return BuildArchive(TArcFormat::Rar5, {{name + ".qrl", SmallJigsaw()}});
}

} // namespace

class RunTest : public QObject {
    Q_OBJECT
private slots:
    // A batch installs what it can, counts the rest, and leaves no archive behind.
    void batchCountsFailuresAndGoesOn() {
        // Two of the four entries fail, for different reasons: one archive holds a path that
        // climbs out of its folder, and one answer is a web page without a title. Neither may keep
        // the fourth entry from being installed.
        RunFixture f({"alpha", "hostile", "untitled", "beta"});
        // Blanks round the name, capitals and a CRLF ending are all accepted. The value has to be
        // lowered as well: the archives are routed as .rar, and a request for alpha.RAR would get
        // a 404.
        f.Serve("info.dat", {TRoute::Kind::Normal, 200, " Ext : RAR\r\n"});
        f.ServeArchive("alpha.rar", Rar("alpha"));
        f.ServeArchive("hostile.rar",
                       BuildArchive(TArcFormat::Rar4, {{"../hostile.qrl", SmallJigsaw()}}));
        f.Serve("untitled.rar", {TRoute::Kind::Normal, 200, "<html><body>busy</body></html>"});
        f.ServeArchive("beta.rar", Rar("beta"));
        QSignalSpy done(f.run.get(), &TDownloadRun::entryDone);
        QCOMPARE(f.Run(All(4)), 2);
        QCOMPARE(done.size(), 4);
        QVERIFY(f.Installed("alpha") && f.Installed("beta") && !f.Installed("hostile"));
        // Unpacked by its stored path, "../hostile.qrl" would land here, one level above the
        // jigsaw and transit folders.
        QVERIFY(!QFile::exists(f.dir.path() + "/hostile.qrl"));
        QVERIFY(f.entries[0].installed && !f.entries[1].installed && f.entries[3].installed);
        QCOMPARE(f.run->FirstInstalled(), f.Jigsaws() + "/alpha.qrl");
        QVERIFY(f.ui.messages.empty()); // a batch only counts
        QVERIFY(f.TransitEmpty());
        // The catalogue is read once for the whole batch, not again for each entry.
        QCOMPARE(f.server.requests.count("/club/info.dat"), 1);
    }

    // Trouble with the server (an error page with a title, a 500) ends the batch after that
    // entry and is shown once.
    void serverTroubleEndsTheBatch() {
        for (const TRoute& alpha :
             {TRoute{TRoute::Kind::Normal, 200, "<HTML><TITLE>503 Busy</TITLE></HTML>"},
              TRoute{TRoute::Kind::Normal, 500, "x"}}) {
            RunFixture f({"alpha", "beta"});
            f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
            f.Serve("alpha.rar", alpha);
            f.ServeArchive("beta.rar", Rar("beta"));
            QCOMPARE(f.Run(All(2)), 1);
            QVERIFY(!f.server.requests.contains("/club/beta.rar"));
            // The server's own title as it stands, or our text for its status.
            QCOMPARE(f.Keys(),
                     std::vector<std::string>{alpha.status == 500 ? "MS_HttpStatus" : "plain"});
            QVERIFY(f.TransitEmpty());
        }
    }

    // Why a transfer failed is told in the player's language, from the language files like
    // every text (the network library's own texts are English), in the message and in the
    // failure list of the summary alike.
    void transferFailuresSpeakThePlayersLanguage() {
        struct Case {
            const char* what;
            TRoute route;
            const char* key;
        };
        const Case cases[] = {
            {"status", {TRoute::Kind::Normal, 503, "busy"}, "MS_HttpStatus"},
            {"cut short", {TRoute::Kind::CutMidBody, 200, QByteArray(3000, 'r')}, "MS_NetClosed"},
            {"too large", {TRoute::Kind::HugeLength, 200, "x"}, "MS_TooLarge"},
        };
        for (const Case& c : cases) {
            RunFixture f({"alpha"});
            f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
            f.Serve("alpha.rar", c.route);
            TRunPlan one;
            one.indices = {0};
            one.showErrors = true;
            QCOMPARE(f.Run(one), 1);
            QVERIFY2(f.Keys() == std::vector<std::string>{c.key},
                     (std::string(c.what) + ": " + (f.Keys().empty() ? "" : f.Keys()[0])).c_str());
            QCOMPARE(f.ui.messages[0].group, std::string("Download"));
            QVERIFY2(InEveryLanguage(c.key), c.key);
            QCOMPARE(f.run->Failed().size(), size_t(1));
            QCOMPARE(f.run->Failed()[0].reason, std::string(c.key)); // as the UI looked it up
        }
        // Nobody listening: the connection is refused.
        RunFixture f({"alpha"});
        f.options.source = "127.0.0.1:1";
        f.ui.answers = {TMsgAnswer::Ok, TMsgAnswer::No};
        QCOMPARE(f.Run(All(1)), 0);
        QCOMPARE(f.Keys(), (std::vector<std::string>{"MS_NetRefused", "Q_TryAnotherDnSrc"}));
        QCOMPARE(f.ui.messages[0].args, std::vector<std::string>{"127.0.0.1"});
    }

    // A missing archive fails only its own entry: the batch goes on and counts every failure,
    // without a message per entry.
    void missingArchivesDoNotEndTheBatch() {
        RunFixture f({"gone", "alpha", "titled", "beta"});
        f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
        f.Serve("titled.rar", {TRoute::Kind::Normal, 200, "<html><title>404 Not here</title>"});
        f.ServeArchive("alpha.rar", Rar("alpha"));
        f.ServeArchive("beta.rar", Rar("beta"));
        QCOMPARE(f.Run(All(4)), 2);
        QVERIFY(f.Installed("alpha") && f.Installed("beta"));
        QVERIFY(f.ui.messages.empty());
        QVERIFY(f.TransitEmpty());

        // Asked for alone, the missing jigsaw says so.
        TRunPlan one;
        one.indices = {0};
        one.showErrors = true;
        QCOMPARE(f.Run(one), 1);
        QCOMPARE(f.Keys(), std::vector<std::string>{"MS_FileNotFound"});
    }

    // A catalogue that cannot be used leads to the question for the other source.
    void catalogueFailuresOfferTheOtherSource() {
        struct Case {
            const char* what;
            TRoute route;
            std::vector<std::string> keys;
        };
        const Case cases[] = {
            {"404 title",
             {TRoute::Kind::Normal, 200, "<html><title>404 gone</title>"},
             {"MS_FileNotFound", "Q_TryAnotherDnSrc"}},
            {"untitled page",
             {TRoute::Kind::Normal, 200, "<html>x</html>"},
             {"MS_FileNotFound", "Q_TryAnotherDnSrc"}},
            {"no ext",
             {TRoute::Kind::Normal, 200, "name: x\n"},
             {"MS_NoArchiveExt", "Q_TryAnotherDnSrc"}},
            {"bad ext",
             {TRoute::Kind::Normal, 200, "ext: ../../x"},
             {"MS_NoArchiveExt", "Q_TryAnotherDnSrc"}},
            {"status 404",
             {TRoute::Kind::Normal, 404, "x"},
             {"MS_FileNotFound", "Q_TryAnotherDnSrc"}},
            {"status 500",
             {TRoute::Kind::Normal, 500, "x"},
             {"MS_HttpStatus", "Q_TryAnotherDnSrc"}},
        };
        for (const Case& c : cases) {
            RunFixture f({"alpha"});
            f.Serve("info.dat", c.route);
            f.ui.answers = {TMsgAnswer::Ok, TMsgAnswer::No};
            const std::string source = f.options.source;
            QCOMPARE(f.Run(All(1)), 0);
            QVERIFY2(f.Keys() == c.keys, c.what);
            QCOMPARE(f.ui.messages.back().buttons, TMsgButtons::YesNo);
            QCOMPARE(f.options.source, source);
            QCOMPARE(f.server.requests.size(), 1);
        }
        // Yes moves to the other source (here a host that does not exist) and asks again.
        RunFixture f({"alpha"});
        f.ui.answers = {TMsgAnswer::Ok, TMsgAnswer::Yes, TMsgAnswer::Ok, TMsgAnswer::No};
        f.SetTransfer({5, {TestCertificate()}, 1000});
        QCOMPARE(f.Run(All(1)), 0);
        QCOMPARE(f.options.source, std::string(DOWNLOAD_SOURCES[1]));
    }

    // The selected jigsaw shows its failure at once.
    void singleJigsawShowsItsFailure() {
        RunFixture f({"alpha"});
        f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: zip"});
        f.ServeArchive("alpha.zip", BuildArchive(TArcFormat::Zip, {{"alpha.qrl", "garbage"}}));
        TRunPlan plan = All(1);
        plan.showErrors = true;
        QCOMPARE(f.Run(plan), 1);
        QCOMPARE(f.Keys(), std::vector<std::string>{"plain"});
        // The jigsaw's name and why, in the player's language (here the UI's own key).
        QCOMPARE(f.ui.messages[0].text, std::string("alpha: MS_ArcNotJigsaw"));
        QVERIFY(InEveryLanguage("MS_ArcNotJigsaw"));
        QCOMPARE(f.run->Failed()[0].reason, std::string("MS_ArcNotJigsaw"));
        QVERIFY(f.run->FirstInstalled().empty());
    }

    void stopStartsNoFurtherEntry() {
        RunFixture f({"alpha", "beta"});
        f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
        f.ServeArchive("alpha.rar", Rar("alpha"));
        f.ServeArchive("beta.rar", Rar("beta"));
        // Stop is called from inside the run's own signal, when alpha is done and beta has not
        // begun. The run still emits finished, and the entry it skipped is not counted as a
        // failure.
        connect(f.run.get(), &TDownloadRun::entryDone, f.run.get(), [&] { f.run->Stop(); });
        QCOMPARE(f.Run(All(2)), 0);
        QVERIFY(f.Installed("alpha"));
        QVERIFY(!f.server.requests.contains("/club/beta.rar"));
    }

    // Stop during a transfer that would run for a minute ends it at once, silently and
    // without counting a failure.
    void stopEndsTheTransferAtOnce() {
        RunFixture f({"alpha", "beta"});
        f.SetTransfer({5, {TestCertificate()}, 60000});
        f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
        f.Serve("alpha.rar", {TRoute::Kind::Trickle, 200, QByteArray(100, 'x')});
        f.ServeArchive("beta.rar", Rar("beta"));
        QSignalSpy done(f.run.get(), &TDownloadRun::finished);
        QSignalSpy started(f.run.get(), &TDownloadRun::entryStarted);
        f.run->Start(f.entries, All(2));
        QVERIFY(started.wait(5000));
        QTest::qWait(100);
        f.run->Stop();
        QVERIFY(done.size() == 1 || done.wait(1000));
        QCOMPARE(done.at(0).at(0).toInt(), 0);
        QVERIFY(f.ui.messages.empty());
        QVERIFY(!f.server.requests.contains("/club/beta.rar"));
        QVERIFY(f.TransitEmpty());
    }

    // A server too slow for the limits ends the batch with the game's own message.
    void tricklingServerIsGivenUp() {
        RunFixture f({"alpha", "beta"});
        TTransferSetup slowFloor{5, {TestCertificate()}, 60000};
        slowFloor.minBytesPerSecond = 10;
        slowFloor.rateWindowMs = 2500;
        f.SetTransfer(slowFloor);
        f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
        f.Serve("alpha.rar", {TRoute::Kind::Trickle, 200, QByteArray(100, 'x')});
        f.ServeArchive("beta.rar", Rar("beta"));
        QCOMPARE(f.Run(All(2)), 1);
        QCOMPARE(f.Keys(), std::vector<std::string>{"MS_TransferTooSlow"});
        QCOMPARE(f.ui.messages[0].args, (std::vector<std::string>{"127.0.0.1", "10", "2"}));
        QVERIFY(!f.server.requests.contains("/club/beta.rar"));
        QVERIFY(f.TransitEmpty());
    }

    void privateFolderForArchivesInTransit() {
        QTemporaryDir dir;
        const QString folder = PrivateDownloadFolder(dir.path().toStdString());
        QCOMPARE(folder, dir.path() + "/downloads");
        QCOMPARE(QFile(folder).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        // 0x7777 gives all rights to owner, user, group and others. A folder that already exists
        // must be tightened, not merely accepted.
        QFile::setPermissions(folder, QFile::Permissions(0x7777));
        QCOMPARE(PrivateDownloadFolder(dir.path().toStdString()), folder); // made private again
        QVERIFY(!(QFile(folder).permissions() & QFile::WriteOther));
        // No folder can be made under /proc, and an empty string reports that.
        QVERIFY(PrivateDownloadFolder("/proc/no-such-place").isEmpty());
    }

    // Closing during a stalled transfer ends the run at once, silently.
    void closeNeverWaits() {
        RunFixture f({"alpha"});
        f.Serve("info.dat", {TRoute::Kind::Normal, 200, "ext: rar"});
        f.Serve("alpha.rar", {TRoute::Kind::Stall, 200, "x"});
        QSignalSpy done(f.run.get(), &TDownloadRun::finished);
        QSignalSpy started(f.run.get(), &TDownloadRun::entryStarted);
        f.run->Start(f.entries, All(1));
        QVERIFY(started.wait(5000));
        QTest::qWait(50);
        QElapsedTimer clock;
        clock.start();
        f.run->Close();
        // finished may come inside Close or shortly after from the event loop. Waiting without the
        // first test would time out if it had already come.
        QVERIFY(done.size() == 1 || done.wait(1000));
        QVERIFY(clock.elapsed() < 500);
        QVERIFY(f.ui.messages.empty());
        QVERIFY(f.TransitEmpty());
    }
};

QTEST_GUILESS_MAIN(RunTest)
#include "run_test.moc"
