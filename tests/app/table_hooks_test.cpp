#include "app/main_window.h"
#include "game/file_names.h"
#include "main_window_fixture.h"
#include "settings/qt/color_picker.h"

#include <QtTest>
#include <vector>

using namespace quorl;
using namespace quorl::test;

namespace {

std::vector<uint8_t> BitsOf(const TMyBitmap& b) {
    return {b.bits(), b.bits() + b.Size()};
}

} // namespace

// The main window's own hooks drive the game in play: what the options and the background
// commands change reaches the pieces and the table.
class TableHooksTest : public QObject {
    Q_OBJECT
private slots:
    // Effects: switching them off leaves the plain cut; any road back to the same effects gives
    // the same pieces, and switching off again the same plain cut (the offsets are cleared
    // before each rebuild, never stacked). The selection is cleared and the play engine takes the
    // new effects.
    void effectsAreRebuiltForTheGameInPlay() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.resize(900, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        const std::vector<uint8_t> atStart = BitsOf(g.draw.CutPic);

        TOptionsRecord r = FillOptions(w.Settings());
        r.iEmboss = 0;
        r.iWood = 0;
        g.table.aJigs[0].Selected = 1;
        w.Play().AdoptPieces();
        w.ApplyOptionsRecord(r);
        QCOMPARE(g.table.aJigs[0].Selected, uint8_t(0));
        QVERIFY(!w.Play().CanArrange());
        QCOMPARE(w.Play().Params().Effects.EmbossStyle, uint8_t(0));
        const std::vector<uint8_t> plain = BitsOf(g.draw.CutPic);
        QVERIFY(plain != atStart);
        QVERIFY(g.draw.WoodMap[0].Empty());

        // The starting effects, another emboss, then the starting effects again.
        const TOptionsRecord start = FillOptions(TSettings{});
        w.ApplyOptionsRecord(start);
        const std::vector<uint8_t> embossed = BitsOf(g.draw.CutPic);
        QVERIFY(embossed != plain);
        r.iEmboss = start.iEmboss % 3 + 1;
        r.iWood = start.iWood;
        w.ApplyOptionsRecord(r);
        QVERIFY(BitsOf(g.draw.CutPic) != embossed);
        w.ApplyOptionsRecord(start);
        QVERIFY(BitsOf(g.draw.CutPic) == embossed); // the same as before: nothing stacked
        r.iEmboss = 0;
        r.iWood = 0;
        w.ApplyOptionsRecord(r);
        QVERIFY(BitsOf(g.draw.CutPic) == plain);
    }

    // Clearing the selection before the options apply works as a click on the bare table: a
    // group left out of reach in the current window comes back within it.
    void clearingTheSelectionPullsBackWhatIsOutOfReach() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.resize(900, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        const int32_t win = g.table.Wins.Current;
        QCOMPARE(int(g.table.aJigs[0].Win), int(win));
        const int32_t group = g.table.aJigs[0].Group;
        for (JIG_ITEM& j : g.table.aJigs)
            if (j.Group == group) j.X += g.table.TableW + 1000;
        g.table.aJigs[0].Selected = 1;
        w.Play().AdoptPieces();
        w.ApplyOptionsRecord(FillOptions(w.Settings()));
        QVERIFY(!w.Play().CanArrange());
        QCOMPARE(g.table.aJigs[0].Selected, uint8_t(0));
        QVERIFY2(g.table.aJigs[0].X < g.table.TableW, std::to_string(g.table.aJigs[0].X).c_str());
    }

    // Single window gathers the second side's pieces into the first; a background chosen with
    // OK reaches the table windows (colour and texture) and marks the game changed.
    void singleWindowAndBackgroundsReachTheTable() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.resize(900, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        g.table.aJigs[1].Win = MW_SIDE1;
        const int32_t x = g.table.aJigs[1].X, y = g.table.aJigs[1].Y;
        TOptionsRecord r = FillOptions(w.Settings());
        r.bSingleWin = true;
        w.ApplyOptionsRecord(r);
        QCOMPARE(int(g.table.aJigs[1].Win), int(MW_SIDE0));
        QCOMPARE(std::make_pair(g.table.aJigs[1].X, g.table.aJigs[1].Y), std::make_pair(x, y));
        QVERIFY(w.Play().Params().SingleWin);

        w.Flags().bModified = w.Flags().bAutoDirty = false;
        w.runPicker = [&](TF_ColorPicker& picker) -> int {
            picker.PressTexture(6 + 5, 10); // parquet, for every window
            return QDialog::Accepted;
        };
        w.RunBackgroundPicker(true);
        for (int32_t win = 0; win < GAME_WINDOW_COUNT; ++win) {
            QCOMPARE(int(g.table.Wins[win].Bkg), 10);
            QVERIFY(g.table.Wins[win].BkgIsPicture);
        }
        QVERIFY(w.Flags().bModified && w.Flags().bAutoDirty);
        w.runPicker = [&](TF_ColorPicker& picker) -> int {
            picker.PressPalette(7 * 28 + 10, 4 * 28 + 10); // red, the current window only
            return QDialog::Accepted;
        };
        w.RunBackgroundPicker(false);
        QCOMPARE(g.table.Wins[MW_SIDE0].Bkg, TColor(0x0000E0));
        QVERIFY(!g.table.Wins[MW_SIDE0].BkgIsPicture);
        QVERIFY(g.table.Wins[MW_POCKET1].BkgIsPicture);
        // The table shows the colour where the window is bare.
        const TMyBitmap& s = w.Play().Surface();
        bool red = false;
        for (int32_t yy = 0; yy < s.Height() && !red; yy += 4)
            for (int32_t xx = 0; xx < s.Width() && !red; xx += 4)
                red = s.GetPixel(xx, yy) == TColor(0x0000E0);
        QVERIFY(red);
    }
};

QTEST_MAIN(TableHooksTest)
#include "table_hooks_test.moc"
