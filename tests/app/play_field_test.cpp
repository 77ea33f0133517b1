/*
 * Checks the shipped skins and then a whole running game. One test loads the skin images and
 * checks their sizes; the other starts a puzzle in the main window, compares the field widget's
 * pixels with the controller's surface, and drags a pocket with mouse events. That second test
 * depends on its order: the drag needs the game loaded and the pocket shown by the earlier steps.
 */
#include "app/main_window.h"
#include "app/play_field.h"
#include "game/file_names.h"
#include "play/skins.h"
#include "raster/image_io.h"

#include <QtTest>
#include <cstdlib>

using namespace quorl;

class PlayFieldTest : public QObject {
    Q_OBJECT
private slots:
    // The artwork the build draws is the skin the game loads, with its alpha.
    void shippedSkinsLoad() {
        TSkins skins;
        QVERIFY(LoadSkins(skins, QUORL_BUILD_DATA_DIR));
        QCOMPARE(skins.Window.Width(), WINDOW_SKIN_W);
        QCOMPARE(skins.Window.Height(), WINDOW_SKIN_H);
        QVERIFY(skins.Window.hasAlpha());
        QCOMPARE(skins.Glass.bytesPerPixel(), 4);
        QVERIFY(skins.Glass.Width() >= 283 && skins.Glass.Height() >= 189);
        // Five 24-pixel frames span 120 columns; a width of 119 passes, so the last frame may lack
        // its final column.
        QVERIFY(skins.Star.Width() >= 24 * 5 - 1); // five frames
    }

    // A game started through the main window shows on the field exactly as the controller drew
    // it, and the pointer reaches the game windows through the field.
    void fieldShowsTheTableAndForwardsTheMouse() {
        qputenv("QT_SCALE_FACTOR", "1");
        QTemporaryDir home;
        const std::string root = home.path().toStdString();
        const TPlatformFolders folders{root + "/Documents", "", root + "/.local/share",
                                       root + "/tmp", QUORL_BUILD_DATA_DIR};
        TF_Main w(folders);
        w.resize(900, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const std::string jig = w.FileNames().sPlayerJigDir + "dandelions.qrl";
        QVERIFY(w.StartPath(jig));
        QVERIFY(w.Flags().bGameLoaded);
        TPlayController& play = w.Play();
        PlayField* field = w.Field();
        QCOMPARE(play.Surface().Width(), field->width());
        QCOMPARE(play.Surface().Height(), field->height());

        play.ShowPocket(MW_POCKET1, true);
        play.CmdToggleThumb();
        play.CmdToggleGlass();
        // Comes after the three changes and before the grab, so the comparison covers pocket,
        // thumb and glass as well.
        field->ShowChanges();
        const QImage shot = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TMyBitmap& s = play.Surface();
        for (int y = 0; y < s.Height(); y += 7)
            for (int x = 0; x < s.Width(); x += 5) {
                // Red is the lowest byte, then green, then blue: 0x0000FF becomes QColor(255, 0,
                // 0).
                const TColor c = s.GetPixel(x, y);
                const QColor q = shot.pixelColor(x, y);
                QVERIFY2(q == QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255),
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        // Set QUORL_FIELD_SHOT to a file name to keep the grabbed picture.
        if (const char* out = std::getenv("QUORL_FIELD_SHOT")) shot.save(out);

        // Dragging the pocket's caption through the field moves it.
        const TMyRect f = play.Wins()[MW_POCKET1].Frame;
        // The points differ by -200 across and +100 down, the shift expected of the frame at the
        // end.
        const QPoint from(f.Left + 60, f.Top + 8), to(f.Left - 140, f.Top + 108);
        QTest::mousePress(field, Qt::LeftButton, {}, from);
        // Built by hand so that it carries the held button: in a move, button() is NoButton and
        // buttons() tells what is down.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), field->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &move);
        QTest::mouseRelease(field, Qt::LeftButton, {}, to);
        QCOMPARE(play.Wins()[MW_POCKET1].Frame.Left, f.Left - 200);
        QCOMPARE(play.Wins()[MW_POCKET1].Frame.Top, f.Top + 100);
    }
};

QTEST_MAIN(PlayFieldTest)
#include "play_field_test.moc"
