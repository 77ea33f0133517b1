#include "app/main_window.h"
#include "download/qt/download_quorl.h"
#include "game/file_names.h"

#include <QAction>
#include <QtTest>

using namespace quorl;

// The Download command reaches the dialog from the menu with the player's folders and the
// options of the settings in force, and a source the run fell back to is kept in the settings.
class DownloadCommandTest : public QObject {
    Q_OBJECT
private slots:
    void menuOpensTheDialogWithTheSettingsAndKeepsTheSource() {
        QTemporaryDir home;
        const std::string root = home.path().toStdString();
        TF_Main w(
            {root + "/Documents", "", root + "/.local/share", root + "/tmp", QUORL_BUILD_DATA_DIR});
        w.Settings().Opt.sDnSrc = "first.example";
        w.Settings().Opt.bUseSecure = 0;
        int opened = 0;
        TDownloadFolders seen;
        bool secure = true;
        std::string source;
        TF_Download* first = nullptr;
        w.runDownload = [&](TF_Download& dlg, const TDownloadFolders& folders) {
            ++opened;
            seen = folders;
            secure = w.DownloadOptions().secure;
            source = w.DownloadOptions().source;
            QCOMPARE(dlg.Tick().width(), 24); // a tick mark is always there
            if (!first) first = &dlg;
            QCOMPARE(&dlg, first); // made once, kept
            w.DownloadOptions().source = "fallback.example";
        };
        auto* action = w.findChild<QAction*>("MI_FileDownload");
        QVERIFY(action);
        action->trigger();
        action->trigger();
        QCOMPARE(opened, 2);
        QCOMPARE(seen.jigsawFolder, w.FileNames().sPlayerJigDir);
        QCOMPARE(seen.thumbFolder, w.FileNames().sThumbDir);
        QCOMPARE(seen.dataFolder, w.FileNames().sDataDir);
        QVERIFY(!seen.tempFolder.isEmpty());
        QVERIFY(!secure);
        QCOMPARE(source, std::string("fallback.example")); // the second opening starts from it
        QCOMPARE(w.Settings().Opt.sDnSrc, std::string("fallback.example"));
    }
};

QTEST_MAIN(DownloadCommandTest)
#include "download_command_test.moc"
