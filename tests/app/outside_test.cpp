// The main window and the world outside: a file named on the command line or by a later start
// (a jigsaw to the level page, a saved game onto the table, a missing file told), and the end
// of the session at logout, which saves the game to the auto-save file without a question.
#include "app/main_window.h"
#include "app/qt_player_ui.h"
#include "browser/qt/dir_view.h"
#include "main_window_fixture.h"
#include "saves/saved_game_file.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

using namespace quorl;
using namespace quorl::test;
namespace fs = std::filesystem;

class OutsideTest : public QObject {
    Q_OBJECT

    static void Show(TF_Main& w) {
        w.resize(900, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ReadAllSettings();
    }

private slots:
    // A jigsaw outside the jigsaw folder: the open dialog comes up on its level page, and OK
    // starts that very file.
    void aJigsawFromTheCommandLineOpensAtTheLevelPage() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        Show(w);
        const std::string path = home.path().toStdString() + "/Downloads/Meadow Flowers.qrl";
        fs::create_directories(fs::path(path).parent_path());
        fs::copy_file(w.FileNames().sPlayerJigDir + "dandelions.qrl", path);
        int tab = -1;
        QString name;
        OnNextModal([&](QWidget* m) {
            auto* dlg = qobject_cast<TF_DirView*>(m);
            if (!dlg) return m->close(), void();
            tab = dlg->Tabs()->currentIndex();
            name = dlg->FileNameEdit()->text();
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
        QVERIFY(w.OpenFromCommandLine(path));
        QCOMPARE(tab, 2);
        QCOMPARE(name, QString("Meadow Flowers.qrl"));
        QVERIFY(w.Flags().bGameLoaded);
        QCOMPARE(w.Flags().sJig, path);
    }

    // A saved game goes straight onto the table, no dialog on the way.
    void aSavedGameFromTheCommandLineGoesOnTheTable() {
        QTemporaryDir home;
        const std::string saved = home.path().toStdString() + "/kept.sv1";
        {
            TF_Main w(FoldersIn(home));
            Show(w);
            QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
            w.Game().table.aJigs[0].X += 11;
            w.runSaveDialog = [&] { return saved; };
            QVERIFY(w.CmdSaveAs());
        }
        TF_Main w(FoldersIn(home));
        Show(w);
        bool dialog = false;
        QTimer watch; // any modal dialog on the way would be one too many
        watch.callOnTimeout([&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                dialog = true;
                m->close();
            }
        });
        watch.start(10);
        QVERIFY(w.OpenFromCommandLine(saved));
        QVERIFY(w.Flags().bGameLoaded);
        QCOMPARE(w.Flags().sSolve, saved);
        QVERIFY(!dialog);
    }

    // A file that cannot be opened is told once, with its name and the reason, in the player's
    // language; the table stays as it was.
    void aFileThatCannotBeOpenedIsTold() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        Show(w);
        const std::string root = home.path().toStdString();
        fs::create_directories(root + "/folder.qrl");
        std::ofstream(root + "/notes.txt") << "notes";
        std::ofstream(root + "/other.sv1") << "QUORL1.0 a jigsaw named like a saved game";
        std::ofstream(root + "/cut-short.sv1") << "QUORLSLV1.0";
        const struct {
            std::string path;
            QString reason;
        } cases[] = {
            {root + "/gone.qrl", "There is no such file."},
            {root + "/folder.qrl", "It is a folder, not a file."},
            {root + "/notes.txt", "It is neither a jigsaw (.qrl) nor a saved game (.sv1)."},
        };
        for (const auto& c : cases) {
            QStringList texts;
            OnNextModal([&](QWidget* m) {
                if (auto* box = qobject_cast<QMessageBox*>(m)) texts << box->text();
                m->close();
            });
            QVERIFY(!w.OpenFromCommandLine(c.path));
            QCOMPARE(texts.size(), 1);
            QCOMPARE(texts[0],
                     QString::fromStdString(c.path) + " could not be opened.\n" + c.reason);
            QVERIFY(!w.Flags().bGameLoaded);
        }
        // A saved game the reader refuses is told in the player's language, then the open dialog
        // comes up as after any failed open.
        const struct {
            const char* language;
            std::string path;
            QString text;
        } refused[] = {
            {"english", root + "/other.sv1",
             " could not be opened.\nIt is not a saved game of Quorl "
             "Jigsaw Zubrina."},
            {"english", root + "/cut-short.sv1",
             " could not be opened.\nThe saved game is "
             "damaged and cannot be continued."},
            {"german", root + "/cut-short.sv1",
             " konnte nicht geöffnet werden.\nDas gespeicherte "
             "Spiel ist beschädigt und kann nicht fortgesetzt "
             "werden."},
        };
        for (const auto& c : refused) {
            QVERIFY(w.ApplyLanguage(c.language));
            QStringList texts;
            bool dialogAfter = false;
            OnNextModal([&](QWidget* m) {
                if (auto* box = qobject_cast<QMessageBox*>(m)) texts << box->text();
                m->close();
                OnNextModal([&](QWidget* d) {
                    dialogAfter = qobject_cast<QMessageBox*>(d) == nullptr;
                    if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
                });
            });
            w.OpenFromCommandLine(c.path);
            QCOMPARE(texts, QStringList(QString::fromStdString(c.path) + c.text));
            QVERIFY(dialogAfter);
            QVERIFY(!w.Flags().bGameLoaded);
        }
    }

    // Files handed over while another is being opened wait their turn: they open one after
    // the other, in the order they came, each once the one before has had its box or question
    // answered; no box stacks on another and none is dropped.
    void filesFromOutsideOpenOneAfterAnother() {
        QTemporaryDir home;
        const std::string root = home.path().toStdString();
        const std::string seedA = root + "/seedA.sv1", qa1 = root + "/qa1.sv1";
        TF_Main w(FoldersIn(home));
        Show(w);
        for (const std::string& saved : {seedA, qa1}) {
            QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
            w.runSaveDialog = [&] { return saved; };
            QVERIFY(w.CmdSaveAs());
        }
        // Every box the player sees, the most that were ever up at once, and the games that
        // came onto the table.
        QStringList seen;
        int mostAtOnce = 0;
        std::vector<std::string> tables;
        const auto note = [&](QMessageBox* box) {
            if (box->property("seen").toBool()) return;
            box->setProperty("seen", true);
            seen << box->text().section('\n', 0, 0);
        };
        QTimer watch;
        watch.callOnTimeout([&] {
            if (tables.empty() || tables.back() != w.Flags().sSolve)
                tables.push_back(w.Flags().sSolve);
            int up = 0;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    ++up;
                    note(box);
                }
            mostAtOnce = std::max(mostAtOnce, up);
        });
        watch.start(5);
        // While the box or question of the first file is up, the second file is handed over;
        // a moment later the box is answered with `button`, and the second's box (when one
        // is expected) is closed.
        int upWhileFirst = 0;
        const auto handOverThenAnswer = [&](const std::string& second,
                                            QMessageBox::StandardButton button, bool secondBox) {
            OnNextModal([&, second, button, secondBox](QWidget* m) {
                w.Summon(second);
                QTimer::singleShot(600, m, [&, m, button, secondBox] {
                    upWhileFirst = int(seen.size());
                    if (auto* box = qobject_cast<QMessageBox*>(m)) box->button(button)->click();
                    if (secondBox)
                        OnNextModal([&](QWidget* next) {
                            if (auto* box = qobject_cast<QMessageBox*>(next)) note(box);
                            next->close();
                        });
                });
            });
        };

        // Two files that cannot be opened: the second box comes after the first is answered.
        const std::string gone1 = root + "/nonexistent.sv1", gone2 = root + "/gone2.sv1";
        handOverThenAnswer(gone2, QMessageBox::Ok, true);
        QVERIFY(!w.OpenFromCommandLine(gone1));
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(upWhileFirst, 1);
        QCOMPARE(mostAtOnce, 1);
        QCOMPARE(seen, (QStringList{QString::fromStdString(gone1) + " could not be opened.",
                                    QString::fromStdString(gone2) + " could not be opened."}));

        // A changed game: the question for seedA is answered before qa1 is looked at, and
        // both come onto the table in turn.
        seen.clear();
        w.Game().table.aJigs[0].X += 5;
        w.Flags().bModified = w.Flags().bAutoDirty = true;
        handOverThenAnswer(qa1, QMessageBox::No, false);
        QVERIFY(w.OpenFromCommandLine(seedA));
        QTRY_COMPARE(w.Flags().sSolve, qa1);
        QTest::qWait(300);
        QCOMPARE(upWhileFirst, 1);
        QCOMPARE(mostAtOnce, 1);
        QCOMPARE(tables, (std::vector<std::string>{qa1, seedA, qa1}));
    }

    // Return answers a question that destroys something with No, any other question with Yes.
    void returnOnADestructiveQuestionAnswersNo() {
        QWidget owner;
        QtPlayerUi ui(&owner, {});
        for (const auto& [buttons, want] : {std::pair{TMsgButtons::YesNoDefaultNo, TMsgAnswer::No},
                                            std::pair{TMsgButtons::YesNo, TMsgAnswer::Yes}}) {
            OnNextModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Return); });
            QCOMPARE(ui.Ask({"Main Form", "Q_Gather", {}}, buttons), want);
        }
    }

    // Logout while a dialog is open: the dialog and the program end, the game is in the
    // auto-save file and the settings are written. Last: it ends every event loop.
    void logoutSavesTheGameAndEndsEveryDialog() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        Show(w);
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        g.table.aJigs[3].X += 21;
        w.Flags().bModified = w.Flags().bAutoDirty = true;
        const int32_t x = g.table.aJigs[3].X;
        bool optionsReturned = false;
        QEventLoop loop;
        QTimer::singleShot(0, &w, [&] {
            OnNextModal([&](QWidget*) { w.CloseForLogout(); });
            w.RunOptions();
            optionsReturned = true;
        });
        QTimer::singleShot(20000, &loop, [&loop] { loop.exit(1); });
        QCOMPARE(loop.exec(), 0);
        QVERIFY(optionsReturned);
        QVERIFY(fs::exists(w.FileNames().sIniFile));
        TGameState back;
        TSavedExtras x2;
        const auto r = ReadSavedGame(back, w.FileNames().sAutoSaveFile, x2);
        QVERIFY2(r, r.message.c_str());
        QCOMPARE(back.table.aJigs[3].X, x);
    }
};

QTEST_MAIN(OutsideTest)
#include "outside_test.moc"
