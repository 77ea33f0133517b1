#include "app/command_shell.h"
#include "app/main_window.h"
#include "game/file_names.h"
#include "main_window_fixture.h"

#include <QtTest>
#include <filesystem>
#include <tuple>

using namespace quorl;
using namespace quorl::test;

namespace {

auto PieceKey(const JIG_ITEM& j) {
    return std::make_tuple(j.X, j.Y, j.Group, j.Win, j.Rot, j.BoxX, j.BoxY, j.BoxW, j.BoxH);
}

} // namespace

class SavedGamesTest : public QObject {
    Q_OBJECT
private slots:
    // A game saved through Save As comes back through the open road with every piece where it
    // lay, its pockets, and the game counting as unchanged; a second window (a new session) loads
    // the same file to the same pieces.
    void saveAsThenLoadGivesTheSamePieces() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.resize(900, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The edits below assume the table of seed 0, where none of them leaves a piece out of
        // reach (loading pulls such pieces back).
        w.Game().table.Rng.Seed(0);
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        // Move some pieces, join two, put one on the second side, show a pocket.
        g.table.aJigs[0].X += 17;
        g.table.aJigs[1].Group = g.table.aJigs[0].Group;
        g.table.aJigs[2].Win = MW_SIDE1;
        w.Play().ShowPocket(MW_POCKET2, true);
        w.Flags().bModified = w.Flags().bAutoDirty = true;
        std::vector<decltype(PieceKey(g.table.aJigs[0]))> before;
        for (const JIG_ITEM& j : g.table.aJigs)
            before.push_back(PieceKey(j));

        const std::string path = w.FileNames().sSolveDir + "mine.sv1";
        int asked = 0;
        w.runSaveDialog = [&] {
            ++asked;
            return path;
        };
        // Save with no name of its own asks for one.
        QVERIFY(w.CmdSave());
        QCOMPARE(asked, 1);
        QVERIFY(std::filesystem::exists(path));
        // The recent files in the menu know the new name at once.
        QCOMPARE(w.Commands().Action(TCmd::FileLast0)->text(), QString("&1. mine.sv1"));
        QCOMPARE(w.Flags().sSolve, path);
        QVERIFY(!w.Flags().bModified);
        // A second Save goes to the same file without asking.
        g.table.aJigs[0].Y += 3;
        std::get<1>(before[0]) += 3;
        w.Flags().bModified = true;
        QVERIFY(w.CmdSave());
        QCOMPARE(asked, 1);

        // Scramble the table, then load the file back over it.
        for (JIG_ITEM& j : g.table.aJigs)
            j.X += 5;
        w.Flags().bModified = false;
        w.OpenPath(path);
        QVERIFY(w.Flags().bGameLoaded);
        QCOMPARE(g.table.aJigs.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            QVERIFY2(PieceKey(g.table.aJigs[i]) == before[i], qPrintable(QString::number(i)));
        QVERIFY(g.table.Wins[MW_POCKET2].Visible);
        QVERIFY(!w.Flags().bModified);

        TF_Main other(FoldersIn(home));
        other.resize(900, 640);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.OpenPath(path);
        TGameState& h = other.Game();
        QVERIFY(other.Flags().bGameLoaded);
        QCOMPARE(other.Flags().sSolve, path);
        for (size_t i = 0; i < before.size(); ++i)
            QVERIFY2(PieceKey(h.table.aJigs[i]) == before[i], qPrintable(QString::number(i)));
        QCOMPARE(h.draw.CutPic.Width(), g.draw.CutPic.Width());
    }

    // The weight lies with a saved game and comes back with it, its group under the others
    // and the Weight command checked; a group left wholly outside the table comes back
    // within reach.
    void weightAndReachComeBackWithTheGame() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.resize(900, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        TPlayController& p = w.Play();
        // Each launch scatters the pieces anew: the weight goes to the first piece in view.
        int32_t x = 0, y = 0, held = 0;
        while (held < g.params.Cur.TotalTileNum && !p.PressPointOf(held, x, y))
            ++held;
        QVERIFY(held < g.params.Cur.TotalTileNum);
        const size_t away = held == 4 ? 5 : 4;
        p.MouseDown(MB_LEFT, 0, x, y);
        p.CmdWeight();
        p.MouseUp(MB_LEFT, 0, x, y);
        QCOMPARE(p.WeightJig(), held);
        g.table.aJigs[away].X = g.table.TableW + 200;
        const std::string path = w.FileNames().sSolveDir + "weighted.sv1";
        w.runSaveDialog = [&] { return path; };
        QVERIFY(w.CmdSaveAs());

        // Gone from the table in play, back with the game.
        p.CmdWeight();
        QCOMPARE(p.WeightJig(), -1);
        w.OpenPath(path);
        QVERIFY(w.Flags().bGameLoaded);
        QCOMPARE(p.WeightJig(), held);
        QCOMPARE(g.draw.aOrder.front().Index, held);
        QVERIFY(w.Commands().Action(TCmd::GameWeight)->isChecked());
        const JIG_ITEM& far = g.table.aJigs[away];
        QVERIFY(far.X + far.RotW - far.RotW / 4 <= g.table.TableW);
        QVERIFY(!w.Flags().bModified);
    }

    // The auto-save tick writes the auto-save file only for a changed game once the interval
    // has passed (an interval of 0 minutes here), and never over a game that is not loaded.
    void autoSaveTickSavesAChangedGame() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        const std::string autoFile = w.FileNames().sAutoSaveFile;
        w.Settings().AutoSave.SetInterval(0);
        QVERIFY(!w.AutoSaveTick()); // no game
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        std::filesystem::remove(autoFile);
        QVERIFY(!w.AutoSaveTick()); // unchanged
        w.Flags().bAutoDirty = true;
        QVERIFY(w.AutoSaveTick());
        QVERIFY(std::filesystem::exists(autoFile));
        QVERIFY(!w.Flags().bAutoDirty);
    }
};

QTEST_MAIN(SavedGamesTest)
#include "saved_games_test.moc"
