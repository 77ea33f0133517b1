/*
 * Drives the skinned toolbar and the progress panel as live widgets. Each toolbar test gets its
 * bar from NewBar, which loads the skin, lays out the row and shows the host window. The tests
 * then change the state or send mouse events, and check positions, button pictures against blocks
 * of the skin sheet, and the commandClicked signals. The panel test instead reads the skin image
 * itself and follows one run of progress from showing to hiding.
 */
#include "app/progress_panel.h"
#include "app/skin_toolbar.h"

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace quorl;

namespace {

// The button's picture as painted, compared with a block of the sheet.
bool ShowsSheetRow(const SkinToolbar& bar, int i, int row) {
    // QImage equality also compares the pixel format, so the grab is brought to RGB32, the format
    // the sheet must have for a match.
    const QImage shown = bar.Button(i)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The tests pass row 1 for the plain look, 31 for hot or checked and 61 for disabled. Blocks
    // are 29 high at steps of 30, which leaves one row between them.
    const QImage want =
        bar.Sheet().copy(ButtonSheetX(ButtonDefs()[i].picture), row, bar.Button(i)->width(), 29);
    return shown == want;
}

} // namespace

// Qt Test runs the private slots as tests. NewBar stands before that section, so it stays a
// helper.
class SkinToolbarTest : public QObject {
    Q_OBJECT
    SkinToolbar* NewBar(QWidget& host, int width, bool full) {
        // The host owns the bar, so the returned pointer is good only while the caller's host
        // lives.
        auto* bar = new SkinToolbar(&host);
        // QVERIFY leaves its function with a plain return, which cannot compile in one that
        // returns a pointer; hence the void lambda. A failure is recorded, but NewBar itself
        // carries on.
        [&] { QVERIFY(bar->LoadSkin(QUORL_BUILD_DATA_DIR)); }();
        bar->BuildSkin(1920);
        host.resize(width, 200);
        bar->setGeometry(0, 0, width, TOOLBAR_H);
        bar->LayoutToolbar(width, full);
        host.show();
        return bar;
    }

private slots:
    // Here a is the wide gap after the first button and b the narrow gap between neighbours. The
    // rows for 800 and 801 sit on both sides of a step, where the gaps jump from 12 and 2 to 24
    // and 8.
    void layoutAtTheGapEdges_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::newRow("640") << 640 << false << 10 << 1;
        QTest::newRow("800") << 800 << false << 12 << 2;
        QTest::newRow("801") << 801 << false << 24 << 8;
        QTest::newRow("1024 full") << 1024 << true << 20 << 8;
        QTest::newRow("1920 full") << 1920 << true << 26 << 10;
    }
    void layoutAtTheGapEdges() {
        QFETCH(int, width);
        QFETCH(bool, full);
        QFETCH(int, a);
        QFETCH(int, b);
        QWidget host;
        SkinToolbar* bar = NewBar(host, width, full);
        // A margin of 4, one 29-pixel button, then the gap: at width 640 Open starts at 4 + 29 +
        // 10 = 43 and Save at 43 + 29 + 1 = 73.
        QCOMPARE(bar->Button(BI_Open)->x(), 4 + 29 + a);
        QCOMPARE(bar->Button(BI_Save)->x(), 4 + 29 + a + 29 + b);
        QCOMPARE(bar->Button(BI_Close)->isVisible(), full);
        QCOMPARE(bar->Button(BI_Min)->isVisible(), full);
        if (full) {
            QCOMPARE(bar->Button(BI_Close)->geometry(), QRect(width - 30, 2, 25, 29));
            // Min lies one narrow gap and its own 25 pixels left of Close: at 1024 Close starts at
            // 994 and Min at 994 - 8 - 25 = 961.
            QCOMPARE(bar->Button(BI_Min)->x(), width - 30 - b - 25);
        }
        // Every visible button sits inside the strip, none over another (the overflow
        // button takes those that do not fit).
        std::vector<QWidget*> shown{bar->Overflow()};
        for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
            shown.push_back(bar->Button(i));
        for (size_t i = 0; i < shown.size(); ++i) {
            const QWidget* w = shown[i];
            if (!w->isVisible()) continue;
            QVERIFY2(bar->rect().contains(w->geometry()), w->objectName().toUtf8());
            // Starting at i + 1 tests each pair once. Buttons that merely touch pass, since
            // intersects() needs a shared pixel.
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[j]->isVisible())
                    QVERIFY2(!w->geometry().intersects(shown[j]->geometry()),
                             w->objectName().toUtf8());
        }
    }

    // A narrow window: the buttons that do not fit are listed by the overflow button with
    // their hints, enabled and checked as they are, and run their commands from there.
    void overflowListsTheButtonsThatDoNotFit() {
        QWidget host;
        SkinToolbar* bar = NewBar(host, 640, false);
        bar->SetHints([](const TMenuItem& item) {
            return QString::fromLatin1(item.caption.data(), qsizetype(item.caption.size()));
        });
        bar->SetOverflowHint("Weitere Schaltflächen");
        TCommandState state = TCommandState::AtStart();
        state.buttonChecked[BI_FullScreen] = true;
        bar->ApplyState(state);
        QVERIFY(bar->Overflow()->isVisible());
        QCOMPARE(bar->Overflow()->toolTip(), QString("Weitere Schaltflächen"));
        // The order matters too: the menu items below are looked up by their index in this list.
        const std::vector<TButton> listed{BI_Weight, BI_FullScreen, BI_Options, BI_Help};
        QCOMPARE(bar->Overflowed(), listed);
        for (TButton b : listed)
            QVERIFY(!bar->Button(b)->isVisible());

        QSignalSpy clicks(bar, &SkinToolbar::commandClicked);
        // The click has to return with the menu still open, or the checks that follow could not
        // run.
        QTest::mouseClick(bar->Overflow(), Qt::LeftButton);
        QMenu* menu = bar->OverflowMenu();
        QVERIFY(menu->isVisible());
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), QString("Weight (W)"));
        QVERIFY(!items[0]->isEnabled()); // a game command without a game
        QVERIFY(items[1]->isChecked());
        QCOMPARE(items[3]->text(), QString("Contents (F1)"));
        items[2]->trigger();
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks[0][0].value<TCmd>(), TCmd::Options);
        menu->close();

        // Wide enough again: every button back on the row, no overflow button.
        bar->setGeometry(0, 0, 1024, TOOLBAR_H);
        // The layout is given the width separately, so it must match the geometry just set.
        bar->LayoutToolbar(1024, false);
        QVERIFY(!bar->Overflow()->isVisible());
        QVERIFY(bar->Overflowed().empty());
        QVERIFY(bar->Button(BI_Help)->isVisible());
    }

    // Without a game the game buttons show their disabled pictures and do not react.
    void disabledButtonsWithoutAGame() {
        QWidget host;
        SkinToolbar* bar = NewBar(host, 1024, false);
        bar->ApplyState(TCommandState::AtStart());
        QSignalSpy clicks(bar, &SkinToolbar::commandClicked);
        for (int i : {BI_Save, BI_Glass, BI_Pocket2, BI_Arrange}) {
            QVERIFY(ShowsSheetRow(*bar, i, 61));
            QTest::mouseMove(bar->Button(i), {5, 5});
            QTest::mouseClick(bar->Button(i), Qt::LeftButton, {}, {5, 5});
            // Neither the move nor the click may make a disabled button hot.
            QCOMPARE(bar->Hot(), -1);
        }
        QCOMPARE(clicks.count(), 0);
        // Open needs no game, so it keeps its plain picture.
        QVERIFY(ShowsSheetRow(*bar, BI_Open, 1));
    }

    // Hot on the way in, pressed look on press, the command on release; a checked button
    // stays highlighted when the pointer leaves.
    void clickOnReleaseAndCheckedLook() {
        QWidget host;
        SkinToolbar* bar = NewBar(host, 1024, true);
        QSignalSpy clicks(bar, &SkinToolbar::commandClicked);
        QWidget* open = bar->Button(BI_Open);
        // Taken before the press, to measure the one-pixel shift down and right and the return on
        // release.
        const QPoint rest = open->pos();
        QTest::mouseMove(open, {10, 10});
        QCOMPARE(bar->Hot(), int(BI_Open));
        QVERIFY(ShowsSheetRow(*bar, BI_Open, 31));
        QTest::mousePress(open, Qt::LeftButton, {}, {10, 10});
        QCOMPARE(open->pos(), rest + QPoint(1, 1));
        QCOMPARE(clicks.count(), 0);
        QTest::mouseRelease(open, Qt::LeftButton, {}, {10, 10});
        QCOMPARE(open->pos(), rest);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks[0][0].value<TCmd>(), TCmd::FileOpen);

        bar->SetButtonChecked(BI_FullScreen, true);
        QTest::mouseMove(bar->Button(BI_FullScreen), {10, 10});
        // Row 33 is below Close, which covers rows 2 to 30. With nothing hot any more, the
        // highlight checked next can come only from the checked state.
        QTest::mouseMove(bar, {bar->Button(BI_Min)->x() - 40, 33}); // onto the strip
        QCOMPARE(bar->Hot(), -1);
        QVERIFY(ShowsSheetRow(*bar, BI_FullScreen, 31));

        // The screen's top-right corner closes like the Close button.
        QTest::mouseClick(bar, Qt::LeftButton, {}, {1023, 0});
        // At this width Close covers columns 994 to 1018, so the click at column 1023 landed on
        // the strip itself and the second signal comes from there.
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks[1][0].value<TCmd>(), TCmd::Exit);
    }

    void hintsCarryTheShortcut() {
        QWidget host;
        SkinToolbar* bar = NewBar(host, 1024, false);
        bar->SetHints([](const TMenuItem& item) {
            return QString::fromLatin1(item.caption.data(), qsizetype(item.caption.size())) + "...";
        });
        // The hint text arrives as the caption plus three dots. The tooltip drops the dots and
        // adds the shortcut in brackets, or nothing for a command without one, as with Minimize.
        QCOMPARE(bar->Button(BI_BkgCur)->toolTip(), QString("Bkg for Cur Win (Shift+B)"));
        QCOMPARE(bar->Button(BI_Min)->toolTip(), QString("Minimize"));
    }

    void progressPanelFillsAndTurnsCommandsOff() {
        QWidget field;
        field.resize(1000, 600);
        // Declared after its parent, the panel is destroyed first and leaves the field's child
        // list, so the field does not delete a stack object.
        ProgressPanel panel(&field);
        QImage skin(QString(QUORL_BUILD_DATA_DIR) + "/skin/skin.png");
        QVERIFY(!skin.isNull());
        panel.BuildSkin(skin.convertToFormat(QImage::Format_RGB32));
        field.show();
        QList<bool> enables;
        // Set before ShowProgress, so that the call turning the commands off is caught as well.
        panel.onEnableCommands = [&](bool on) { enables << on; };
        panel.ShowProgress("Cutting", 6);
        QVERIFY(panel.Shown() && panel.isVisible());
        QCOMPARE(panel.pos(), QPoint(350, 250));
        QCOMPARE(panel.Text(), QString("Cutting"));
        panel.StepProgress(3);
        // Three of six steps fill 230 * 3 / 6 = 115 pixels.
        QCOMPARE(panel.FillWidth(), 115); // half of the 230-pixel bar
        const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fullBar = skin.convertToFormat(QImage::Format_RGB32);
        // The bar starts at x 35, so the fill ends at 35 + 115 = 150: the probe at 95 is inside it
        // and the one at 215 beyond it.
        QCOMPARE(shown.pixel(35 + 60, 66), fullBar.pixel(355, 11));  // filled part
        QCOMPARE(shown.pixel(35 + 180, 66), fullBar.pixel(355, 32)); // empty part
        panel.HideProgress();
        QVERIFY(!panel.Shown() && !panel.isVisible());
        // Exactly two calls: off when the panel appears, on when it hides, and none from the step
        // between.
        QCOMPARE(enables, (QList<bool>{false, true}));
    }
};

QTEST_MAIN(SkinToolbarTest)
#include "skin_toolbar_test.moc"
