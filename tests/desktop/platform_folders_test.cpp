#include "desktop/platform_folders.h"
#include "desktop_suites.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorl;

// The folders come from the XDG settings of a made-up home, so the test never touches the real
// one.
class PlatformFoldersTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir home;

    static std::string S(const QString& s) { return s.toStdString(); }
    void WriteUserDirs(const QByteArray& lines) {
        QDir().mkpath(home.path() + "/config");
        QFile f(home.path() + "/config/user-dirs.dirs");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines);
    }

private slots:
    void init() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qunsetenv("XDG_DATA_HOME");
    }

    void foldersFromTheXdgSettings() {
        WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        QDir().mkpath(home.path() + "/Bilder");
        const TPlatformFolders f = QueryPlatformFolders();
        QCOMPARE(f.documents, S(home.path() + "/Dokumente"));
        QCOMPARE(f.pictures, S(home.path() + "/Bilder"));
        QCOMPARE(f.localData, S(home.path() + "/.local/share"));
        QVERIFY(!f.temp.empty());
        QCOMPARE(f.program,
                 S(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/quorl")));

        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        QCOMPARE(QueryPlatformFolders().localData, S(home.path() + "/data"));
    }

    // No pictures folder: pictures are looked for and saved in the home folder, never in the
    // program's own data.
    void missingPicturesFolderGivesTheHome() {
        WriteUserDirs("XDG_PICTURES_DIR=\"$HOME/NoSuchFolder\"\n");
        QCOMPARE(QueryPlatformFolders().pictures, S(home.path()));
        FILE_NAMES fn;
        InitFileNames(fn, QueryPlatformFolders());
        QCOMPARE(fn.sPicturesDir, S(home.path() + "/"));
    }

    // A fresh account without a documents folder still gets its jigsaw folder.
    void freshAccountGetsItsFolders() {
        WriteUserDirs("");
        FILE_NAMES fn;
        InitFileNames(fn, QueryPlatformFolders());
        QCOMPARE(fn.sPlayerJigDir,
                 S(home.path() + "/Documents/Vantor/Quorl Jigsaw Zubrina/Jigsaws/"));
        QVERIFY(QDir(QString::fromStdString(fn.sPlayerJigDir)).exists());
        QVERIFY(QDir(QString::fromStdString(fn.sSolveDir)).exists());
        QVERIFY(QDir(QString::fromStdString(fn.sDataDir)).exists());
    }

    void programFolderBesideBin() {
        QCOMPARE(ProgramFolderFor("/opt/quorl/bin"), std::string("/opt/quorl/share/quorl"));
        QCOMPARE(ProgramFolderFor("/work/build/bin/"), std::string("/work/build/share/quorl"));
    }

    // The window icon comes from the shipped hicolor files, small and large.
    void appIconFromTheShippedSizes() {
        const QIcon icon = AppIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(256, 256)));
    }
};

int quorl::test::RunPlatformFoldersTests(int argc, char** argv) {
    QApplication app(argc, argv); // the icon needs a GUI application
    app.setAttribute(Qt::AA_Use96Dpi, true);
    PlatformFoldersTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "platform_folders_test.moc"
