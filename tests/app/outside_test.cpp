// The main window and the world outside: a file named on the command line or by a later start
// (a jigsaw to the level page, a saved game onto the table, a missing file told), and the end
// of the session at logout, which saves the game to the auto-save file without a question.
#include "app/main_window.h"
#include "app/qt_player_ui.h"
#include "browser/dir_view.h"
#include "game/saved_game_file.h"
#include "main_window_fixture.h"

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
        QVERIFY(w.Game().bGameLoaded);
        QCOMPARE(w.Game().sJig, path);
    }

    // A saved game goes straight onto the table, no dialog on the way.
    void aSavedGameFromTheCommandLineGoesOnTheTable() {
        QTemporaryDir home;
        const std::string saved = home.path().toStdString() + "/kept.sv1";
        {
            TF_Main w(FoldersIn(home));
            Show(w);
            QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
            w.Game().aJigs[0].X += 11;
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
        QVERIFY(w.Game().bGameLoaded);
        QCOMPARE(w.Game().sSolve, saved);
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
            QVERIFY(!w.Game().bGameLoaded);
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
            QVERIFY(!w.Game().bGameLoaded);
        }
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
        g.aJigs[3].X += 21;
        g.bModified = g.bAutoDirty = true;
        const int32_t x = g.aJigs[3].X;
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
        const TReadResult r = ReadSavedGame(back, w.FileNames().sAutoSaveFile, SAVED_READ_GAME, x2);
        QVERIFY2(r, r.message.c_str());
        QCOMPARE(back.aJigs[3].X, x);
    }
};

QTEST_MAIN(OutsideTest)
#include "outside_test.moc"
