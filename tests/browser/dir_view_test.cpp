#include "browser/dir_view.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

namespace quorl {
namespace fs = std::filesystem;

// A player's folders with a few jigsaws and odd entries.
class DirViewTest : public QObject {
    Q_OBJECT

    fs::path root_;
    FILE_NAMES fn_;
    TLangTexts texts_;
    TGameState g_;

    static std::vector<uint8_t> Png(int w, int h, TColor c) {
        TMyBitmap b;
        b.Create24(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, c + static_cast<TColor>(x));
        return EncodePng(b);
    }
    void MakeJigsaw(const std::string& name, int w, int h) const {
        TJigsawParts parts;
        QVERIFY(MakeJigsawParts(Png(w, h, 0x204080), "info", name, parts));
        QVERIFY(WriteJigsawFile(fn_.sPlayerJigDir + name, parts));
    }
    std::unique_ptr<TF_DirView> Dialog() {
        return std::make_unique<TF_DirView>(TDirViewContext{g_, fn_, texts_, {}, {}, {}});
    }
    static QStringList Captions(QListView* lv) {
        QStringList out;
        for (int r = 0; r < lv->model()->rowCount(); ++r)
            out << lv->model()->index(r, 0).data().toString();
        return out;
    }

private slots:
    void init() {
        root_ = fs::temp_directory_path() / "quorl_dir_view_test";
        fs::remove_all(root_);
        fs::create_directories(root_ / "jigs");
        fs::create_directories(root_ / "saves");
        fn_ = {};
        fn_.sPlayerJigDir = (root_ / "jigs").string() + "/";
        fn_.sSolveDir = (root_ / "saves").string() + "/";
        fn_.sTempPicFile = (root_ / "temp.tmp").string();
        fn_.sProgramDir = std::string(QUORL_BUILD_DATA_DIR) + "/";
        QVERIFY(texts_.LoadFile(std::string(QUORL_BUILD_DATA_DIR) + "/language/english.lng"));
        g_ = TGameState();
        g_.Defaults.Level = 5;
        g_.Defaults.FitToScreen = 1;
        g_.Defaults.SpreadOut = 1;
        MakeJigsaw("b.qrl", 400, 300);
        MakeJigsaw("A.qrl", 300, 200);
        MakeJigsaw("c.QRL", 300, 200);
        fs::create_directory(root_ / "jigs" / "d.qrl");
        std::ofstream(root_ / "jigs" / "broken.qrl") << "not a jigsaw";
    }
    void cleanup() { fs::remove_all(root_); }

    // The list, its order, the thumbnails, and OK going through the level page.
    void opensAJigsawThroughTheLevelPage() {
        auto dlg = Dialog();
        QStringList captions;
        QString okAfterList;
        int levelTab = -1;
        QTimer::singleShot(0, dlg.get(), [&] {
            captions = Captions(dlg->JigsList());
            while (!dlg->ThumbsDone())
                dlg->ThumbTick();
            okAfterList = dlg->OkButton()->text();
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton); // Next: to the level page
            levelTab = dlg->Tabs()->currentIndex();
            dlg->PieceSizeBar()->setValue(9);
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
        const std::string chosen = dlg->Run(TF_DirView::MODE_OPEN, {});
        QCOMPARE(captions, (QStringList{"A", "b", "broken"}));
        QCOMPARE(okAfterList, QString("Next"));
        QCOMPARE(levelTab, 2);
        QCOMPARE(chosen, fn_.sPlayerJigDir + "A.qrl");
        QCOMPARE(g_.Pending.ImageW, 300);
        QCOMPARE(g_.Pending.Level, 9);
        QCOMPARE(g_.Defaults.Level, 9);
        QVERIFY(g_.Pending.TotalTileNum >= 1);
        QCOMPARE(dlg->Preview().Width, 240); // the jigsaw's stored preview
        // Placeholder plus the two readable jigsaws; the broken one keeps the placeholder.
        QCOMPARE(dlg->ThumbBytes(), size_t{3} * 180 * 135 * 3);
    }

    // A broken jigsaw cannot be opened; a preselected one is shown.
    void brokenJigsawDisablesOk() {
        auto dlg = Dialog();
        bool okEnabled = true;
        QString name;
        QTimer::singleShot(0, dlg.get(), [&] {
            okEnabled = dlg->OkButton()->isEnabled();
            name = dlg->FileNameEdit()->text();
            dlg->reject();
        });
        QVERIFY(dlg->Run(TF_DirView::MODE_OPEN, fn_.sPlayerJigDir + "broken.qrl").empty());
        QCOMPARE(name, QString("broken.qrl"));
        QVERIFY(!okEnabled);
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
        std::string error;
        bool made = false, notPicture = false, escape = false, untitled = false;
        QString selected;
        QTimer::singleShot(0, dlg.get(), [&] {
            made = dlg->MakeJigsawFromPicture(pic, "My Photo", "taken at home", error);
            const QModelIndexList sel = dlg->JigsList()->selectionModel()->selectedIndexes();
            selected = sel.size() == 1 ? sel.first().data().toString() : QString();
            notPicture =
                !dlg->MakeJigsawFromPicture((root_ / "notes.txt").string(), "x", "", error) &&
                error.find("not a JPEG or PNG") != std::string::npos;
            escape = !dlg->MakeJigsawFromPicture(pic, "../escape", "", error);
            untitled = !dlg->MakeJigsawFromPicture(pic, "", "", error);
            dlg->reject();
        });
        dlg->Run(TF_DirView::MODE_OPEN, {});
        QVERIFY(made);
        QCOMPARE(selected, QString("My Photo"));
        QVERIFY(notPicture);
        QVERIFY(escape);
        QVERIFY(untitled);
        TJigsawContent content;
        TGameState g;
        QVERIFY(ReadJigsaw(g, fn_.sTempPicFile, fn_.sPlayerJigDir + "My Photo.qrl", JIG_READ_HEADER,
                           content));
        QCOMPARE(g.Pending.ImageW, 320);
        QVERIFY(!fs::exists(root_ / "escape.qrl"));
    }
};

} // namespace quorl

QTEST_MAIN(quorl::DirViewTest)
#include "dir_view_test.moc"
