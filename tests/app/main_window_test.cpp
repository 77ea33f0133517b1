#include "app/main_window.h"
#include "app/play_field.h"
#include "game/file_names.h"
#include "raster/compositing.h"

#include <QtTest>

using namespace quorl;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A first start on an empty home: the player's folders appear with the shipped jigsaws.
    void firstStartSetsUpThePlayersFolders() {
        QTemporaryDir home;
        const std::string root = home.path().toStdString();
        const TPlatformFolders folders{root + "/Documents", "", root + "/.local/share",
                                       root + "/tmp", QUORL_BUILD_DATA_DIR};
        TF_Main w(folders);
        QCOMPARE(w.windowTitle(), QString("Quorl Jigsaw Zubrina"));
        QCOMPARE(w.centralWidget(), static_cast<QWidget*>(w.Field()));
        const FILE_NAMES& fn = w.FileNames();
        QVERIFY(fn.bFirstRun);
        QVERIFY(!fn.aShippedList.empty());
        for (const std::string& name : fn.aShippedList)
            QVERIFY2(QFile::exists(QString::fromStdString(fn.sPlayerJigDir + name)), name.c_str());
        QCOMPARE(fn.sPicturesDir, std::string(QUORL_BUILD_DATA_DIR) + "/");
    }

    // The field shows a bottom-up surface upright, straight from its memory.
    void fieldShowsSurfaceUpright() {
        TMyBitmap surface;
        surface.Create24(40, 30);
        FillBox(surface, 0, 0, 40, 30, 0x0000FF); // red
        FillBox(surface, 0, 0, 40, 10, 0xFF0000); // blue band at the top
        PlayField field;
        field.resize(100, 100);
        field.SetSurface(&surface);
        const QImage shot = field.grab().toImage();
        QCOMPARE(shot.pixelColor(5, 2), QColor(0, 0, 255));
        QCOMPARE(shot.pixelColor(5, 25), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(60, 60), QColor(0x98, 0x98, 0x98));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
