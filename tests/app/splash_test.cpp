#include "app/main_window.h"
#include "app/splash.h"
#include "game/file_names.h"
#include "saves/auto_save.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

using namespace quorl;

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void remainingTime() {
        QCOMPARE(SplashRemainingMs(0, 2000), 2000);
        QCOMPARE(SplashRemainingMs(1500, 2000), 500);
        QCOMPARE(SplashRemainingMs(2000, 2000), 0);
        QCOMPARE(SplashRemainingMs(9000, 2000), 0);
    }

    // The splash is the about window with its lines, borderless; the hand-off waits for the
    // minimum time with the event loop running, and the splash is gone when it comes.
    void splashStaysTheMinimumTime() {
        QElapsedTimer clock;
        clock.start();
        StartSplash splash(QString(QUORL_BUILD_DATA_DIR) + "/pictures/about.png");
        QVERIFY(splash.Visible());
        QCOMPARE(splash.Window()->Mode(), TAboutMode::Splash);
        QVERIFY(splash.Window()->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!splash.Window()->Label("L_Version")->text().isEmpty());
        bool handedOver = false;
        bool visibleAtHandOff = true;
        splash.FinishThen(
            [&] {
                handedOver = true;
                visibleAtHandOff = splash.Visible();
            },
            300);
        QVERIFY(!handedOver); // never before the event loop has run
        QTRY_VERIFY(handedOver);
        QVERIFY(clock.elapsed() >= 300);
        QVERIFY(!visibleAtHandOff);
    }

    void leftoverTemporarySaveIsRemoved() {
        QTemporaryDir home;
        FILE_NAMES fn;
        fn.sTempSaveFile = (home.path() + "/quorl.svt").toStdString();
        std::ofstream(fn.sTempSaveFile) << "half a save";
        DeleteLeftoverTempSave(fn);
        QVERIFY(!QFile::exists(QString::fromStdString(fn.sTempSaveFile)));
        DeleteLeftoverTempSave(fn); // none left: nothing to do, no error
    }
};

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
