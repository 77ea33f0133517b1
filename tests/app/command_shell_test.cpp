/*
 * Tests a command shell on a real main window by sending it keys, clicks and menu triggers. Each
 * test builds a fresh Window, whose handlers append every command they receive to `ran`, so the
 * content and order of that list show what ran. Full screen has no such handler and is read from
 * the shell and the window instead. Game commands stay off until a test calls EnableGameCommands.
 */
#include "app/command_shell.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QtTest>

using namespace quorl;

namespace {

// The main window owns `field` once it is the central widget. The handlers capture `this`, so a
// Window must stay where it was made.
struct Window {
    QMainWindow main;
    QWidget* field = new QWidget;
    TCommandShell* shell;
    QList<TCmd> ran;
    Window() {
        main.setCentralWidget(field);
        shell = new TCommandShell(main, *field, QUORL_BUILD_DATA_DIR);
        // A command outside this list leaves no trace in `ran`.
        for (TCmd c : {TCmd::FileOpen, TCmd::FileSave, TCmd::FileSaveAs, TCmd::GameBkgAll,
                       TCmd::GameBkgCur, TCmd::GameThumb, TCmd::PocketsPocket1, TCmd::HelpCont})
            shell->On(c, [this, c] { ran << c; });
        main.resize(1024, 700);
        main.show();
        field->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    // Press and release carry the same modifiers. Tests that need them to differ, or need
    // something to happen in between, send the two events themselves.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyPress(field, key, mods);
        QTest::keyRelease(field, key, mods);
    }
};

} // namespace

class CommandShellTest : public QObject {
    Q_OBJECT
private slots:
    void shortcutsRunOnReleaseOnly() {
        Window w;
        QTest::keyPress(w.field, Qt::Key_O);
        QVERIFY(w.ran.isEmpty());
        QTest::keyRelease(w.field, Qt::Key_O);
        QCOMPARE(w.ran, QList<TCmd>{TCmd::FileOpen});

        // Without a game, S, Shift+S, B, T and 1 do nothing; with one, each its own.
        w.ran.clear();
        for (Qt::Key k : {Qt::Key_S, Qt::Key_B, Qt::Key_T, Qt::Key_1})
            w.Key(k);
        w.Key(Qt::Key_S, Qt::ShiftModifier);
        QVERIFY(w.ran.isEmpty());
        w.shell->EnableGameCommands(true, false);
        w.Key(Qt::Key_S);
        w.Key(Qt::Key_S, Qt::ShiftModifier);
        // Shift+B must give GameBkgCur; GameBkgAll has a handler too, so a mix-up would show. T
        // with a game on is tested with the progress panel below.
        w.Key(Qt::Key_B, Qt::ShiftModifier);
        w.Key(Qt::Key_1);
        w.Key(Qt::Key_F1);
        // The whole list is compared, so an extra command or a wrong order fails as well.
        QCOMPARE(w.ran, (QList<TCmd>{TCmd::FileSave, TCmd::FileSaveAs, TCmd::GameBkgCur,
                                     TCmd::PocketsPocket1, TCmd::HelpCont}));
    }

    // A command takes the modifiers held when its key went down: Shift let go before S is
    // still Save As, and Shift pressed only after S is a plain Save.
    void modifiersCountAsTheKeyWentDown() {
        Window w;
        w.shell->EnableGameCommands(true, false);
        QTest::keyPress(w.field, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyPress(w.field, Qt::Key_S, Qt::ShiftModifier);
        QTest::keyRelease(w.field, Qt::Key_Shift, Qt::NoModifier);
        QTest::keyRelease(w.field, Qt::Key_S, Qt::NoModifier);
        // The press is plain and the release claims Shift. Code that read the modifiers on release
        // would run FileSaveAs here.
        QTest::keyPress(w.field, Qt::Key_S);
        QTest::keyRelease(w.field, Qt::Key_S, Qt::ShiftModifier);
        QTest::keyPress(w.field, Qt::Key_B, Qt::ShiftModifier);
        QTest::keyRelease(w.field, Qt::Key_B, Qt::NoModifier);
        QCOMPARE(w.ran, (QList<TCmd>{TCmd::FileSaveAs, TCmd::FileSave, TCmd::GameBkgCur}));
    }

    // The desktop's keys besides the game's own: Ctrl+O, Ctrl+S, Ctrl+Shift+S, F11 and Esc
    // for full screen, Ctrl+Q closes the window.
    void desktopKeys() {
        Window w;
        w.shell->EnableGameCommands(true, false);
        w.Key(Qt::Key_O, Qt::ControlModifier);
        w.Key(Qt::Key_S, Qt::ControlModifier);
        w.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // Compared before the full-screen keys, which add nothing to the list.
        QCOMPARE(w.ran, (QList<TCmd>{TCmd::FileOpen, TCmd::FileSave, TCmd::FileSaveAs}));
        w.Key(Qt::Key_Escape);
        QVERIFY(!w.shell->FullScreen());
        w.Key(Qt::Key_F11);
        QVERIFY(w.shell->FullScreen());
        w.Key(Qt::Key_Escape);
        QVERIFY(!w.shell->FullScreen());
        w.Key(Qt::Key_Escape); // Esc never enters it
        QVERIFY(!w.shell->FullScreen());
        w.Key(Qt::Key_Q, Qt::ControlModifier);
        // Retries while events are processed, since the window need not be gone at once.
        QTRY_VERIFY(!w.main.isVisible());
    }

    // While the panel shows, a key, a direct Run and closing the window must each be refused, and
    // the commands must come back once it hides.
    void progressPanelShutsKeysAndCommandsOff() {
        Window w;
        w.shell->EnableGameCommands(true, false);
        w.shell->Progress().ShowProgress("Working", 10);
        QVERIFY(!w.shell->State().Enabled(TCmd::FileOpen));
        QVERIFY(!w.shell->Toolbar().ButtonEnabled(BI_Save));
        w.Key(Qt::Key_O);
        // Run doesn't pass through the menu's disabled action, so the shell itself has to refuse.
        w.shell->Run(TCmd::FileOpen); // a click on a disabled item
        QVERIFY(!w.main.close());     // no closing under the running work
        QVERIFY(w.ran.isEmpty());
        // Pressed while the panel shows, released after: still nothing.
        QTest::keyPress(w.field, Qt::Key_T);
        w.shell->Progress().HideProgress();
        // The command belongs to the press, and that fell while the panel was up.
        QTest::keyRelease(w.field, Qt::Key_T);
        QVERIFY(w.ran.isEmpty());
        QVERIFY(w.shell->State().Enabled(TCmd::FileOpen));
        QVERIFY(w.shell->Toolbar().ButtonEnabled(BI_Save)); // the game is still on
        // A full press now works, so the half-blocked one left nothing behind.
        w.Key(Qt::Key_T);
        QCOMPARE(w.ran, QList<TCmd>{TCmd::GameThumb});
    }

    void menuCaptionsShowTheKeysAndRecentFiles() {
        Window w;
        QCOMPARE(w.shell->Action(TCmd::FileSaveAs)->text(), QString("Save As\tShift+S"));
        // The key is mere text after the tab. A real shortcut would make Qt act on Shift+S by
        // itself, beside the shell's own handling on release.
        QVERIFY(w.shell->Action(TCmd::FileSaveAs)->shortcut().isEmpty());
        QVERIFY(!w.shell->Action(TCmd::FileLastSep)->isVisible());
        TRecentFiles r;
        // The newest file comes first: b.sv1, added last, takes slot 0 and a.qrl moves to slot 1.
        // Captions count from 1, so slot 1 reads "&2.", while onOpenRecent gets the slot number
        // itself.
        r.Add("/j/a.qrl");
        r.Add("/j/b.sv1");
        QList<int> opened;
        w.shell->onOpenRecent = [&](int i) { opened << i; };
        w.shell->SetRecent(r);
        QVERIFY(w.shell->Action(TCmd::FileLastSep)->isVisible());
        QCOMPARE(w.shell->Action(TCmd::FileLast1)->text(), QString("&2. a.qrl"));
        QVERIFY(!w.shell->Action(TCmd::FileLast2)->isVisible());
        w.shell->Action(TCmd::FileLast1)->trigger();
        QCOMPARE(opened, QList<int>{1});
        w.shell->Recaption([](const TMenuItem& item) {
            return QString("<%1>").arg(QString::fromLatin1(item.name.data(), item.name.size()));
        });
        // The function supplies the caption and the shell adds the key after it. Recent files keep
        // their file names.
        QCOMPARE(w.shell->Action(TCmd::GameGlass)->text(), QString("<MI_GameGlass>\tG"));
        QCOMPARE(w.shell->Action(TCmd::FileLast0)->text(), QString("&1. b.sv1"));
    }

    void toolbarClicksAndFullScreen() {
        Window w;
        QWidget* open = w.shell->Toolbar().Button(BI_Open);
        QTest::mouseMove(open, {8, 8});
        QTest::mouseClick(open, Qt::LeftButton, {}, {8, 8});
        QCOMPARE(w.ran, QList<TCmd>{TCmd::FileOpen});

        QList<bool> switched;
        w.shell->onFullScreen = [&](bool on, int, int) { switched << on; };
        // U switches to full screen as F11 does, and Run below switches back.
        w.Key(Qt::Key_U);
        QVERIFY(w.shell->FullScreen());
        QVERIFY(w.shell->Action(TCmd::FullScreen)->isChecked());
        QVERIFY(w.main.windowState() & Qt::WindowFullScreen);
        // The toolbar's close button shows in full screen alone, and may need some events to
        // appear or go.
        QTRY_VERIFY(w.shell->Toolbar().Button(BI_Close)->isVisible());
        w.shell->Run(TCmd::FullScreen);
        QVERIFY(!w.shell->FullScreen());
        QVERIFY(!(w.main.windowState() & Qt::WindowFullScreen));
        QTRY_VERIFY(!w.shell->Toolbar().Button(BI_Close)->isVisible());
        // One call for each switch, with the new state.
        QCOMPARE(switched, (QList<bool>{true, false}));
    }
};

// Supplies main with a QApplication and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(CommandShellTest)
#include "command_shell_test.moc"
