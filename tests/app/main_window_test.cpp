#include "app/main_window.h"
#include "app/play_field.h"
#include "raster/compositing.h"

#include <QtTest>

using namespace quorl;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void titleAndPlayArea() {
        TF_Main w(QDir::tempPath());
        QCOMPARE(w.windowTitle(), QString("Quorl Jigsaw Zubrina"));
        QVERIFY(w.Field() != nullptr);
        QCOMPARE(w.centralWidget(), static_cast<QWidget*>(w.Field()));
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
