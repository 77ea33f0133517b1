// The main window's life around the game: the start-up hand-off, closing, the busy flag over
// modal dialogs, the web pages of the Help menu and the table across a full-screen switch.
#include "app/command_shell.h"
#include "app/main_window.h"
#include "app/play_field.h"
#include "app/screen_follower.h"
#include "browser/qt/dir_view.h"
#include "dialogs/version.h"
#include "main_window_fixture.h"
#include "settings/qt/color_picker.h"
#include "settings/qt/options_dialog.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <functional>

using namespace quorl;
using namespace quorl::test;

namespace {

// Answers the next message box with `button` and keeps its text.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    OnNextModal([button, text](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        QVERIFY(box);
        if (text) *text = box->text();
        box->button(button)->click();
    });
}

} // namespace

// Takes the addresses QDesktopServices hands to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

class WindowLifecycleTest : public QObject {
    Q_OBJECT
private slots:
    // Once the splash is gone the open dialog comes up with the newest recent file chosen, so
    // OK starts it; without a recent file it comes up all the same.
    void startUpOpensTheNewestRecentFile() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ReadAllSettings();
        w.Settings().bShowQuickHelp = false;
        const std::string jigs = w.FileNames().sPlayerJigDir;

        bool shown = false;
        OnNextModal([&](QWidget* m) {
            shown = qobject_cast<TF_DirView*>(m) != nullptr;
            m->close();
        });
        w.StartUpHandOff();
        QVERIFY(shown);
        QVERIFY(!w.Flags().bGameLoaded);
        QVERIFY(!w.Flags().bBusy);

        w.Settings().Recent.Add(jigs + "dandelions.qrl");
        w.Settings().Recent.Add(jigs + "ladybird.qrl");
        QString chosen;
        OnNextModal([&chosen](QWidget* m) {
            if (auto* dir = qobject_cast<TF_DirView*>(m)) {
                chosen = dir->FileNameEdit()->text();
                dir->OkButton()->click(); // to the level page
                dir->OkButton()->click(); // open
            }
            if (m->isVisible()) m->close();
        });
        w.StartUpHandOff();
        QVERIFY(w.Flags().bGameLoaded);
        QCOMPARE(chosen, QString("ladybird.qrl"));
        QCOMPARE(w.Flags().sJig, jigs + "ladybird.qrl");
        QVERIFY(!w.Flags().bBusy);
    }

    // Closing a changed game asks first: Cancel keeps the window and writes nothing, No closes
    // and writes the settings; an unchanged game closes without a question.
    void closingAsksToSaveChanges() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ReadAllSettings();
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        const std::string ini = w.FileNames().sIniFile;
        std::filesystem::remove(ini);

        w.Flags().bModified = true;
        QString question;
        AnswerNextBox(QMessageBox::Cancel, &question);
        QVERIFY(!w.close());
        QVERIFY(!question.isEmpty());
        QVERIFY(w.isVisible());
        QVERIFY(!std::filesystem::exists(ini));
        QVERIFY(!w.Flags().bBusy);

        AnswerNextBox(QMessageBox::No);
        QVERIFY(w.close());
        QVERIFY(std::filesystem::exists(ini));

        w.show();
        w.Flags().bModified = false;
        std::filesystem::remove(ini);
        QVERIFY(w.close()); // no question: a box would never be answered here
        QVERIFY(std::filesystem::exists(ini));
    }

    // While the colour picker is open the game is busy: the window does not close and no
    // other long command starts; afterwards both work again.
    void colourPickerHoldsTheBusyFlag() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ReadAllSettings();
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        w.Flags().bModified = false;
        bool busy = false, closed = true, optionsRan = false;
        w.runOptions = [&](TF_Options&) {
            optionsRan = true;
            return int(QDialog::Rejected);
        };
        w.runPicker = [&](TF_ColorPicker&) {
            busy = w.Flags().bBusy;
            closed = w.close();
            w.Commands().Run(TCmd::Options);
            return int(QDialog::Rejected);
        };
        w.Commands().Run(TCmd::GameBkgAll);
        QVERIFY(busy);
        QVERIFY(!closed);
        QVERIFY(w.isVisible());
        QVERIFY(!optionsRan);
        QVERIFY(!w.Flags().bBusy);
        w.Commands().Run(TCmd::Options);
        QVERIFY(optionsRan);
    }

    // The two Help pages go to the browser at each of the maker's sites; a page the platform
    // cannot open is reported to the player.
    void webPagesOpenInTheBrowser() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        UrlRecorder browser;
        QDesktopServices::setUrlHandler("https", &browser, "open");
        QDesktopServices::setUrlHandler("http", &browser, "open");
        w.Commands().Run(TCmd::HelpHomePage);
        w.Commands().Run(TCmd::HelpProductHomePage);
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        const int sites = QString(QUORL_WEB_MIRROR_TEXT).isEmpty() ? 1 : 2;
        QCOMPARE(browser.opened.size(), 2 * sites);
        const QString site = QString(QUORL_WEB_TEXT);
        QCOMPARE(browser.opened.first(), site.endsWith('/') ? site : site + "/");
        QVERIFY(browser.opened[sites].startsWith(site));
        QVERIFY(browser.opened[sites].endsWith("/quorl-zub.htm"));

        // The offscreen platform has no browser; the message is the language's, naming the page.
        w.ReadAllSettings();
        QString told;
        AnswerNextBox(QMessageBox::Ok, &told);
        w.Commands().Run(TCmd::HelpHomePage);
        QVERIFY2(told.contains(site), qPrintable(told));
        QVERIFY2(told.contains("could not be opened"), qPrintable(told));
    }

    // At start the framed window goes on the work area, caption and frame included.
    void startPlacesTheFramedWindowOnTheWorkArea() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.setGeometry(100, 100, 600, 520);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.frameGeometry() != w.geometry()); // the offscreen platform draws a frame
        w.Screens().PlaceOnWorkArea();
        QTRY_COMPARE(w.frameGeometry(), w.screen()->availableGeometry());
    }

    // A change of the work area, or a move to another screen, computes the play area again.
    void screenChangesAreFollowed() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const TPlayArea want = ComputePlayArea(w.Screens().Metrics(), TWindowMode::Windowed, 0, 0);
        QScreen* screen = w.screen();
        auto forget = [&w] {
            TPlayParams p = w.Play().Params();
            p.TableMinW = p.TableMinH = 1;
            w.Play().SetParams(p);
        };
        forget();
        emit screen->availableGeometryChanged(screen->availableGeometry());
        QCOMPARE(w.Play().Params().TableMinW, want.tableMinW);
        QCOMPARE(w.Play().Params().TableMinH, want.tableMinH);
        forget();
        emit w.windowHandle()->screenChanged(screen);
        QCOMPARE(w.Play().Params().TableMinW, want.tableMinW);
        forget();
        emit screen->availableGeometryChanged(screen->availableGeometry()); // still watched
        QCOMPARE(w.Play().Params().TableMinW, want.tableMinW);
    }

    // Without a game the play area keeps no surface of its own and shows the table colour.
    void emptyTableShowsTheTableColour() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Play().Surface().Width(), 0);
        TPlayParams params = w.Play().Params();
        params.TableBkg = 0x204080; // red 0x80, green 0x40, blue 0x20
        w.Play().SetParams(params);
        const QImage shot = w.Field()->grab().toImage();
        QCOMPARE(shot.pixelColor(10, 10), QColor(0x80, 0x40, 0x20));
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        QCOMPARE(w.Play().Surface().Width(), w.Field()->width());
        QCOMPARE(w.Play().Surface().Height(), w.Field()->height());
    }

    // Full screen on and off: once the new size is in, the table minimum is the new mode's
    // play area and every group keeps its relative place; leaving returns to the work area.
    void fullScreenRescalesTheTable() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ReadAllSettings();
        w.resize(620, 520);
        QTRY_COMPARE(w.Field()->size(), QSize(620, 520 - 35));
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        const std::vector<JIG_ITEM> before = g.table.aJigs;
        const QSize oldField = w.Field()->size();
        const QRect screen = w.screen()->geometry();

        w.Commands().Run(TCmd::FullScreen);
        QVERIFY(w.Screens().RescalePending());
        QTRY_VERIFY(!w.Screens().RescalePending());
        const QSize field = w.Field()->size();
        QCOMPARE(field, QSize(screen.width(), screen.height() - 35));
        QCOMPARE(w.Play().Params().TableMinW, field.width());
        QCOMPARE(w.Play().Params().TableMinH, field.height());
        QVERIFY(g.table.TableW >= field.width() && g.table.TableH >= field.height());
        int checked = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const JIG_ITEM& b = before[i];
            // Pieces that lay wholly in the old field: no pull-back moves them afterwards.
            if (b.X < 0 || b.Y < 0 || b.X + b.RotW > oldField.width() ||
                b.Y + b.RotH > oldField.height())
                continue;
            const double cx = b.X + (b.RotW - 1) / 2.0, cy = b.Y + (b.RotH - 1) / 2.0;
            const auto shift = [](double c, int now, int old) {
                return static_cast<int>(std::nearbyint(now * c / old - c));
            };
            QCOMPARE(g.table.aJigs[i].X, b.X + shift(cx, field.width(), oldField.width()));
            QCOMPARE(g.table.aJigs[i].Y, b.Y + shift(cy, field.height(), oldField.height()));
            ++checked;
        }
        QVERIFY(checked > 0);

        w.Commands().Run(TCmd::FullScreen);
        QTRY_VERIFY(!w.Screens().RescalePending());
        const QRect work = w.screen()->availableGeometry();
        QCOMPARE(w.frameGeometry(), work);
        // The table minimum is the client of that window below the toolbar.
        QCOMPARE(w.Play().Params().TableMinW, w.width());
        QCOMPARE(w.Play().Params().TableMinH, w.height() - 35);
    }
};

QTEST_MAIN(WindowLifecycleTest)
#include "window_lifecycle_test.moc"
