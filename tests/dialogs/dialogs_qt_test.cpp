/*
 * Builds the Qt dialogs directly, feeds them words from a small in-memory table, and compares
 * their labels, geometry, visibility and answers with fixed expectations. A key missing from the
 * table comes back as the bare key, so a test can tell an untranslated text from a translated one.
 * Where a test enters a modal loop, it first queues a zero-delay timer that will end it, since the
 * call blocks until the dialog is answered. The help tests share one window and its language
 * settings, so each of them closes that window at its end.
 */
#include "dialogs/qt/about.h"
#include "dialogs/qt/credits.h"
#include "dialogs/qt/dialog_art.h"
#include "dialogs/qt/finish.h"
#include "dialogs/qt/help.h"
#include "dialogs/qt/info.h"
#include "dialogs/qt/quick_help.h"
#include "dialogs/qt/report_command.h"
#include "dialogs/qt/stats_window.h"
#include "dialogs/version.h"
#include "game/file_names.h"
#include "game/game_state.h"
#include "support/recording_ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <map>

using namespace quorl;

namespace {

// A language in force that knows a few keys; others show as the key itself.
TDialogTexts Texts(std::map<std::string, std::string> items) {
    TDialogTexts t;
    // The map is moved into the lambda, so the returned object owns its table. Group and key are
    // joined with a slash: group "Finish" with key "L_Time" finds the item "Finish/L_Time".
    t.lookup = [items = std::move(items)](std::string_view g, std::string_view k) {
        const auto it = items.find(std::string(g) + "/" + std::string(k));
        return it == items.end() ? std::string(k) : it->second;
    };
    return t;
}

// A click as the platform delivers it to the window, so a modal dialog can block it.
void PlatformClick(QWidget* w) {
    // The click goes to the QWindow, which exists only once the top-level widget has been created,
    // so the widget's window must be shown first. The position is therefore mapped from the widget
    // to its window.
    QWindow* window = w->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

// Presses a dialog's button once its modal loop runs.
void ClickWhenShown(const char* buttonName) {
    // The timer fires on the next pass of an event loop, which is the dialog's own loop. Call this
    // before the modal call; afterwards would be too late, as that call does not return until the
    // button is pressed.
    QTimer::singleShot(0, [buttonName] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A dialog that was built but never shown is also a top-level widget and may have a
            // button of the same name. Visibility picks the one whose loop is running, and the
            // return below keeps it to a single click.
            if (!w->isVisible()) continue;
            if (auto* b = w->findChild<QPushButton*>(buttonName)) {
                b->click();
                return;
            }
        }
    });
}

} // namespace

// Each private slot is one test, and Qt Test runs them in the order declared. The tests keep their
// windows on the stack, apart from the splash and the help window, which the dialog code creates
// and hands out.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void quickHelpKeepsTheCloseButtonBesideAShortCaption();
    void quickHelpMovesTheCloseButtonBelowALongCaption();
    void quickHelpClosesPlacesItselfAndPassesKeysOn();
    void quickHelpShowsTheMouseSchemeInForce();
    void infoShowsAJigsawAndASavedGame();
    void finishAnswersSaveOrCancel();
    void windowsAreWideEnoughForTheirTitles();
    void finishShowsTheTimeAndTheBestTime();
    void statisticsListTheRecordsByJigsawAndSize();
    void creditsListTheShippedCredits();
    void aboutClosesOnClickButTheSplashDoesNot();
    void splashStaysForItsMinimumTime();
    void helpShowsTheLanguagesPageInOneWindow();
    void helpFromAModalDialogIsInFrontAndUsable();
    void reportCommandWritesTheScreenAndOpensTheFile();
    void artworkFilesReplaceThePlainDrawings();
};

void DialogsTest::quickHelpKeepsTheCloseButtonBesideAShortCaption() {
    TF_Help help;
    help.ApplyTexts(Texts({{"Quick Help/CB_Show", "Show at start"}}));
    const QRect box = help.ShowBox()->geometry();
    const QRect close = help.CloseButton()->geometry();
    QVERIFY(close.top() < box.bottom()); // one line
    // QRect::right() is left + width - 1, so the + 1 gives the first column past the box. A box
    // with right() 107 needs the button at 124. bottom() takes the same + 1 before the 9 pixel
    // margin.
    QCOMPARE(box.right() + 1 + 16, close.left());
    QCOMPARE(help.height(), close.bottom() + 1 + 9);
    QCOMPARE(help.Panel()->height(), help.height());
}

void DialogsTest::quickHelpMovesTheCloseButtonBelowALongCaption() {
    TF_Help help;
    help.ApplyTexts(Texts({{"Quick Help/CB_Show", "Short"}}));
    const int shortHeight = help.height();
    // The same window gets its texts a second time, so the layout has to be worked out again on
    // each call, not just on the first.
    help.ApplyTexts(Texts(
        {{"Quick Help/CB_Show", "Dieses Fenster bei jedem Programmstart automatisch anzeigen"}}));
    const QRect box = help.ShowBox()->geometry();
    const QRect close = help.CloseButton()->geometry();
    QCOMPARE(box.width(), help.width() - 16);
    // The button drops to a line of its own, 9 pixels under the box: with bottom() at 40 its top
    // has to be 50. The window grows by what this takes, which the height comparison below
    // confirms.
    QCOMPARE(close.top(), box.bottom() + 1 + 9);
    QCOMPARE(help.height(), close.bottom() + 1 + 9);
    QVERIFY(help.height() > shortHeight);
    // The second "+Ctrl or" label takes the same text as the first.
    help.ApplyTexts(Texts({{"Quick Help/L_Ctrl", "+Strg oder"}}));
    QCOMPARE(help.findChild<QLabel*>("L_Ctrl1")->text(), QString("+Strg oder"));
    QCOMPARE(help.findChild<QLabel*>("L_Ctrl")->text(), QString("+Strg oder"));
}

void DialogsTest::quickHelpClosesPlacesItselfAndPassesKeysOn() {
    TF_Help help;
    // Starts as true, so a false can come only from the signal. The click has to change the box's
    // state as well as announce it, hence the two checks.
    bool shown = true;
    QObject::connect(&help, &TF_Help::showAtStartChanged, [&shown](bool on) { shown = on; });
    help.ShowBox()->click();
    QVERIFY(!shown);
    QVERIFY(!help.ShowAtStart());

    std::vector<int> pressed, released;
    help.onKeyPress = [&pressed](QKeyEvent* e) { pressed.push_back(e->key()); };
    help.onKeyRelease = [&released](QKeyEvent* e) { released.push_back(e->key()); };
    help.show();
    // keyClick sends a press and a release, and each must reach its own callback exactly once. A
    // key passed on twice would make the vector longer and fail the comparison.
    QTest::keyClick(&help, Qt::Key_O);
    QCOMPARE(pressed, std::vector<int>{Qt::Key_O});
    QCOMPARE(released, std::vector<int>{Qt::Key_O});

    // The rectangle covers x 100 to 1099, and the frame ends 10 pixels inside it, at 1090.
    // Vertically it is centred: a frame 300 high starts at 50 + (700 - 300) / 2 = 250. The frame
    // geometry is used so that window decorations count too.
    help.PlaceBeside(QRect(100, 50, 1000, 700), 0);
    const QRect frame = help.frameGeometry();
    QCOMPARE(frame.right() + 1, 100 + 1000 - 10);
    QCOMPARE(frame.top(), 50 + (700 - frame.height()) / 2);
    // A main window hardly taller than the box: it leaves the toolbar's buttons free, as far
    // as the window's bottom allows.
    for (const int below : {60, 10}) {
        // The limit of 105 holds while the frame still fits under it. With 60 pixels to spare the
        // lowest possible top is 50 + 60 = 110, so 105 wins; with 10 it is 60, and the frame moves
        // up to stay inside.
        const int h = frame.height() + below;
        help.PlaceBeside(QRect(100, 50, 1000, h), 50 + 55);
        QCOMPARE(help.frameGeometry().top(), std::min(50 + 55, 50 + h - frame.height()));
    }

    help.CloseButton()->setFocus();
    // The key goes to the button that has the focus, not to the window, so Escape must work from a
    // child too. Closing only hides the window, which is why it can be shown again for the
    // button's turn.
    QTest::keyClick(help.CloseButton(), Qt::Key_Escape);
    QVERIFY(!help.isVisible());
    help.show();
    help.CloseButton()->click();
    QVERIFY(!help.isVisible());
}

// The mouse pictures and their modifier words follow the scheme in force, in the language in
// force (English words where the language lacks them). The window is a tool window of its
// main window, not one that stays on top of every other (dialogs come over it).
void DialogsTest::quickHelpShowsTheMouseSchemeInForce() {
    // Declared before the help window, which becomes its child. Locals are destroyed in reverse
    // order, so the child goes first and leaves its parent; the other way round the parent would
    // delete an object on the stack.
    QWidget main;
    const TDialogArt art = PlainDialogArt();
    TF_Help help(&main, art);
    QVERIFY(help.windowFlags() & Qt::Tool);
    QVERIFY(!(help.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(help.parentWidget(), &main);

    auto text = [&help](const char* name) { return help.findChild<QLabel*>(name)->text(); };
    auto right = [&help, &art](const char* name) {
        // The button is told by comparing the shown picture with the artwork the window was given,
        // so both must come from the same art object. A label showing neither picture stops the
        // run instead of passing as "left".
        const QImage shown = help.findChild<QLabel*>(name)->pixmap().toImage();
        if (shown == art.mouseRight.toImage()) return true;
        if (shown != art.mouseLeft.toImage()) qFatal("%s shows no mouse", name);
        return false;
    };
    auto* moveMods = help.findChild<QLabel*>("L_MoveMods");
    struct Case {
        PLAY_P scheme;
        bool cwRight, ccwRight, moveRight;
        const char *cw, *ccw, *move;
    };
    // The third row is a scheme of its own: its two turns differ in both button and modifier, and
    // its move carries two modifiers at once, which are joined into one text.
    const Case cases[] = {
        {PLAY_STANDARD, true, false, true, "+Ctrl or", "+Ctrl or", ""},
        {PLAY_SIMPLE, true, true, false, "or", "+Ctrl or", "+Ctrl"},
        {{0, 2, 1, 1, 1, 6, 0, 0}, false, true, true, "+Alt or", "+Shift or", "+Ctrl+Alt"},
    };
    for (const Case& c : cases) {
        help.SetMouseScheme(c.scheme);
        QCOMPARE(right("I_Mouse1"), c.cwRight);
        QCOMPARE(right("I_Mouse2"), c.ccwRight);
        QCOMPARE(right("I_MouseMove"), c.moveRight);
        QCOMPARE(text("L_Ctrl"), QString(c.cw));
        QCOMPARE(text("L_Ctrl1"), QString(c.ccw));
        QCOMPARE(text("L_MoveMods"), QString(c.move));
        // An empty modifier text must also hide its label. isHidden() is asked because the window
        // is never shown here, and isVisible() would be false in every case.
        QCOMPARE(moveMods->isHidden(), *c.move == 0);
    }
    // A language's own words; "L_Shift" missing from it keeps the English words.
    help.ApplyTexts(Texts({{"Quick Help/L_Or", "oder"},
                           {"Quick Help/L_Alt", "+Alt oder"},
                           {"Quick Help/L_MoveCtrl", "+Strg"}}));
    // The scheme of the last case is still in force, so new texts must show without setting it
    // again. Only the Ctrl part of the move's words is translated, which gives the mixed
    // "+Strg+Alt".
    QCOMPARE(text("L_Ctrl"), QString("+Alt oder"));
    QCOMPARE(text("L_Ctrl1"), QString("+Shift or"));
    QCOMPARE(text("L_MoveMods"), QString("+Strg+Alt"));
    // Now the other order: the scheme changes after the texts were applied, and the language's
    // words must be kept.
    help.SetMouseScheme(PLAY_SIMPLE);
    QCOMPARE(text("L_Ctrl"), QString("oder"));
    // The words and the text after them do not overlap.
    QVERIFY(moveMods->geometry().right() < help.findChild<QLabel*>("L_MoveOW")->x());
}

void DialogsTest::infoShowsAJigsawAndASavedGame() {
    TF_Info info;
    const TDialogTexts texts = Texts({{"Info/L_PieceNum", "Pieces: %d"},
                                      {"Info/FormCaption", "Picture info"},
                                      {"All/B_Ok", "Fine"}});
    info.ApplyTexts(texts);
    QCOMPARE(info.windowTitle(), QString("Picture info"));
    QCOMPARE(info.findChild<QPushButton*>("B_Ok")->text(), QString("Fine"));

    TInfoSource src;
    src.Cur.TotalTileNum = 48;
    src.Cur.Rotate = 1;
    src.sJigName = "<b>bee</b>"; // a name from a file is shown as it is, never as markup
    info.Fill(InfoLabelsOf(src, texts));
    QCOMPARE(info.Label("L_PieceNum")->text(), QString("Pieces: 48"));
    QCOMPARE(info.Label("L_Jig")->textFormat(), Qt::PlainText);
    QCOMPARE(info.Label("L_Jig")->text(), QString("<b>bee</b>"));
    QVERIFY(info.Label("L_Jig1")->isHidden());
    // A property the jigsaw has is shown by an enabled label, one it lacks by a greyed one. Only
    // Rotate was set above, so the borders label stays disabled.
    QVERIFY(info.Label("L_Rotation")->isEnabled());
    QVERIFY(!info.Label("L_Borders")->isEnabled());

    // With a saved game the first line shows that file's name without its folder, and the jigsaw's
    // name moves to the second line in parentheses. Before this the second line was hidden, so a
    // second Fill has to bring it back.
    src.sSolve = "/games/bee half done.sv1";
    info.Fill(InfoLabelsOf(src, texts));
    QCOMPARE(info.Label("L_Jig")->text(), QString("bee half done.sv1"));
    QCOMPARE(info.Label("L_Jig1")->text(), QString("(<b>bee</b>)"));
    QVERIFY(!info.Label("L_Jig1")->isHidden());

    info.SetThumb(QImage(800, 300, QImage::Format_RGB32));
    // The picture is scaled to 256 wide with its proportions kept: 300 * 256 / 800 = 96.
    QCOMPARE(info.Label("I_ShowThumb")->pixmap().size(), QSize(256, 96));

    // Enter in the description closes the dialog.
    QTimer::singleShot(0, [&info] { QTest::keyClick(info.InfoText(), Qt::Key_Return); });
    // Accepted, not Rejected, means the key counts as Ok. The key is queued before exec(), since
    // nothing else would end the loop.
    QCOMPARE(info.exec(), int(QDialog::Accepted));
}

void DialogsTest::finishAnswersSaveOrCancel() {
    TF_Finish plain;
    plain.ApplyTexts({}); // no language in force: the designed texts stay
    QCOMPARE(plain.windowTitle(), QString("Finish the puzzle"));
    QCOMPARE(plain.L_Congratulations->text(), QString("Congratulations!"));
    QVERIFY(plain.B_Save->isDefault());

    const TDialogTexts texts = Texts({{"Finish/B_Save", "Speichern"}});
    // Queued first, because AskSaveFinished returns only when its dialog has been answered. Save
    // gives true and Cancel false.
    ClickWhenShown("B_Save");
    QVERIFY(AskSaveFinished(texts, nullptr));
    ClickWhenShown("B_Cancel");
    QVERIFY(!AskSaveFinished(texts, nullptr));

    TF_Finish translated;
    translated.ApplyTexts(texts);
    QCOMPARE(translated.B_Save->text(), QString("Speichern"));
    QCOMPARE(translated.B_Cancel->text(), QString("B_Cancel")); // from All, missing here
}

// A window manager shows the title in a bold face beside its icon and buttons, and cuts it
// when the window is narrower: the finish window and the quick help are wide enough for their
// titles in every language.
void DialogsTest::windowsAreWideEnoughForTheirTitles() {
    for (const char* title : {"Finish the puzzle", "Puzzle fertig",
                              "\xd0\x9a\xd1\x80\xd0\xb0\xd1\x82\xd0\xba\xd0\xb0\xd1\x8f "
                              "\xd1\x81\xd0\xbf\xd1\x80\xd0\xb0\xd0\xb2\xd0\xba\xd0\xb0",
                              "A much longer caption that a translator might well write"}) {
        const TDialogTexts texts =
            Texts({{"Finish/FormCaption", title}, {"Quick Help/FormCaption", title}});
        TF_Finish f;
        f.ApplyTexts(texts);
        TF_Help help;
        help.ApplyTexts(texts);
        QFont bold = f.font();
        bold.setBold(true);
        const QString shown = QString::fromUtf8(title) + QString::fromUtf8(" \xe2\x80\x94 ") +
                              QGuiApplication::applicationDisplayName();
        // The width is measured in bold for the caption, the dash and the application's name
        // together, plus 100 pixels for what the title bar holds besides. A text 230 pixels wide
        // thus asks for a window of at least 330.
        const int needed = QFontMetrics(bold).horizontalAdvance(shown) + 100;
        QVERIFY2(f.minimumWidth() >= needed, title);
        QVERIFY2(help.width() >= needed, title);
        // adjustSize() fits the window to its contents, which may be narrower than the title. The
        // minimum width has to keep it from shrinking below that.
        f.adjustSize();
        QVERIFY(f.width() >= f.minimumWidth());
    }
}

void DialogsTest::finishShowsTheTimeAndTheBestTime() {
    const TDialogTexts texts = Texts({{"Finish/L_Time", "Zeit: %s"},
                                      {"Finish/L_BestTime", "Bestzeit: %s"},
                                      {"Finish/L_NewBest", "Neue Bestzeit!"}});
    TF_Finish f;
    f.ApplyTexts(texts);
    f.SetTimes({}, texts); // no time known: nothing about it
    QVERIFY(f.L_Time->isHidden() && f.L_BestTime->isHidden());
    // Times are in milliseconds: 65,000 is 1 minute 5 seconds, shown as 0:01:05, and 61,000 is
    // 0:01:01.
    f.SetTimes({65'000, 61'000, false}, texts);
    QVERIFY(!f.L_Time->isHidden());
    QCOMPARE(f.L_Time->text(), QString("Zeit: 0:01:05"));
    QCOMPARE(f.L_BestTime->text(), QString("Bestzeit: 0:01:01"));
    // With the flag set, the best-time label announces the new record, and the older 61,000 passed
    // beside it is not shown.
    f.SetTimes({59'000, 61'000, true}, texts);
    QCOMPARE(f.L_BestTime->text(), QString("Neue Bestzeit!"));
    // The labels never take markup from a text.
    QCOMPARE(f.L_Time->textFormat(), Qt::PlainText);
}

void DialogsTest::statisticsListTheRecordsByJigsawAndSize() {
    TStatsBook book;
    // The values are games started, games solved and the best time in milliseconds, with -1 for
    // none. The totals add up over both records: 3 + 1 = 4 started, 2 + 0 = 2 solved. 754,000 ms
    // is 12 * 60 + 34 seconds, so 0:12:34.
    book.best[{"Lighthouse", 300, 4, false}] = {3, 2, 754'000};
    book.best[{"<b>Harbour</b>", 48, 9, true}] = {1, 0, -1};
    const TDialogTexts texts = Texts({{"Info/Stats_Started", "Begonnen: %d"},
                                      {"Info/Stats_Solved", "Gel\xc3\xb6st: %d"},
                                      {"Load/Save Form/Shapes4", "Klassisches Gitter"}});
    TF_Stats w;
    w.Fill(book, texts);
    QCOMPARE(w.L_Started->text(), QString("Begonnen: 4"));
    QCOMPARE(w.L_SolvedNum->text(), QString::fromUtf8("Gel\xc3\xb6st: 2"));
    QCOMPARE(w.L_BestTimes->text(), QString("Stats_BestTimes"));
    QCOMPARE(w.LV_Best->rowCount(), 2);
    // Sorted by name; a shape number no style has shows as the number; no time: "-".
    QCOMPARE(w.LV_Best->item(0, 0)->text(), QString("<b>Harbour</b>"));
    QCOMPARE(w.LV_Best->item(0, 2)->text(), QString("9"));
    QCOMPARE(w.LV_Best->item(0, 6)->text(), QString("-"));
    QCOMPARE(w.LV_Best->item(1, 2)->text(), QString("Klassisches Gitter"));
    QCOMPARE(w.LV_Best->item(1, 4)->text(), QString("3"));
    QCOMPARE(w.LV_Best->item(1, 6)->text(), QString("0:12:34"));
    // Filling again replaces the rows instead of adding to them, and an empty book changes the
    // heading too. Neither heading is in the table, so the keys themselves show which one was
    // chosen.
    w.Fill({}, texts);
    QCOMPARE(w.LV_Best->rowCount(), 0);
    QCOMPARE(w.L_BestTimes->text(), QString("Stats_NoGames"));
}

void DialogsTest::creditsListTheShippedCredits() {
    const std::vector<std::string> names = BuiltInCreditsList();
    QVERIFY(std::find(names.begin(), names.end(), "Derek Jensen") != names.end());
    TF_Credits credits(names);
    credits.ApplyTexts(Texts({{"Credits/L_Thanks", "Danke an:"}}));
    QCOMPARE(credits.L_Thanks->text(), QString("Danke an:"));
    QCOMPARE(credits.M_Names->count(), int(names.size()));
    credits.show();
    // A widget has the keyboard focus only in a window that is shown and active, so the wait must
    // come before the focus check.
    QVERIFY(QTest::qWaitForWindowExposed(&credits));
    QVERIFY(credits.B_Ok->hasFocus());
}

void DialogsTest::aboutClosesOnClickButTheSplashDoesNot() {
    QPixmap picture(300, 200);
    picture.fill(Qt::darkCyan);
    TF_AboutQuorlZub about(TAboutMode::Dialog, picture);
    about.ApplyTexts(Texts({{"About/FormCaption", "Über"}}));
    QCOMPARE(about.windowTitle(), QString("Über"));
    // The window takes its size from the picture.
    QCOMPARE(about.size(), QSize(300, 200));
    QVERIFY(about.Frame()->isHidden());
    QCOMPARE(about.Label("L_Version")->text(), QString(QUORL_VERSION_TEXT));
    QCOMPARE(about.Label("L_Date")->text(), QString(QUORL_RELEASE_DATE_TEXT));
    const QLabel* version = about.Label("L_Version");
    const QLabel* shadow = about.Label("L_VersionShadow");
    QCOMPARE(shadow->pos(), version->pos() + QPoint(1, 1));
    // The click lands on a label, not on the dialog itself, so clicks on the children must close
    // it too.
    QTimer::singleShot(0, [&about] { QTest::mouseClick(about.Label("L_Web"), Qt::LeftButton); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));

    // The splash shows its frame and stays on top, and neither a click nor Return may end it. That
    // is left to CloseSplashWhenDue.
    auto splash = ShowSplash(picture);
    QVERIFY(splash->isVisible());
    QVERIFY(!splash->Frame()->isHidden());
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QTest::mouseClick(splash->Picture(), Qt::LeftButton);
    QTest::keyClick(splash.get(), Qt::Key_Return);
    QVERIFY(splash->isVisible());
}

void DialogsTest::splashStaysForItsMinimumTime() {
    QElapsedTimer since;
    // The clock starts before the splash is made, so the time spent on making it counts towards
    // the minimum. If 20 ms have gone by at the call below, about 40 of the 60 are left to wait.
    // The call also clears the caller's pointer.
    since.start();
    auto splash = ShowSplash();
    CloseSplashWhenDue(splash, since, 60);
    QVERIFY(since.elapsed() >= 60);
    QVERIFY(!splash);
}

void DialogsTest::helpShowsTheLanguagesPageInOneWindow() {
    QTemporaryDir empty;
    // An empty folder has no page in any language, so the request fails, and it must not leave an
    // empty window behind. The folder is passed with its closing slash.
    SetHelpLanguage(empty.path().toStdString() + "/", "english");
    QVERIFY(!ShowHelpPage("open.htm"));
    QVERIFY(!ExistingHelpWindow());

    const std::string languageDir = std::string(QUORL_BUILD_DATA_DIR) + "/language/";
    SetHelpLanguage(languageDir, "russian");
    QVERIFY(ShowHelpPage("open.htm"));
    THelpWindow* window = ExistingHelpWindow();
    QVERIFY(window && window->isVisible());
    // The page is asked for as .htm but opened as .html, from the folder named after the language.
    QVERIFY(window->Browser()->source().toLocalFile().endsWith("/help/russian/open.html"));
    QVERIFY(window->Browser()->toPlainText().contains(QString::fromUtf8("Открытие пазла")));

    // A language without a help folder falls back to the English pages. This request also opens
    // the index page, although the name asked for is a different one.
    SetHelpLanguage(languageDir, "klingon");
    QVERIFY(ShowHelpPage("cont-zub.htm"));
    QCOMPARE(ExistingHelpWindow(), window); // reused
    QVERIFY(window->Browser()->source().toLocalFile().endsWith("/help/english/index.html"));
    QCOMPARE(window->windowTitle(), QString("Quorl Jigsaw Zubrina"));
    CloseHelpWindow();
    QVERIFY(!ExistingHelpWindow());
}

// Help asked for from a modal dialog belongs to that dialog: in front of it, not blocked by it,
// closed by its Close button or Esc.
void DialogsTest::helpFromAModalDialogIsInFrontAndUsable() {
    SetHelpLanguage(std::string(QUORL_BUILD_DATA_DIR) + "/language/", "english");
    QWidget main;
    auto* behind = new QPushButton("behind", &main);
    main.show();
    QDialog dialog(&main);
    // Modality is set by hand and the dialog opened with show(), not exec(), so the block is in
    // force while the test goes on running.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setGeometry(200, 150, 400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The modal dialog blocks the main window's clicks, as it does the player's.
    bool clickedBehind = false;
    connect(behind, &QPushButton::clicked, [&] { clickedBehind = true; });
    // This has to fail first. If the click got through the modal dialog, the later click on the
    // help window's button would prove nothing about the help window being usable.
    PlatformClick(behind);
    QVERIFY(!clickedBehind);

    SetHelpTexts(Texts({{"All/B_Close", "Schließen"}}));
    QVERIFY(ShowHelpPage("options.htm", &dialog));
    THelpWindow* help = ExistingHelpWindow();
    QVERIFY(help && help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // Being owned by the dialog is what exempts the help window from its modal block and keeps it
    // in front.
    QCOMPARE(help->windowHandle()->transientParent(), dialog.windowHandle());
    QCOMPARE(help->windowType(), Qt::Dialog); // the type window managers keep over its owner
    // Just the centre is checked, since the help window may be larger than the dialog's 400 by
    // 300.
    QVERIFY(dialog.frameGeometry().contains(help->frameGeometry().center()));
    QCOMPARE(help->CloseButton()->text(), QString("Schließen"));
    PlatformClick(help->CloseButton());
    QVERIFY(!help->isVisible());

    // Closing hid the window without deleting it, so the pointer taken earlier still holds and the
    // same window comes back.
    QVERIFY(ShowHelpPage("options.htm", &dialog));
    QVERIFY(help->isVisible());
    // The key is sent to the text view, so Escape must work from where the player reads.
    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());

    // Open when the dialog closes: it goes on in front of the window under the dialog, and
    // goes with that window.
    QVERIFY(ShowHelpPage("options.htm", &dialog));
    dialog.hide();
    QCOMPARE(ExistingHelpWindow(), help);
    // It is the same window under a new parent. Qt hides a widget when its parent changes, so the
    // visibility check that follows shows it was brought back.
    QCOMPARE(help->parentWidget(), &main);
    QVERIFY(help->isVisible());
    main.hide();
    QVERIFY(!help->isVisible());
    // These texts are kept apart from the window and would outlast it, so the English word is put
    // back for whatever runs next.
    SetHelpTexts(Texts({{"All/B_Close", "Close"}}));
    CloseHelpWindow();
}

void DialogsTest::reportCommandWritesTheScreenAndOpensTheFile() {
    QTemporaryDir dir;
    FILE_NAMES names;
    names.sDocumentsDir = dir.path().toStdString() + "/";
    names.sProgramDir = names.sDocumentsDir;
    names.sPlayerJigDir = names.sDocumentsDir;
    TGameState game;
    quorl::test::RecordingUi ui;
    std::vector<std::string> opened;
    // Records the path instead of starting a program, and reports success so that the command runs
    // to its end.
    const auto opener = [&opened](const std::string& path) {
        opened.push_back(path);
        return TResult::Success();
    };
    QVERIFY(CreateReportCommand(game, TAppFlags{}, TReportSettings{}, names, ui, opener));
    const std::string path = names.sDocumentsDir + "quorl-report.txt";
    QCOMPARE(opened, std::vector<std::string>{path});
    QFile file(QString::fromStdString(path));
    // Opened without the text flag, so the carriage returns stay in the data and the CRLF line
    // ends can be checked.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(text.contains(QString("\r\nScreenW = %1, ScreenH = %2\r\n")
                              .arg(screen->size().width())
                              .arg(screen->size().height())));
    QVERIFY(text.contains("\r\n" + QString(QUORL_VERSION_TEXT) + "\r\n"));
    // The game state is fresh and holds no jigsaw, so that section must be left out altogether.
    QVERIFY(!text.contains("------ Jigsaw ------"));
    QVERIFY(text.contains("Exe date = "));
    QVERIFY(ui.messages.empty());
}

void DialogsTest::artworkFilesReplaceThePlainDrawings() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("pictures"));
    QImage tick(16, 16, QImage::Format_ARGB32);
    tick.fill(QColor(10, 200, 30));
    // PNG keeps colours exactly, so the loaded picture can be compared by the colour of one pixel.
    QVERIFY(tick.save(dir.path() + "/pictures/tick.png"));
    QFile broken(dir.path() + "/pictures/side1.png");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes out what the file object still buffers; only then does the loader find the
    // bytes on disk.
    broken.close();

    const TDialogArt art = LoadDialogArt(dir.path().toStdString() + "/");
    QCOMPARE(art.tick.toImage().pixelColor(8, 8), QColor(10, 200, 30));
    const TDialogArt plain = PlainDialogArt();
    QCOMPARE(art.side1.size(), plain.side1.size()); // unreadable: the plain drawing stays
    // No about picture was put in the folder, so a missing file must leave the plain drawing just
    // as an unreadable one does.
    QCOMPARE(art.about.size(), plain.about.size());
    QVERIFY(!art.mouseLeft.isNull());

    // The artwork the build draws is found under the names the generators give it.
    const QString pictures = QString(QUORL_BUILD_DATA_DIR) + "/pictures/";
    const TDialogArt shipped = LoadDialogArt(std::string(QUORL_BUILD_DATA_DIR) + "/");
    const std::pair<const char*, const QPixmap*> files[] = {
        {"about.png", &shipped.about},
        {"mouse_wheel.png", &shipped.wheel},
        {"key_f1.png", &shipped.keyF1},
        {"side2.png", &shipped.side2},
        {"tool_download.png", &shipped.download},
        {"tool_menu.png", &shipped.menu}};
    // QImage's comparison also looks at the pixel format, and a pixmap may hold another one than
    // the file. Converting first leaves only the pixels to differ.
    for (const auto& [name, pixmap] : files)
        QCOMPARE(pixmap->toImage(),
                 QImage(pictures + name).convertToFormat(pixmap->toImage().format()));
}

// Supplies main() with the application object that widgets need. The moc include has to follow the
// class, because the class is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "dialogs_qt_test.moc"
