// The game's command line, and the game started as a player's desktop starts it: two starts on
// one home (the second hands its file to the first), a killed game's lock taken over, --help
// and --version without a display, and SIGTERM ending the game as Exit does.
#include "desktop/command_line.h"
#include "desktop/single_instance.h"
#include "desktop_suites.h"
#include "game/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace quorl {

class CommandLineTest : public QObject {
    Q_OBJECT

    // A home of its own for the game processes a test starts.
    struct THome {
        QTemporaryDir dir;
        QString DataFolder() const {
            return dir.path() + "/.local/share/" + QString::fromUtf8(PRODUCT_TITLE.data());
        }
        QProcessEnvironment Env() const {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", dir.path());
            env.insert("XDG_DATA_HOME", dir.path() + "/.local/share");
            env.insert("XDG_CONFIG_HOME", dir.path() + "/.config");
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("ASAN_OPTIONS", "detect_leaks=0"); // the libraries' own at exit
            return env;
        }
    };
    static void Start(QProcess& p, const THome& home, const QStringList& args) {
        p.setProcessEnvironment(home.Env());
        p.start(QUORL_GAME_BIN, args);
        QVERIFY(p.waitForStarted());
    }
    // Waits until the game of `home` holds its lock and answers on its socket.
    static bool WaitForGame(const THome& home, QProcess& game) {
        for (int i = 0; i < 300 && game.state() == QProcess::Running; ++i) {
            QLocalSocket probe;
            probe.connectToServer(TSingleInstance::ServerName(home.DataFolder()));
            if (probe.waitForConnected(50)) return true;
            QTest::qWait(50);
        }
        return false;
    }

private slots:
    void parsesTheCommandLine() {
        using A = TCommandLine::TAction;
        struct TCase {
            std::vector<std::string> args;
            A action;
            std::string file;
            std::string error;
        };
        const TCase cases[] = {
            {{}, A::Play, "", ""},
            {{"tulips.qrl"}, A::Play, "tulips.qrl", ""},
            {{"--help"}, A::Help, "", ""},
            {{"-h", "x.qrl"}, A::Help, "", ""},
            {{"--version"}, A::Version, "", ""},
            {{"-v"}, A::Version, "", ""},
            {{"--bogus"}, A::Error, "", "unknown option '--bogus'"},
            {{"-x", "a.qrl"}, A::Error, "", "unknown option '-x'"},
            {{"a.qrl", "b.sv1"}, A::Error, "", "only one file can be opened at a time"},
            {{""}, A::Error, "", "an empty file name"},
            // Qt's own options and their values are Qt's.
            {{"-platform", "offscreen", "game.sv1"}, A::Play, "game.sv1", ""},
            {{"-style=fusion", "-reverse"}, A::Play, "", ""},
            {{"-display"}, A::Error, "", "option '-display' needs a value"},
            {{"--", "-odd.qrl"}, A::Play, "-odd.qrl", ""},
            {{"-"}, A::Play, "-", ""},
        };
        for (const TCase& c : cases) {
            const TCommandLine r = ParseCommandLine(c.args);
            const QByteArray what = QByteArray::number(qsizetype(&c - cases));
            QVERIFY2(r.action == c.action, what);
            QCOMPARE(r.file, c.file);
            QCOMPARE(r.error, c.error);
        }
        QVERIFY(CommandLineErrorText(ParseCommandLine(std::vector<std::string>{"--bogus"}))
                    .starts_with("quorl: unknown option '--bogus'\nTry 'quorl --help'"));
    }

    void tellsWhyAFileCannotBeOpened() {
        QTemporaryDir dir;
        const std::string root = dir.path().toStdString();
        for (const char* name : {"good.qrl", "Good.SV1", "notes.txt"})
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        QDir(dir.path()).mkdir("folder.qrl");
        const struct {
            std::string path;
            const char* key; // nullptr: can be tried
        } cases[] = {
            {root + "/good.qrl", nullptr},
            {root + "/Good.SV1", nullptr},
            {root + "/missing.qrl", "MS_ArgNoFile"},
            {root + "/good.qrl/inside.qrl", "MS_ArgNoFile"},
            {root + "/folder.qrl", "MS_ArgIsFolder"},
            {root + "/notes.txt", "MS_ArgNotGameFile"},
            {"/dev/null", "MS_ArgNotGameFile"},
        };
        for (const auto& c : cases) {
            const auto why = WhyNotAGameFile(c.path);
            QVERIFY2(why.has_value() == (c.key != nullptr), c.path.c_str());
            if (why) {
                QCOMPARE(why->key, std::string(c.key));
                QVERIFY(!ReasonForTerminal(*why).starts_with("MS_"));
            }
        }
    }

    // --help, --version and a wrong command line settle it before anything needs a display.
    void helpAndVersionPrintAndExitWithoutADisplay() {
        struct TCase {
            QStringList args;
            int code;
            QByteArray out, err;
        };
        const TCase cases[] = {
            {{"--help"}, 0, "Usage: quorl [FILE]\n", ""},
            {{"--version"}, 0, QByteArray::fromStdString(VersionLine()), ""},
            {{"--bogus"}, 2, "", "quorl: unknown option '--bogus'"},
            {{"a.qrl", "b.qrl"}, 2, "", "quorl: only one file"},
        };
        for (const TCase& c : cases) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.remove("QT_QPA_PLATFORM");
            p.setProcessEnvironment(env);
            p.start(QUORL_GAME_BIN, c.args);
            QVERIFY(p.waitForFinished(20000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), c.code);
            QVERIFY2(p.readAllStandardOutput().startsWith(c.out), qPrintable(c.args.join(' ')));
            QVERIFY2(p.readAllStandardError().startsWith(c.err), qPrintable(c.args.join(' ')));
        }
        QVERIFY(CommandLineHelp().find("--version") != std::string::npos);
    }

    // A data folder that cannot hold a lock file does not keep the player from a game.
    void aFolderWithoutRoomForALockStillPlays() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        TSingleInstance only(dir.filePath("data"));
        QVERIFY(only.Claim());
    }

    // A second start on the home of a running game hands it its file (as an absolute path) or
    // just calls it to the front, and ends at once.
    void aSecondStartHandsItsFileToTheFirst() {
        THome home;
        TSingleInstance first(home.DataFolder());
        QVERIFY(first.Claim());
        TSingleInstance second(home.DataFolder());
        QVERIFY(!second.Claim()); // the lock is taken
        QSignalSpy asked(&first, &TSingleInstance::requested);
        const QString cwd = home.dir.path();
        QDir(cwd).mkdir("sub");
        for (const auto& [arg, want] :
             {std::pair<QString, QString>{"sub/tulips.qrl", cwd + "/sub/tulips.qrl"},
              {"", ""},
              {"/elsewhere/../game.sv1", "/game.sv1"}}) {
            QProcess p;
            p.setWorkingDirectory(cwd + "/sub/..");
            Start(p, home, arg.isEmpty() ? QStringList{} : QStringList{arg});
            QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 20000);
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.takeFirst().at(0).toString(), want);
        }
    }

    // The game itself: a second start goes to it and ends; a game killed with SIGKILL leaves a
    // lock that the next start takes over; SIGTERM ends it as Exit does, the settings written
    // and its lock and temporary files gone.
    void aKilledGamesLockIsTakenOverAndSigtermEndsTheGame() {
        THome home;
        QProcess game;
        Start(game, home, {});
        QVERIFY(WaitForGame(home, game));
        QProcess second;
        Start(second, home, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(game.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(game.processId()), SIGKILL);
        QVERIFY(game.waitForFinished(10000));
        QVERIFY(QFile::exists(home.DataFolder() + "/quorl.lock")); // left behind
        QProcess next;
        Start(next, home, {});
        QVERIFY(WaitForGame(home, next)); // took the dead game's lock over

        ::kill(static_cast<pid_t>(next.processId()), SIGTERM); // its open dialog is up
        QVERIFY(next.waitForFinished(20000));
        QCOMPARE(next.exitStatus(), QProcess::NormalExit);
        QCOMPARE(next.exitCode(), 0);
        QVERIFY(QFile::exists(home.DataFolder() + "/quorl.ini"));
        QVERIFY(!QFile::exists(home.DataFolder() + "/quorl.lock"));
        QVERIFY(!QFile::exists(home.DataFolder() + "/~ajtemp.bmp"));
        TSingleInstance after(home.DataFolder());
        QVERIFY(after.Claim());
    }
};

} // namespace quorl

int quorl::test::RunCommandLineTests(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    CommandLineTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "command_line_test.moc"
