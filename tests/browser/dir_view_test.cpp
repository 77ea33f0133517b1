/*
 * Runs the real jigsaw and saved-game dialog against a temporary folder and drives it as a player
 * would. Run and Open block until the dialog closes, so a test first queues its actions with a
 * zero timer, which fires inside the dialog's own event loop; the actions note what they see and
 * close the dialog, and the comparisons follow afterwards. Message boxes and other dialogs raised
 * on the way block in turn, so polling helpers answer them. init builds fresh folders, names,
 * flags and game state before each test, and the dialog works on those same objects.
 */
#include "browser/dialog_place.h"
#include "browser/qt/dir_view.h"
#include "game/jigsaw_writer.h"
#include "lang/qt/captions.h"
#include "raster/image_io.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace quorl {
namespace fs = std::filesystem;

// Answers the dialogs that come up over `owner`, one step each, in order; a dialog no step is
// left for is closed, so a test never hangs on it.
class DialogSteps : public QObject {
public:
    // A modal dialog runs a nested event loop inside the call that raised it, so the test code
    // cannot go on to answer it. The timer still fires in that loop, and that is where the steps
    // run.
    DialogSteps(QWidget* owner, QList<std::function<void(QWidget*)>> steps)
        : owner_(owner), steps_(std::move(steps)) {
        poll_.setInterval(5);
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* m = QApplication::activeModalWidget();
            // The owner is itself modal while it is shown, so it has to be told apart from what
            // comes up over it. A dialog already handled is skipped too, since it can stay active
            // for further ticks.
            if (!m || m == owner_ || m == last_) return;
            // Noted before the step runs, because a step may let events through and the timer
            // would then meet the same dialog again.
            last_ = m;
            if (steps_.isEmpty()) {
                unexpected << m->metaObject()->className();
                m->close();
                return;
            }
            // The step leaves the list before it is called, so a tick during the step already sees
            // the next one at the front.
            steps_.takeFirst()(m);
        });
        poll_.start();
    }
    // Class names of the dialogs that had to be closed because no step was left; a test compares
    // this with an empty list.
    QStringList unexpected;

private:
    QWidget* owner_;
    QWidget* last_ = nullptr;
    QList<std::function<void(QWidget*)>> steps_;
    QTimer poll_;
};

// Answers the message boxes the dialog raises, in order, and keeps their texts.
class BoxAnswers : public QObject {
public:
    // The answers must match the boxes in number and order, and each box must have the button
    // named for it, since the button is looked up and clicked without a check.
    explicit BoxAnswers(QList<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
        poll_.setInterval(5);
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || answers_.isEmpty()) return;
            // The text is taken before the click, which ends the box.
            texts << box->text();
            box->button(answers_.takeFirst())->click();
        });
        poll_.start();
    }
    // Zero after a run shows that as many questions came up as the test expected.
    [[nodiscard]] qsizetype Left() const { return answers_.size(); }
    QStringList texts;

private:
    QList<QMessageBox::StandardButton> answers_;
    QTimer poll_;
};

// Presses Return on every message box the dialog raises, as a player hurrying through does.
class ReturnPresser : public QObject {
public:
    // No button is chosen here: the key goes to the box itself, so its default button decides.
    // That is what the tests want to find out. The texts show which questions were really asked.
    ReturnPresser() {
        poll_.setInterval(5);
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            texts << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll_.start();
    }
    QStringList texts;

private:
    QTimer poll_;
};

// A player's folders with a few jigsaws and odd entries.
class DirViewTest : public QObject {
    Q_OBJECT

    fs::path root_;
    FILE_NAMES fn_;
    TLangTexts texts_;
    TGameState g_;
    // Shared with the dialog, not just handed to it: tests change the loaded game's path while the
    // dialog is open and read back the marks that a deletion sets.
    TAppFlags flags_;
    TLevelChoices remembered_; // what the main window hands the dialog from the settings

    // Encodes a picture whose colour rises by one per column, so it is not a plain area. The low
    // byte is red: with 0x204080 red starts at 0x80, and from column 128 on the sum carries into
    // green. An empty vector means the bitmap could not be created.
    static std::vector<uint8_t> Png(int w, int h, TColor c) {
        TMyBitmap b;
        if (!b.Create24(w, h)) return {};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, c + static_cast<TColor>(x));
        return EncodePng(b);
    }
    // Replaces a file of the same name, which one test uses to change a jigsaw during browsing. A
    // failed QVERIFY leaves only this helper; the test is marked as failed but runs on.
    void MakeJigsaw(const std::string& name, int w, int h) const {
        const TResultOf<TJigsawParts> parts = MakeJigsawParts(Png(w, h, 0x204080), "info", name);
        QVERIFY(parts);
        QVERIFY(WriteJigsawFile(fn_.sPlayerJigDir + name, *parts));
    }
    // Without an argument the dialog has no reader for saved games, and the two callbacks for
    // extra jigsaws stay empty in either case. The remembered choices are set here as the main
    // window would do it.
    std::unique_ptr<TF_DirView>
    Dialog(std::function<bool(const std::string&, TMyBitmap&, JIG_P*)> readSaved = {}) {
        auto dlg = std::make_unique<TF_DirView>(
            TDirViewContext{g_, flags_, fn_, texts_, std::move(readSaved), {}, {}});
        dlg->SetRemembered(remembered_);
        return dlg;
    }
    // Looks the text up in the loaded language file, so the expected texts follow its wording.
    // Every %s is replaced by the name, and with no name it simply disappears.
    QString Text(const char* key, const QString& name = {}) const {
        return QString::fromStdString(texts_.LookupLines(LG_LOAD_SAVE_FORM, key))
            .replace("%s", name);
    }
    static void Select(QListView* lv, const QString& caption) {
        // Exact matching keeps "b" from finding "broken"; the search stops at the first hit.
        const QModelIndexList hit = lv->model()->match(lv->model()->index(0, 0), Qt::DisplayRole,
                                                       caption, 1, Qt::MatchExactly);
        QVERIFY(!hit.isEmpty());
        // The list needs the focus as well as the selection, since the tests go on to send it
        // keys.
        lv->setFocus();
        lv->selectionModel()->setCurrentIndex(hit.first(), QItemSelectionModel::ClearAndSelect);
    }
    // Opens the list's pop-up menu and triggers its item `key`.
    void Menu(QListView* lv, const char* key) const {
        // Sends the signal a right click would cause. The menu has to open without blocking,
        // because the next line looks for it as the active pop-up.
        emit lv->customContextMenuRequested(QPoint(4, 4));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* a : menu->actions())
            if (a->text() == Text(key)) {
                // The pop-up goes first, since the item may raise a modal message box before
                // trigger returns.
                menu->close();
                QVERIFY(a->isEnabled());
                a->trigger();
                return;
            }
        // Reached when no item has this text; the key is the failure message.
        QFAIL(key);
    }
    // Creates the file or cuts an existing one down to the given text. One letter will do where a
    // test looks only at names.
    void Touch(const fs::path& p, const char* text = "x") const { std::ofstream(p) << text; }
    static std::string Contents(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Reads the model row by row, so the result shows the order of the list as well as its
    // content.
    static QStringList Captions(QListView* lv) {
        QStringList out;
        for (int r = 0; r < lv->model()->rowCount(); ++r)
            out << lv->model()->index(r, 0).data().toString();
        return out;
    }

private slots:
    void init() {
        // One folder per process: suites of other checkouts may run at the same time.
        root_ = fs::temp_directory_path() /
                ("quorl_dir_view_test_" + std::to_string(QCoreApplication::applicationPid()));
        // An aborted run skips cleanup, and a later process can get the same id.
        fs::remove_all(root_);
        fs::create_directories(root_ / "jigs");
        fs::create_directories(root_ / "saves");
        // The same test object serves all tests, so a shipped list or pictures folder set by one
        // must not reach the next.
        fn_ = {};
        // The folder names end in a slash because file names are appended to them directly.
        fn_.sPlayerJigDir = (root_ / "jigs").string() + "/";
        fn_.sSolveDir = (root_ / "saves").string() + "/";
        fn_.sTempPicFile = (root_ / "temp.tmp").string();
        fn_.sProgramDir = std::string(QUORL_BUILD_DATA_DIR) + "/";
        // Later lookups and captions depend on this file, so init fails here if it cannot be
        // loaded.
        QVERIFY(texts_.LoadFile(std::string(QUORL_BUILD_DATA_DIR) + "/language/english.lng"));
        g_ = TGameState();
        flags_ = TAppFlags();
        remembered_ = {5, 0, 0, 0, 1, 1}; // level 5, spread out, fitted
        // The names are made out of order and in mixed case: the list has to sort A before b. The
        // capital extension of c.QRL keeps that file out of the list.
        MakeJigsaw("b.qrl", 400, 300);
        MakeJigsaw("A.qrl", 300, 200);
        MakeJigsaw("c.QRL", 300, 200);
        // A folder with a jigsaw's extension must be neither listed nor deleted.
        fs::create_directory(root_ / "jigs" / "d.qrl");
        // This one has the right name but no jigsaw inside, so it is listed, keeps the placeholder
        // picture and cannot be opened.
        std::ofstream(root_ / "jigs" / "broken.qrl") << "not a jigsaw";
        // What a killed install leaves behind: a whole jigsaw under a hidden name.
        fs::copy_file(root_ / "jigs" / "A.qrl", root_ / "jigs" / ".quorl-install-Ab12Cd.qrl");
    }
    void cleanup() { fs::remove_all(root_); }

    // The list, its order, the thumbnails, and OK going through the level page.
    void opensAJigsawThroughTheLevelPage() {
        auto dlg = Dialog();
        QStringList captions;
        QString okAfterList;
        int levelTab = -1;
        // Runs once Open has started the dialog's event loop. The locals can be captured by
        // reference because Open does not return before the dialog is closed.
        QTimer::singleShot(0, dlg.get(), [&] {
            captions = Captions(dlg->JigsList());
            // Drives the thumbnail loading by hand until it is done, so the test does not depend
            // on timer speed.
            while (!dlg->ThumbsDone())
                dlg->ThumbTick();
            okAfterList = dlg->OkButton()->text();
            // On the list page OK only leads on; the second click, made on the level page,
            // accepts.
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton); // Next: to the level page
            levelTab = dlg->Tabs()->currentIndex();
            dlg->PieceSizeBar()->setValue(9);
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
        // With no path given the dialog settles on the first entry, so A.qrl is what comes back.
        const std::optional<TStartRequest> chosen = dlg->Open({});
        QCOMPARE(captions, (QStringList{"A", "b", "broken"}));
        QCOMPARE(okAfterList, QString("Next"));
        QCOMPARE(levelTab, 2);
        QVERIFY(chosen);
        QCOMPARE(chosen->path, fn_.sPlayerJigDir + "A.qrl");
        QCOMPARE(chosen->jigsaw.ImageW, 300);
        QCOMPARE(chosen->jigsaw.Level, 9);
        QCOMPARE(chosen->jigsaw.SpreadOut, 1);
        QVERIFY(chosen->jigsaw.TotalTileNum >= 1);
        QCOMPARE(chosen->preview.Width(), 240); // the jigsaw's stored preview
        QVERIFY(!chosen->seed);                 // the seed panel is hidden
        QCOMPARE(dlg->Remembered().Level, 9);
        // Browsing and choosing wrote nothing of the game.
        QCOMPARE(g_.params.Pending, JIG_P{});
        QCOMPARE(g_.params.Defaults, JIG_P{});
        // Placeholder plus the two readable jigsaws; the broken one keeps the placeholder.
        QCOMPARE(dlg->ThumbBytes(), size_t{3} * 180 * 135 * 3);
    }

    // OK hands over what was read while browsing: the file is not read again. The seed box
    // counts only while it is shown (Ctrl and a click on the button bar), and a Cancel keeps
    // the choices made on the page.
    void okHandsOverWhatWasPreviewed() {
        auto dlg = Dialog();
        // One showing of the same dialog: go to the level page, change the file on disk, set the
        // seed and the level, then accept or cancel. Using one dialog throughout shows what
        // carries over between showings.
        auto open = [&](bool toggleSeed, const char* seed, bool ok) {
            QTimer::singleShot(0, dlg.get(), [&, toggleSeed, seed, ok] {
                QTest::mouseClick(dlg->OkButton(), Qt::LeftButton); // Next: A.qrl previewed
                // The jigsaw was 300 pixels wide when it was previewed and is 320 from now on, so
                // the width in the answer tells which state was used.
                MakeJigsaw("A.qrl", 320, 240); // changed behind the dialog's back
                if (toggleSeed)
                    QTest::mouseClick(dlg.get(), Qt::LeftButton, Qt::ControlModifier,
                                      QPoint(4, dlg->height() - 4));
                // The text is entered even while the box is hidden, so the test can show that
                // hidden text is ignored.
                dlg->findChild<QLineEdit*>("E_Seed")->setText(seed);
                dlg->PieceSizeBar()->setValue(8);
                if (ok)
                    QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
                else
                    dlg->reject();
            });
            return dlg->Open({});
        };
        // The first Ctrl click shows the seed box. The spaces around 42 do not keep it from being
        // read as a number.
        const std::optional<TStartRequest> first = open(true, " 42 ", true);
        QVERIFY(first);
        QCOMPARE(first->jigsaw.ImageW, 300); // as previewed
        QCOMPARE(first->seed, std::optional<int32_t>(42));
        // The box stayed shown from the last time, so the same click now hides it. This showing
        // reads the file anew and finds the width of 320.
        const std::optional<TStartRequest> second = open(true, "42", true); // seed box hidden
        QVERIFY(second);
        QCOMPARE(second->jigsaw.ImageW, 320);
        QVERIFY(!second->seed);
        // Level 3 is set first so that the 8 found after the cancel must come from that showing
        // and not from the earlier ones.
        remembered_.Level = 3;
        dlg->SetRemembered(remembered_);
        QVERIFY(!open(false, "", false));
        QCOMPARE(dlg->Remembered().Level, 8);
        QCOMPARE(g_.params.Defaults, JIG_P{});
    }

    // Extra Jigsaws runs the downloads and then selects the first jigsaw they installed, which
    // they name by its full path.
    void extraJigsawsSelectsWhatWasInstalled() {
        int runs = 0;
        // Built by hand because Dialog() leaves the last two callbacks empty. Here the first
        // installs new.qrl and the second gives its full path.
        auto dlg = std::make_unique<TF_DirView>(
            TDirViewContext{g_,
                            flags_,
                            fn_,
                            texts_,
                            {},
                            [&] {
                                ++runs;
                                MakeJigsaw("new.qrl", 300, 200);
                            },
                            [&] { return fn_.sPlayerJigDir + "new.qrl"; }});
        bool shown = false;
        QString typed;
        QTimer::singleShot(0, dlg.get(), [&] {
            // Visibility has to be read while the dialog is up; after the run it would be false
            // for a button that had been shown.
            shown = dlg->ExtraButton()->isVisible();
            dlg->ExtraButton()->click();
            // Read straight after the click, so the download and the new selection must be
            // complete when the click returns.
            typed = dlg->FileNameEdit()->text();
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_OPEN, {});
        QVERIFY(shown);
        QCOMPARE(runs, 1);
        QCOMPARE(typed, QString("new.qrl"));
        QCOMPARE(dlg->JigsList()->currentIndex().data().toString(), QString("new"));
    }

    // A broken jigsaw cannot be opened; a preselected one is shown.
    void brokenJigsawDisablesOk() {
        auto dlg = Dialog();
        // Starts as true, so the test also fails if the queued code never runs.
        bool okEnabled = true;
        QString name;
        QTimer::singleShot(0, dlg.get(), [&] {
            okEnabled = dlg->OkButton()->isEnabled();
            name = dlg->FileNameEdit()->text();
            dlg->reject();
        });
        // Run gives back an empty path when the dialog is rejected.
        QVERIFY(dlg->Run(TF_DirView::MODE_OPEN, fn_.sPlayerJigDir + "broken.qrl").empty());
        QCOMPARE(name, QString("broken.qrl"));
        QVERIFY(!okEnabled);
    }

    // Delete one (cancelled, then done), a shipped jigsaw refused, Del All keeping it.
    void deletesJigsawsThroughTheMessageBoxes() {
        // Shipped jigsaws are listed by file name alone, without the folder.
        fn_.aShippedList = {"A.qrl"};
        auto dlg = Dialog();
        // In order: b kept, b deleted, the refusal for A confirmed, then Delete All turned down
        // and agreed to.
        BoxAnswers answers({QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::No,
                            QMessageBox::Yes});
        QStringList afterCancel, afterOne, afterNo, afterAll;
        QString nameAfterOne;
        QTimer::singleShot(0, dlg.get(), [&] {
            QListView* lv = dlg->JigsList();
            Select(lv, "b");
            // keyClick returns after the box has been answered, so the captions on the next line
            // already show the outcome.
            QTest::keyClick(lv, Qt::Key_Delete); // asked, cancelled
            afterCancel = Captions(lv);
            QTest::keyClick(lv, Qt::Key_Delete); // asked, deleted
            afterOne = Captions(lv);
            nameAfterOne = dlg->FileNameEdit()->text();
            Select(lv, "A");
            // The refusal is a plain message with nothing to decide, but it still takes one of the
            // prepared answers.
            QTest::keyClick(lv, Qt::Key_Delete); // shipped: refused
            Menu(lv, "PMI_JigsDelAll");          // No
            afterNo = Captions(lv);
            Menu(lv, "PMI_JigsDelAll"); // Yes
            afterAll = Captions(lv);
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_OPEN, {});
        QCOMPARE(answers.Left(), 0);
        QCOMPARE(answers.texts, (QStringList{Text("Q_DeleteFile", "b"), Text("Q_DeleteFile", "b"),
                                             Text("MS_CantDeleteFile", "A"), Text("Q_DelAllJigs"),
                                             Text("Q_DelAllJigs")}));
        QCOMPARE(afterCancel, (QStringList{"A", "b", "broken"}));
        QCOMPARE(afterOne, (QStringList{"A", "broken"}));
        QCOMPARE(nameAfterOne, QString("broken.qrl")); // the item now at the same place
        QCOMPARE(afterNo, afterOne);
        QCOMPARE(afterAll, QStringList{"A"});
        const fs::path jigs = root_ / "jigs";
        QVERIFY(!fs::exists(jigs / "b.qrl") && !fs::exists(jigs / "broken.qrl"));
        QVERIFY(fs::exists(jigs / "A.qrl")); // shipped
        QVERIFY(fs::exists(jigs / "c.QRL")); // never listed, never touched
        QVERIFY(fs::is_directory(jigs / "d.qrl"));
        QVERIFY(fs::exists(jigs / ".quorl-install-Ab12Cd.qrl")); // hidden: not ours to list
    }

    // Return on a question that destroys something answers No: deleting one file, all of a
    // list, and replacing a saved game all keep the files.
    void aStrayReturnDestroysNothing() {
        const fs::path saves = root_ / "saves";
        // The file has known content, so the end of the test can tell a kept game from one
        // replaced under the same name.
        Touch(saves / "one.sv1", "one game");
        // A hidden name has the right extension, yet it must not appear among the games.
        Touch(saves / ".hidden.sv1");
        auto dlg = Dialog();
        // Lives through both showings, so its texts hold the questions of open mode followed by
        // the one of save mode.
        ReturnPresser presser;
        QStringList jigs, games, jigsAfter, gamesAfter;
        QTimer::singleShot(0, dlg.get(), [&] {
            QListView* lv = dlg->JigsList();
            jigs = Captions(lv);
            Select(lv, "b");
            QTest::keyClick(lv, Qt::Key_Delete);
            Menu(lv, "PMI_JigsDelAll");
            jigsAfter = Captions(lv);
            lv = dlg->GamesList();
            games = Captions(lv);
            Select(lv, "one");
            QTest::keyClick(lv, Qt::Key_Delete);
            Menu(lv, "PMI_GamesDelAll");
            gamesAfter = Captions(lv);
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_OPEN, {});
        QCOMPARE(jigs, (QStringList{"A", "b", "broken"}));
        QCOMPARE(jigsAfter, jigs);
        QCOMPARE(games, QStringList{"one"});
        QCOMPARE(gamesAfter, games);
        bool stillOpen = false;
        QTimer::singleShot(0, dlg.get(), [&] {
            // Typed without an extension, the name still stands for one.sv1, and that is why the
            // question comes up.
            dlg->FileNameEdit()->setText("one");
            QTest::keyClick(dlg->FileNameEdit(), Qt::Key_Return); // replace it? Return
            // Turning down the overwrite must leave the dialog open for another name, so it has to
            // be rejected by hand afterwards.
            stillOpen = dlg->isVisible();
            dlg->reject();
        });
        QVERIFY(dlg->Run(TF_DirView::MODE_SAVE, {}).empty());
        QVERIFY(stillOpen);
        QCOMPARE(presser.texts, (QStringList{Text("Q_DeleteFile", "b"), Text("Q_DelAllJigs"),
                                             Text("Q_DeleteFile", "one"), Text("Q_DelAllGames"),
                                             Text("Q_OverwriteFile", "one")}));
        QCOMPARE(Contents(saves / "one.sv1"), std::string("one game"));
        QVERIFY(fs::exists(root_ / "jigs" / "b.qrl"));
        QVERIFY(fs::exists(root_ / "jigs" / "A.qrl"));
    }

    // Deleting the loaded game's file, one or all, offers the game for saving again.
    void deletesSavedGamesAndMarksTheLoadedGame() {
        const fs::path saves = root_ / "saves";
        // two.sv1 and Two.sv1 are different files, which needs a file system that tells case
        // apart.
        for (const char* n : {"one.sv1", "two.sv1", "Two.sv1", "three.sv1"})
            Touch(saves / n);
        // Makes two.sv1 the loaded game. Its path is what the dialog compares with the files it
        // deletes.
        flags_.sSolve = (saves / "two.sv1").string();
        auto dlg = Dialog();
        BoxAnswers answers({QMessageBox::Ok, QMessageBox::Yes});
        QStringList listed, afterOne, afterAll;
        bool markedByOne = false, markedByAll = false, menuAllOff = false;
        QTimer::singleShot(0, dlg.get(), [&] {
            QListView* lv = dlg->GamesList();
            listed = Captions(lv);
            QTest::keyClick(lv, Qt::Key_Delete); // the preselected game
            afterOne = Captions(lv);
            // With its file gone the game has no path and counts as changed, both for saving by
            // hand and for saving by itself.
            markedByOne = flags_.sSolve.empty() && flags_.bModified && flags_.bAutoDirty;
            // Sets up the same situation for Delete All: another loaded game and both marks
            // cleared, so they can only come from the second deletion.
            flags_.sSolve = (saves / "three.sv1").string();
            flags_.bModified = flags_.bAutoDirty = false;
            Menu(lv, "PMI_GamesDelAll");
            afterAll = Captions(lv);
            markedByAll = flags_.sSolve.empty() && flags_.bModified && flags_.bAutoDirty;
            // The menu is opened directly because Menu() would trigger an item, and here the third
            // item is only checked for being disabled.
            emit lv->customContextMenuRequested(QPoint(4, 4));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menuAllOff = menu && !menu->actions().at(2)->isEnabled(); // nothing left to delete
            if (menu) menu->close();
            dlg->reject();
        });
        // The path given to Run is selected in the list, so the Delete key above hits two.sv1
        // without a selection by hand.
        dlg->Run(TF_DirView::MODE_OPEN, (saves / "two.sv1").string());
        QCOMPARE(answers.texts, (QStringList{Text("Q_DeleteFile", "two"), Text("Q_DelAllGames")}));
        // Names that differ only in case stand next to each other, the capital first.
        QCOMPARE(listed, (QStringList{"one", "three", "Two", "two"}));
        QCOMPARE(afterOne, (QStringList{"one", "three", "Two"})); // "Two" is another file
        QVERIFY(markedByOne);
        QVERIFY(afterAll.isEmpty());
        QVERIFY(markedByAll);
        QVERIFY(menuAllOff);
        QVERIFY(fs::is_empty(saves));
    }

    // Save mode: a refused name, an overwrite question turned down, a new name; then saving over
    // the old game on purpose.
    void savesUnderANewNameOrOverAnOldOne() {
        const fs::path saves = root_ / "saves";
        Touch(saves / "old.sv1", "old game");
        // The loaded game's name is what save mode proposes.
        flags_.sSolve = (saves / "old.sv1").string();
        // The running game supplies what save mode shows beside the list: the piece count in the
        // label and the stored thumbnail as the picture.
        g_.params.Cur.TotalTileNum = 48;
        QVERIFY(g_.table.StoredThumb.Create24(200, 150));
        auto dlg = Dialog();
        // The first two answers belong to the first showing, the refused name and the overwrite
        // turned down; the last is used in the second showing.
        BoxAnswers answers({QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Ok});
        QStringList listed;
        QString preset, selected, pieces;
        std::string help;
        dlg->onHelp = [&help](const std::string& page) { help = page; };
        bool onlyGames = false, stillOpen = false, picture = false;
        QTimer::singleShot(0, dlg.get(), [&] {
            listed = Captions(dlg->GamesList());
            // Save mode must hide the pages for jigsaws and levels and stand on the page that
            // holds the games list.
            onlyGames = !dlg->Tabs()->isTabVisible(0) && !dlg->Tabs()->isTabVisible(2) &&
                        dlg->Tabs()->currentWidget() == dlg->GamesList()->parentWidget();
            preset = dlg->FileNameEdit()->text();
            // The proposed name comes selected, so the player can type over it at once.
            selected = dlg->FileNameEdit()->selectedText();
            pieces = dlg->PieceSizeLabel()->text();
            picture = !dlg->LevelPreview()->isHidden();
            QTest::keyClick(dlg.get(), Qt::Key_F1);
            // A slash would lead into another folder, so the name is refused with a message and
            // the dialog stays open.
            dlg->FileNameEdit()->setText("a/b");
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton); // refused
            // Selects the refused text, so that the keys which follow replace it instead of adding
            // to it.
            QTest::keyClick(dlg->FileNameEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dlg->FileNameEdit(), "old");
            QTest::keyClick(dlg->FileNameEdit(), Qt::Key_Return); // overwrite? Cancel
            stillOpen = dlg->isVisible();
            dlg->FileNameEdit()->setText("new name");
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
        // The answer is a full path in the saves folder with .sv1 added to what was typed.
        QCOMPARE(dlg->Run(TF_DirView::MODE_SAVE, {}), (saves / "new name.sv1").string());
        QCOMPARE(listed, QStringList{"old"});
        QVERIFY(onlyGames);
        QCOMPARE(preset, QString("old"));
        QCOMPARE(selected, QString("old"));
        QVERIFY(pieces.contains("48"));
        QVERIFY(picture);
        QCOMPARE(help, std::string("save.htm"));
        QVERIFY(stillOpen);
        QCOMPARE(Contents(saves / "old.sv1"), std::string("old game"));
        QTimer::singleShot(0, dlg.get(), [&] { // the old name again, answered OK this time
            QTest::keyClick(dlg->FileNameEdit(), Qt::Key_Return);
        });
        QCOMPARE(dlg->Run(TF_DirView::MODE_SAVE, {}), (saves / "old.sv1").string());
        QCOMPARE(answers.texts,
                 (QStringList{Text("MS_InvalidFileName"), Text("Q_OverwriteFile", "old"),
                              Text("Q_OverwriteFile", "old")}));
    }

    // The first showing takes four fifths of the work area, centred; later showings keep what
    // the player made of it. The saved games leave a strip below them in open mode only.
    void firstShowingSizesFromTheScreenLaterOnesKeepIt() {
        Touch(root_ / "saves" / "g.sv1");
        auto dlg = Dialog();
        QRect first, work, moved, second;
        int openGap = -1, saveGap = -1;
        // Height of the page that the list leaves free. The page is the list's parent, so the
        // measure works in both modes.
        auto gap = [&] {
            QWidget* tab = dlg->GamesList()->parentWidget();
            return tab->height() - dlg->GamesList()->height();
        };
        QTimer::singleShot(0, dlg.get(), [&] {
            // The placement gives the corner of the window frame but the size of the inside, so
            // the two are taken from different calls.
            first = QRect(dlg->frameGeometry().topLeft(), dlg->size());
            work = dlg->screen()->availableGeometry();
            dlg->Tabs()->setCurrentIndex(1);
            // Changing the page only asks for a new layout; the events have to run before heights
            // can be measured.
            QApplication::processEvents();
            openGap = gap();
            // Four different offsets change both position and size, so none of them can be lost
            // unnoticed in the second showing.
            dlg->setGeometry(first.adjusted(-7, -5, 11, 13));
            moved = dlg->geometry();
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_OPEN, {});
        QTimer::singleShot(0, dlg.get(), [&] {
            second = dlg->geometry();
            QApplication::processEvents();
            saveGap = gap();
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_SAVE, {});
        // With an own size of zero the result is plain four fifths: a work area of 1600 x 900 at
        // 0, 0 gives 1280 x 720 at 160, 90. This matches the dialog as long as its own smallest
        // size is below that.
        const TPlaceRect want =
            FirstPlacement({work.x(), work.y(), work.width(), work.height()}, 0, 0);
        QCOMPARE(first, QRect(want.x, want.y, want.w, want.h));
        QCOMPARE(second, moved);
        QCOMPARE(openGap, 20);
        QCOMPARE(saveGap, 0);
    }

    // A saved game saved over between two showings gets its new thumbnail in the old one's place.
    void changedFileGetsANewThumbnail() {
        const fs::path game = root_ / "saves" / "g.sv1";
        // One plain colour at the thumbnail size of 180 x 135, so the pixel read back later is not
        // mixed with others by scaling.
        auto write = [&](TColor c) { // the test's saved games are plain pictures
            TMyBitmap b;
            QVERIFY(b.Create24(180, 135));
            for (int y = 0; y < 135; ++y)
                for (int x = 0; x < 180; ++x)
                    b.SetPixel(x, y, c);
            QVERIFY(SavePng(b, game.string()));
        };
        write(0x0000FF); // red
        // Takes the place of the saved-game reader. It reports false for a file that is no picture
        // and leaves the thumbnail as it was.
        auto dlg = Dialog([](const std::string& path, TMyBitmap& thumb, JIG_P*) {
            TResultOf<TMyBitmap> read = LoadPictureFile(path);
            if (read) thumb = std::move(*read);
            return bool(read);
        });
        // Runs one whole showing and returns the number of the picture used by the first game
        // together with the colour at its middle, 90 of 180 and 67 of 135.
        auto shown = [&] {
            QColor c;
            int image = -1;
            QTimer::singleShot(0, dlg.get(), [&] {
                while (!dlg->ThumbsDone())
                    dlg->ThumbTick();
                image = dlg->GamesList()->model()->index(0, 0).data(Qt::UserRole).toInt();
                c = dlg->ThumbImage(image).pixelColor(90, 67);
                dlg->reject();
            });
            dlg->Run(TF_DirView::MODE_OPEN, {});
            return std::pair(image, c);
        };
        const auto first = shown();
        QCOMPARE(first.second, QColor(255, 0, 0));
        // Kept to show later that the new thumbnail took over the old one's memory and was not
        // added to it.
        const size_t bytes = dlg->ThumbBytes();
        write(0xFF0000); // blue, a second later
        // Two writes in quick succession could bear the same time. Moving it on by a second makes
        // the change visible without waiting.
        fs::last_write_time(game, fs::last_write_time(game) + std::chrono::seconds(1));
        const auto second = shown();
        QCOMPARE(second.second, QColor(0, 0, 255));
        // The same picture number with another colour means the entry was refilled in place.
        QCOMPARE(second.first, first.first);
        QCOMPARE(dlg->ThumbBytes(), bytes);
    }

    // New Jigsaw: the picture chooser starts in the pictures folder; the title field proposes
    // the picture's name cut to what a jigsaw stores (9 bytes) and takes no more while the
    // player types, Cyrillic letters counting two bytes each.
    void newJigsawTitleKeepsToTheStoredLength() {
        fs::create_directories(root_ / "pics");
        fn_.sPicturesDir = (root_ / "pics").string() + "/";
        const std::string pic = (root_ / "pics" / "Sonnenuntergang.png").string();
        {
            const auto bytes = Png(320, 240, 0x808080);
            std::ofstream(pic, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        auto dlg = Dialog();
        QString startedIn, proposed, typed;
        // Three dialogs follow one another: the file chooser, the title and one more that is
        // simply accepted. Each step checks the type it expects, so a changed order fails.
        DialogSteps steps(dlg.get(), {[&](QWidget* m) {
                                          auto* chooser = qobject_cast<QFileDialog*>(m);
                                          QVERIFY(chooser);
                                          startedIn = chooser->directory().absolutePath();
                                          chooser->selectFile(QString::fromStdString(pic));
                                          // accept is protected in QFileDialog but public in
                                          // QDialog, hence the call through the base class.
                                          static_cast<QDialog*>(chooser)->accept();
                                      },
                                      [&](QWidget* m) {
                                          auto* title = qobject_cast<QInputDialog*>(m);
                                          QVERIFY(title);
                                          proposed = title->textValue();
                                          auto* edit = title->findChild<QLineEdit*>();
                                          QVERIFY(edit);
                                          edit->clear();
                                          for (const QChar ch : QString::fromUtf8("Вечерний")) {
                                              // The event is built by hand with the letter as its
                                              // text and no key code, since these letters lie
                                              // outside plain ASCII.
                                              QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier,
                                                            ch);
                                              QApplication::sendEvent(edit, &key);
                                          }
                                          // Read before accepting: the limit must hold while
                                          // typing, not just when the title is stored. Four
                                          // letters take 8 bytes, and a fifth would make 10.
                                          typed = edit->text();
                                          title->accept();
                                      },
                                      [](QWidget* m) { qobject_cast<QDialog*>(m)->accept(); }});
        QTimer::singleShot(0, dlg.get(), [&] {
            // The click returns when the whole chain of dialogs is over, so the owner can be
            // closed straight after it.
            dlg->findChild<QPushButton*>("B_NewJigsaw")->click();
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_OPEN, {});
        QCOMPARE(steps.unexpected, QStringList());
        QCOMPARE(startedIn, QString::fromStdString((root_ / "pics").string()));
        // Cut after nine letters, which are nine bytes here.
        QCOMPARE(proposed, QString("Sonnenunt"));
        QCOMPARE(typed, QString::fromUtf8("Вече"));
        QVERIFY(fs::exists(fs::path(fn_.sPlayerJigDir) / "Вече.qrl"));
    }

    // The level page in every language: whatever the player picks, each caption shows whole
    // inside its own place, nothing overlaps, and no picture moves; the count includes the
    // frame, as the game will have it on the table.
    // The languages are switched while the dialog exists, as Options does.
    void levelPageCaptionsFitAndNothingMoves() {
        auto dlg = Dialog();
        TCaptionRegistry registry;
        // Registered once, the dialog's captions follow each later ApplyAll, so one dialog serves
        // all three languages.
        dlg->RegisterCaptions(registry);
        for (const char* lang : {"russian", "german", "english"}) {
            QVERIFY(
                texts_.LoadFile(std::string(QUORL_BUILD_DATA_DIR) + "/language/" + lang + ".lng"));
            registry.ApplyAll(texts_);
            // Faults are gathered instead of ending the test at the first one, so one run names
            // all the captions that need work.
            QStringList faults;
            auto run = [&] {
                dlg->Tabs()->setCurrentIndex(2);
                QWidget* center = dlg->findChild<QWidget*>("P_LevelCenter");
                // The page gets its final width from the layout some time after it is shown.
                // Places taken earlier would make each picture seem to have moved.
                QTRY_VERIFY(center->isVisible() && center->width() == 726);
                const QList<QToolButton*> buttons = center->findChildren<QToolButton*>();
                QList<QLabel*> captions;
                for (const char* name : {"L_PieceSize", "L_Shapes", "L_Borders", "L_Mix",
                                         "L_Rotation", "L_FitToScreen", "L_Thumb"})
                    captions << center->findChild<QLabel*>(name);
                // Gives a widget's place in the page's coordinates, so widgets with different
                // parents can be compared.
                auto place = [center](QWidget* w) {
                    return QRect(w->mapTo(center, QPoint(0, 0)), w->size());
                };
                // Where the pictures stand at the start of this language; each later check
                // measures against it.
                QList<QRect> first;
                for (QToolButton* b : buttons)
                    first << place(b);
                auto check = [&](const QString& step) {
                    QList<QRect> taken;
                    for (int i = 0; i < buttons.size(); ++i) {
                        if (place(buttons[i]) != first[i]) faults << step + ": a picture moved";
                        taken << place(buttons[i]);
                    }
                    for (QLabel* l : captions) {
                        QVERIFY2(l, qPrintable(step));
                        // Asks how much room the text needs when wrapped at the label's width,
                        // with a height large enough not to limit it. A single word wider than the
                        // label still shows up as too much width.
                        const QRect need = l->fontMetrics().boundingRect(
                            QRect(0, 0, l->width(), 10000), Qt::AlignLeft | Qt::TextWordWrap,
                            l->text());
                        if (need.width() > l->width() || need.height() > l->height())
                            faults << step + ": cut " + l->text();
                        taken << place(l);
                    }
                    for (int i = 0; i < taken.size(); ++i) {
                        if (!QRect(QPoint(0, 0), center->size()).contains(taken[i]))
                            faults << step + ": outside the page";
                        // Starting at i + 1 compares each pair once and no widget with itself. In
                        // the message the low numbers are pictures and the captions follow, in the
                        // order they were added.
                        for (int j = i + 1; j < taken.size(); ++j)
                            if (taken[i].intersects(taken[j]))
                                faults << step + QString(": overlap %1 %2").arg(i).arg(j);
                    }
                };
                check("start");
                for (QToolButton* b : buttons) {
                    // The clicks add up, so each check sees the choices made so far and not a
                    // fresh page.
                    b->click();
                    check(b->toolTip());
                }
                for (int v = 0; v < dlg->PieceSizeBar()->maximum(); ++v) {
                    dlg->PieceSizeBar()->setValue(v);
                    check(QString("level %1").arg(v));
                }
                // The frame counts as a piece.
                for (QToolButton* b : buttons)
                    if (b->toolTip() == Text("Borders1")) b->click();
                const QString count = QString::number(dlg->Page().PieceCount());
                // The page's choices hold the tiles alone; the count shown to the player is one
                // higher once the frame is chosen.
                QCOMPARE(dlg->Page().PieceCount(), dlg->Page().Pending().TotalTileNum + 1);
                QVERIFY(dlg->PieceSizeLabel()->text().endsWith(count));
            };
            // A check that fails inside run leaves only run, so reject is still reached and the
            // dialog cannot hang the test.
            QTimer::singleShot(0, dlg.get(), [&] {
                run();
                dlg->reject();
            });
            dlg->Run(TF_DirView::MODE_OPEN, fn_.sPlayerJigDir + "b.qrl");
            // The same caption may fail at many steps, and repeats of a message would bury the
            // others.
            faults.removeDuplicates();
            QVERIFY2(faults.isEmpty(), qPrintable(QString(lang) + ": " + faults.join("; ")));
        }
    }

    void newJigsawFromAPicture() {
        auto dlg = Dialog();
        const std::string pic = (root_ / "photo.png").string();
        {
            const auto bytes = Png(320, 240, 0x808080);
            std::ofstream(pic, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        std::ofstream(root_ / "notes.txt") << "hello";
        bool made = false, notPicture = false, escape = false, untitled = false;
        QString selected;
        QTimer::singleShot(0, dlg.get(), [&] {
            // Called directly with title and info, which passes by the file chooser and the title
            // question.
            made = static_cast<bool>(dlg->MakeJigsawFromPicture(pic, "My Photo", "taken at home"));
            const QModelIndexList sel = dlg->JigsList()->selectionModel()->selectedIndexes();
            // Requires exactly one selected row, since the new jigsaw must replace the old
            // selection and not join it.
            selected = sel.size() == 1 ? sel.first().data().toString() : QString();
            const TResult notes =
                dlg->MakeJigsawFromPicture((root_ / "notes.txt").string(), "x", "");
            notPicture = !notes && notes.message.find("not a JPEG or PNG") != std::string::npos;
            // A title becomes the file name, so one with a path in it must be refused; otherwise
            // this one would write escape.qrl next to the jigsaw folder, which is checked at the
            // end.
            escape = !dlg->MakeJigsawFromPicture(pic, "../escape", "");
            untitled = !dlg->MakeJigsawFromPicture(pic, "", "");
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_OPEN, {});
        QVERIFY(made);
        QCOMPARE(selected, QString("My Photo"));
        QVERIFY(notPicture);
        QVERIFY(escape);
        QVERIFY(untitled);
        // Reads the file back from disk, so success means a readable jigsaw with the picture's
        // width and not just a good return value.
        const auto header = ReadJigsawHeader(fn_.sTempPicFile, fn_.sPlayerJigDir + "My Photo.qrl");
        QVERIFY(header);
        QCOMPARE(header->ImageW, 320);
        QVERIFY(!fs::exists(root_ / "escape.qrl"));
    }
};

} // namespace quorl

// A 1600 x 900 screen, so the dialog's first size comes from the screen.
int main(int argc, char** argv) {
    // The offscreen platform reads its screens while QApplication is being built, so both the file
    // and the variable have to be ready before that.
    const auto config = std::filesystem::temp_directory_path() / "quorl_dir_view_screen.json";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when Qt opens it.
    std::ofstream(config) << R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1600,)"
                          << R"( "height": 900, "logicalDpi": 96, "dpr": 1}]})";
    // On another platform the real screen is used. The tests then take their numbers from that
    // screen's work area.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray(config.c_str()));
    QApplication app(argc, argv);
    quorl::DirViewTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "dir_view_test.moc"
