#include "app/command_shell.h"
#include "app/main_window.h"
#include "app/play_field.h"
#include "browser/qt/dir_view.h"
#include "dialogs/qt/help.h"
#include "dialogs/qt/info.h"
#include "dialogs/qt/quick_help.h"
#include "download/qt/download_quorl.h"
#include "game/file_names.h"
#include "main_window_fixture.h"
#include "raster/compositing.h"
#include "settings/qt/options_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <functional>

using namespace quorl;
using namespace quorl::test;

namespace {

// The file the help window shows.
QString HelpShown() {
    THelpWindow* h = ExistingHelpWindow();
    return h ? h->Browser()->source().fileName() : QString();
}

// The window the help window belongs to (in front of it, usable while it is modal).
QWidget* HelpOwner() {
    THelpWindow* h = ExistingHelpWindow();
    return h ? h->parentWidget() : nullptr;
}

void ClearHelp() {
    if (THelpWindow* h = ExistingHelpWindow()) h->Browser()->setSource(QUrl());
}

// The first bytes of a file.
QByteArray Head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// Answers the solved picture's save dialog as a player does: notes where it starts, picks the
// PNG type in its list when asked to, types `name` and saves.
void SaveImageAs(const QString& name, bool png, QString* startedAt) {
    OnNextModal([=](QWidget* m) {
        auto* dlg = qobject_cast<QFileDialog*>(m);
        QVERIFY(dlg);
        *startedAt = dlg->selectedFiles().value(0);
        auto* types = dlg->findChild<QComboBox*>("fileTypeCombo");
        auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(types && edit);
        if (png) QTest::keyClick(types, Qt::Key_Down);
        edit->setText(name);
        static_cast<QDialog*>(dlg)->accept(); // the file dialog's own checks run
        if (dlg->isVisible()) dlg->reject();  // never left hanging when a check asks
    });
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A first start on an empty home: the player's folders appear with the shipped jigsaws.
    void firstStartSetsUpThePlayersFolders() {
        QTemporaryDir home;
        const std::string root = home.path().toStdString();
        const TPlatformFolders folders{root + "/Documents", "", root + "/.local/share",
                                       root + "/tmp", QUORL_BUILD_DATA_DIR};
        TF_Main w(folders);
        QCOMPARE(w.windowTitle(), QString("Quorl Jigsaw Zubrina"));
        QCOMPARE(w.centralWidget(), static_cast<QWidget*>(w.Field()));
        const FILE_NAMES& fn = w.FileNames();
        QVERIFY(fn.bFirstRun);
        QVERIFY(!fn.aShippedList.empty());
        for (const std::string& name : fn.aShippedList)
            QVERIFY2(QFile::exists(QString::fromStdString(fn.sPlayerJigDir + name)), name.c_str());
        QCOMPARE(fn.sPicturesDir, std::string(QUORL_BUILD_DATA_DIR) + "/");
    }

    // The field shows a bottom-up surface upright, straight from its memory.
    void fieldShowsSurfaceUpright() {
        TMyBitmap surface;
        QVERIFY(surface.Create24(40, 30));
        FillBox(surface, 0, 0, 40, 30, 0x0000FF); // red
        FillBox(surface, 0, 0, 40, 10, 0xFF0000); // blue band at the top
        PlayField field;
        field.resize(100, 100);
        field.SetSurface(&surface);
        const QImage shot = field.grab().toImage();
        QCOMPARE(shot.pixelColor(5, 2), QColor(0, 0, 255));
        QCOMPARE(shot.pixelColor(5, 25), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(60, 60), QColor(0x98, 0x98, 0x98));
    }

    // The info command shows the table's game: its thumbnail and text, the piece count and
    // the unsolved groups and percentage of its pieces' groups; without a game it does nothing.
    void gameInfoShowsTheTableGame() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        auto* info = w.findChild<TF_Info*>("TF_Info");
        QVERIFY(info);
        QAction* action = w.Commands().Action(TCmd::GameInfo);
        action->trigger();
        QVERIFY(!info->isVisible());

        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TGameState& g = w.Game();
        const int32_t n = g.PieceCount();
        QVERIFY(n > 4);
        // All pieces in one group but the last three, each loose.
        for (int32_t i = 0; i < n; ++i)
            g.table.aJigs[static_cast<size_t>(i)].Group = i < n - 3 ? 0 : i;
        const int percent = qRound((n - 3) * 100.0 / n);
        g.table.InfoText = "Dandelions in the meadow";
        QString pieces, loose, solved, text;
        bool thumb = false;
        OnNextModal([&](QWidget* m) {
            QCOMPARE(m, static_cast<QWidget*>(info));
            pieces = info->Label("L_PieceNum")->text();
            loose = info->Label("l_UnsolvedNum")->text();
            solved = info->Label("L_SolvedPercent")->text();
            text = info->InfoText()->toPlainText();
            thumb = !info->Label("I_ShowThumb")->pixmap().isNull();
            info->accept();
        });
        action->trigger();
        QCOMPARE(pieces, QString("Pieces: %1").arg(n));
        QCOMPARE(loose, QString("Pieces still loose: 3"));
        QCOMPARE(solved, QString("Solved: %1%").arg(percent));
        QCOMPARE(text, QString("Dandelions in the meadow"));
        QVERIFY(thumb);
    }

    // The window loads the tab sheet and the figure library at start and hands both to every
    // cut: shape style 3 gets its figure pieces, a grid style cuts from the sheet.
    void cutsGetTheLoadedSheetAndFigures() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        const std::string jig = w.FileNames().sPlayerJigDir + "dandelions.qrl";
        const TLevelChoices figures{10, 3, 0, 0, 1, 1};
        QVERIFY(w.StartPath(jig, &figures));
        const TGameState& g = w.Game();
        QCOMPARE(int(g.params.Cur.ShapeStyle), 3);
        int32_t figurePieces = 0;
        for (int32_t i = 0; i < g.params.Cur.TileNum; ++i)
            figurePieces += g.table.aJigs[static_cast<size_t>(i)].IsFigure != 0;
        QVERIFY(figurePieces > 0);
        const TLevelChoices grid{10, 4, 0, 0, 1, 1};
        QVERIFY(w.StartPath(jig, &grid));
        QCOMPARE(int(w.Game().params.Cur.ShapeStyle), 4);
        QVERIFY(w.Flags().bGameLoaded);
    }

    // Arrange is enabled while pieces are selected; Weight is checked, captioned "Remove
    // Weight" and its button lit while a weight lies on the table.
    void arrangeAndWeightFollowTheTable() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TCommandShell& sh = w.Commands();
        QAction* arrange = sh.Action(TCmd::GameArrange);
        QAction* weight = sh.Action(TCmd::GameWeight);
        auto state = [&] {
            return QList<bool>{arrange->isEnabled(), sh.Toolbar().ButtonEnabled(BI_Arrange),
                               weight->isChecked(), sh.Toolbar().ButtonChecked(BI_Weight)};
        };
        QCOMPARE(state(), (QList<bool>{false, false, false, false}));

        // The weight given to a piece in hand.
        TPlayController& p = w.Play();
        // Each launch scatters the pieces anew: the first piece in view takes the weight.
        int32_t x = 0, y = 0, held = 0;
        while (held < w.Game().params.Cur.TotalTileNum && !p.PressPointOf(held, x, y))
            ++held;
        QVERIFY(held < w.Game().params.Cur.TotalTileNum);
        p.MouseDown(MB_LEFT, 0, x, y);
        sh.Run(TCmd::GameWeight);
        p.MouseUp(MB_LEFT, 0, x, y);
        QCOMPARE(p.WeightJig(), held);
        QCOMPARE(state(), (QList<bool>{false, false, true, true}));
        QVERIFY2(weight->text().startsWith("Remove Weight"), qPrintable(weight->text()));
        QCOMPARE(sh.Toolbar().Button(BI_Weight)->toolTip(), QString("Remove Weight (W)"));

        sh.Run(TCmd::GameSelectAll);
        QCOMPARE(state(), (QList<bool>{true, true, true, true}));
        sh.Run(TCmd::GameWeight);
        QCOMPARE(state(), (QList<bool>{true, true, false, false}));
        QVERIFY2(weight->text().startsWith("Weight"), qPrintable(weight->text()));
        // A click on empty table ends the selection.
        const TMyRect& c = w.Game().table.Wins[MW_SIDE0].Client;
        for (y = c.Top + 2; y < c.Bottom && p.HitJig(c.Left + 2, y) >= 0; y += 7) {
        }
        p.MouseDown(MB_LEFT, 0, c.Left + 2, y);
        p.MouseUp(MB_LEFT, 0, c.Left + 2, y);
        QCOMPARE(state(), (QList<bool>{false, false, false, false}));
    }

    // Once the puzzle is solved its picture can be saved from the menu, though the player
    // cancelled the finish dialog, and again after the solved game was saved and loaded. The
    // save dialog starts in the pictures folder with the jigsaw's name; a name typed without
    // an extension gets the chosen type's, bitmap or PNG.
    void solvedPictureSavesFromTheMenu() {
        QTemporaryDir home;
        TPlatformFolders folders = FoldersIn(home);
        folders.pictures = home.path().toStdString() + "/Pictures";
        QVERIFY(QDir().mkpath(QString::fromStdString(folders.pictures)));
        const QString pictures = QString::fromStdString(folders.pictures);
        TF_Main w(folders);
        w.ReadAllSettings();
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        QAction* saveImage = w.Commands().Action(TCmd::FileSaveImage);
        QVERIFY(!saveImage->isEnabled());

        // Every piece put in one upright group; dropping it finishes the puzzle.
        TGameState& g = w.Game();
        for (JIG_ITEM& j : g.table.aJigs) {
            j.Group = 0;
            j.Rot = 0;
        }
        g.SortOrder();
        bool finishShown = false;
        OnNextModal([&](QWidget* m) {
            finishShown = true;
            QVERIFY(saveImage->isEnabled()); // already while the dialog asks
            qobject_cast<QDialog*>(m)->reject();
        });
        TPlayController& p = w.Play();
        // Launches scatter anew each time: press whichever piece is in view.
        int32_t x = 0, y = 0;
        int32_t piece = 0;
        while (piece < g.params.Cur.TotalTileNum && !p.PressPointOf(piece, x, y))
            ++piece;
        QVERIFY(piece < g.params.Cur.TotalTileNum);
        p.MouseDown(MB_LEFT, 0, x, y);
        p.MouseUp(MB_LEFT, 0, x, y);
        QVERIFY(finishShown);
        QVERIFY(w.Flags().bSolved);
        QVERIFY(saveImage->isEnabled());

        QString startedAt;
        SaveImageAs("mine", false, &startedAt);
        saveImage->trigger();
        QCOMPARE(startedAt, pictures + "/dandelions.bmp");
        QCOMPARE(Head(pictures + "/mine.bmp", 2), QByteArray("BM"));
        SaveImageAs("mine", true, &startedAt);
        saveImage->trigger();
        QCOMPARE(Head(pictures + "/mine.png", 4), QByteArray("\x89PNG"));

        // Saved and loaded again, in this window and in a new one.
        const std::string saved = w.FileNames().sSolveDir + "done.sv1";
        w.runSaveDialog = [&] { return saved; };
        QVERIFY(w.CmdSaveAs());
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        QVERIFY(!saveImage->isEnabled());
        w.OpenPath(saved);
        QVERIFY(w.Flags().bSolved);
        QVERIFY(saveImage->isEnabled());
        TF_Main other(folders);
        other.ReadAllSettings();
        other.OpenPath(saved);
        QVERIFY(other.Commands().Action(TCmd::FileSaveImage)->isEnabled());
    }

    // The menu and the toolbar follow the windows: the side shown and every shown pocket are
    // checked (the toolbar's buttons down), and the current-window commands name the window.
    // Full screen has no caption: the progress it shows is then written at the top of the
    // play area, and gone again in the window.
    void fullScreenShowsTheProgressOnTheTable() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        w.show();
        PlayField* field = w.Field();
        QVERIFY(field->Note().isEmpty());
        TCommandShell& sh = w.Commands();
        sh.Run(TCmd::FullScreen);
        QVERIFY(sh.FullScreen());
        const int n = w.Game().params.Cur.TotalTileNum;
        QCOMPARE(field->Note(), QString("Placed 0 of %1 (0 %)").arg(n));
        QCOMPARE(field->Note(), w.windowTitle());
        // Drawn over the table: white text on a dark plate.
        const QRect r = field->NoteRect();
        QVERIFY(field->rect().contains(r));
        const QImage shot = field->grab(r).toImage();
        int white = 0, dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                white += c.lightness() > 200;
                dark += c.lightness() < 90;
            }
        QVERIFY2(white > 20 && dark > shot.width() * shot.height() / 3,
                 qPrintable(QString("%1 white, %2 dark").arg(white).arg(dark)));
        sh.Run(TCmd::FullScreen);
        QVERIFY(!sh.FullScreen());
        QVERIFY(field->Note().isEmpty());
    }

    void menuFollowsTheWindows() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl"));
        TCommandShell& sh = w.Commands();
        auto checks = [&] {
            QList<bool> r;
            for (TCmd c : {TCmd::GameWin1, TCmd::GameWin2, TCmd::PocketsPocket1,
                           TCmd::PocketsPocket2, TCmd::GameThumb})
                r << sh.Action(c)->isChecked();
            for (int b : {BI_Win1, BI_Win2, BI_Pocket1, BI_Pocket2, BI_Thumb})
                r << sh.Toolbar().ButtonChecked(b);
            return r;
        };
        auto captions = [&] {
            return QStringList{sh.Action(TCmd::GameBkgCur)->text(),
                               sh.Action(TCmd::GameSelectAll)->text(),
                               sh.Toolbar().Button(BI_SelectAll)->toolTip()};
        };
        const bool T = true, F = false;
        QCOMPARE(checks(), (QList<bool>{T, F, F, F, F, T, F, F, F, F}));
        QCOMPARE(captions(),
                 (QStringList{"Bkg for First Win\tShift+B", "Select All on First Win\tA",
                              "Select All on First Win (A)"}));
        sh.Run(TCmd::GameWin2);
        QCOMPARE(checks(), (QList<bool>{F, T, F, F, F, F, T, F, F, F}));
        QCOMPARE(captions().value(0), QString("Bkg for Second Win\tShift+B"));
        sh.Run(TCmd::PocketsPocket2);
        QCOMPARE(captions(), (QStringList{"Bkg for Pocket 2\tShift+B", "Select All in Pocket 2\tA",
                                          "Select All in Pocket 2 (A)"}));
        // The thumbnail window takes the focus: the commands act on the side shown again.
        sh.Run(TCmd::GameThumb);
        QCOMPARE(checks(), (QList<bool>{F, T, F, T, T, F, T, F, T, T}));
        QCOMPARE(captions().value(0), QString("Bkg for Second Win\tShift+B"));
        sh.Run(TCmd::PocketsPocket2);
        QCOMPARE(checks(), (QList<bool>{F, T, F, F, T, F, T, F, F, T}));
        QCOMPARE(captions().value(1), QString("Select All on Second Win\tA"));
        // The texts follow a change of language too.
        QVERIFY(w.ApplyLanguage("german"));
        // The key names are the language's own as well.
        QCOMPARE(captions().value(0), QString("Hintergrund der zweiten Seite\tUmschalt+B"));
    }

    // After the start-up open dialog the quick help sits 10 pixels inside the window's right edge,
    // centred on it but clear of the toolbar, and shows only when its start switch is on.
    void quickHelpAtStart() {
        for (const bool on : {true, false}) {
            QTemporaryDir home;
            TF_Main w(FoldersIn(home));
            w.setGeometry(100, 80, 900, 640);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.ReadAllSettings();
            w.Settings().bShowQuickHelp = on;
            auto* help = w.findChild<TF_Help*>();
            QVERIFY(help);
            OnNextModal([](QWidget* m) { m->close(); }); // the open dialog of the hand-off
            w.StartUpHandOff();
            QCOMPARE(help->isVisible(), on);
            const QRect main = w.frameGeometry();
            const QRect box = help->frameGeometry();
            QCOMPARE(box.left(), main.left() + main.width() - box.width() - 10);
            // Centred, unless that would cover the toolbar's buttons and there is room below.
            const int centred = main.top() + (main.height() - box.height()) / 2;
            const int tableTop = w.Field()->mapToGlobal(QPoint(0, 0)).y();
            QCOMPARE(box.top(), centred >= tableTop
                                    ? centred
                                    : std::max(main.top(), std::min(tableTop, main.bottom() + 1 -
                                                                                  box.height())));
        }
    }

    // Help and F1 in the options, download and open dialogs show their pages, each in front of
    // the dialog that asked.
    void dialogsShowTheirHelpPages() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();

        // Options: the page of the active tab.
        ClearHelp();
        std::string optionsPage;
        w.runOptions = [&](TF_Options& o) {
            optionsPage = o.HelpPage();
            o.findChild<QPushButton*>("B_Help")->click();
            return int(QDialog::Rejected);
        };
        w.RunOptions();
        QVERIFY(!optionsPage.empty());
        QCOMPARE(HelpShown(), QString::fromStdString(optionsPage + "l"));
        QCOMPARE(HelpOwner(), static_cast<QWidget*>(&w.Options()));

        // Download: its button and F1.
        QStringList downloadShown;
        w.runDownload = [&](TF_Download& dlg, const TDownloadFolders&) {
            ClearHelp();
            dlg.findChild<QPushButton*>("B_Help")->click();
            downloadShown << HelpShown();
            ClearHelp();
            QTest::keyClick(&dlg, Qt::Key_F1);
            downloadShown << HelpShown();
            QCOMPARE(HelpOwner(), static_cast<QWidget*>(&dlg));
        };
        w.CmdDownload();
        QCOMPARE(downloadShown, QStringList({"download.html", "download.html"}));

        // The open dialog: its button and F1 in the open mode.
        QStringList openShown;
        OnNextModal([&](QWidget* m) {
            auto* dir = qobject_cast<TF_DirView*>(m);
            QVERIFY(dir);
            ClearHelp();
            dir->HelpButton()->click();
            openShown << HelpShown();
            ClearHelp();
            QTest::keyClick(dir, Qt::Key_F1);
            openShown << HelpShown();
            QCOMPARE(HelpOwner(), static_cast<QWidget*>(dir));
            dir->reject();
        });
        w.CmdOpen();
        QCOMPARE(openShown, QStringList({"open.html", "open.html"}));
    }

    // Two launches that start the same jigsaw with the same choices and no typed seed get
    // different seeds, and with them different tables.
    void launchesStartFromTheClock() {
        QTemporaryDir home;
        const TLevelChoices choices{13, 4, 0, 1, 1, 1};
        std::vector<int32_t> seeds;
        std::vector<std::vector<JIG_ITEM>> tables;
        for (int launch = 0; launch < 2; ++launch) {
            TF_Main w(FoldersIn(home));
            w.ReadAllSettings();
            QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl", &choices));
            seeds.push_back(w.Game().params.Cur.GameSeed);
            tables.push_back(w.Game().table.aJigs);
        }
        QVERIFY(seeds[0] != seeds[1]);
        QVERIFY(tables[0] != tables[1]);
    }

    // The solved picture's second line: "with border" in teal, "with rotation" in blue.
    void solvedPictureLineColours() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        const TLevelChoices choices{13, 4, 1, 1, 1, 1};
        QVERIFY(w.StartPath(w.FileNames().sPlayerJigDir + "dandelions.qrl", &choices));
        TResultOf<TMyBitmap> solved = w.Play().BuildSolvedImage();
        QVERIFY(solved);
        const TMyBitmap& pic = *solved;
        const int32_t H = pic.Height() - 52;
        int32_t teal = 0, olive = 0, blue = 0, red = 0;
        for (int32_t y = H + 27; y < H + 51; ++y)
            for (int32_t x = 0; x < pic.Width(); ++x) {
                const TColor c = pic.GetPixel(x, y);
                const int32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                teal += r < 60 && g > 90 && b > 90 && std::abs(g - b) < 30;
                olive += b < 60 && g > 90 && r > 90 && std::abs(g - r) < 30;
                blue += b > 160 && r < 60 && g < 60;
                red += r > 160 && b < 60 && g < 60;
            }
        QVERIFY(teal > 20);
        QVERIFY(blue > 20);
        QCOMPARE(olive, 0);
        QCOMPARE(red, 0);
    }

    // Exit with the help window open leaves no window on the screen, so the program ends with
    // the main window (a window left open keeps it running).
    void exitWithTheHelpWindowOpenEndsTheProgram() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ReadAllSettings();
        w.Commands().Run(TCmd::HelpCont);
        QVERIFY(ExistingHelpWindow() && ExistingHelpWindow()->isVisible());
        w.Commands().Run(TCmd::Exit);
        QVERIFY(!w.isVisible());
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
