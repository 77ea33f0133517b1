#include "app/main_window.h"
#include "app/play_field.h"
#include "game/file_names.h"
#include "play/skins.h"
#include "raster/image_io.h"

#include <QPainter>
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
        QVERIFY(skins.Star.Width() >= 24 * 5 - 1); // five frames
    }

    // The field paints exactly the rectangle asked for, upright, from 32- and 24-bit surfaces,
    // moved by the painter's offset and scaled by a high-DPI painter.
    void paintSurfaceShowsTheRectangleUpright() {
        for (const int bytes : {4, 3}) {
            TMyBitmap s;
            if (bytes == 4)
                s.Create32(37, 23);
            else
                s.Create24(37, 23);
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    s.SetPixel(x, y, MakeColor(x * 7, y * 11, (x + y) * 3));
            const auto shown = [&s](int x, int y) {
                const TColor c = s.GetPixel(x, y);
                return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255);
            };
            QImage out(50, 40, QImage::Format_RGB32);
            out.fill(Qt::black);
            {
                QPainter p(&out);
                p.translate(4, 6);
                PaintSurface(p, s, QRect(2, 3, 30, 15));
            }
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const bool inside = x >= 6 && x < 36 && y >= 9 && y < 24;
                    QVERIFY2(out.pixelColor(x, y) == (inside ? shown(x - 4, y - 6) : Qt::black),
                             qPrintable(QString("%1 bytes, %2,%3").arg(bytes).arg(x).arg(y)));
                }
            QImage twice(74, 46, QImage::Format_RGB32);
            {
                QPainter p(&twice);
                p.scale(2, 2);
                PaintSurface(p, s, QRect(0, 0, 37, 23));
            }
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    QVERIFY(twice.pixelColor(2 * x + 1, 2 * y + 1) == shown(x, y));
        }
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

        // Picking a piece up shows the hand that carries it, for the whole drag; the drop
        // brings the arrow back.
        int32_t px = -1, py = -1;
        for (int32_t i = 0; px < 0 && i < w.Game().params.Cur.TotalTileNum; ++i)
            play.PressPointOf(i, px, py);
        QVERIFY(px >= 0);
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(px, py));
        const Qt::CursorShape carrying = field->cursor().shape();
        QVERIFY(carrying == Qt::BitmapCursor || carrying == Qt::ClosedHandCursor);
        for (int k = 1; k <= 3; ++k) {
            const QPointF at(px + 9 * k, py);
            QMouseEvent step(QEvent::MouseMove, at, field->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, {});
            QCoreApplication::sendEvent(field, &step);
            QCOMPARE(field->cursor().shape(), carrying);
        }
        QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(px + 27, py));
        QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);

        play.ShowPocket(MW_POCKET1, true);
        play.CmdToggleThumb();
        play.CmdToggleGlass();
        field->ShowChanges();
        const QImage shot = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TMyBitmap& s = play.Surface();
        for (int y = 0; y < s.Height(); y += 7)
            for (int x = 0; x < s.Width(); x += 5) {
                const TColor c = s.GetPixel(x, y);
                const QColor q = shot.pixelColor(x, y);
                QVERIFY2(q == QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255),
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        if (const char* out = std::getenv("QUORL_FIELD_SHOT")) shot.save(out);

        // Dragging the pocket's caption through the field moves it.
        const TMyRect f = play.Wins()[MW_POCKET1].Frame;
        const QPoint from(f.Left + 60, f.Top + 8), to(f.Left - 140, f.Top + 108);
        QTest::mousePress(field, Qt::LeftButton, {}, from);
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
