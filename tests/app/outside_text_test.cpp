// Texts from outside the program (language files, file names) show exactly as written in every
// window, and Qt's own texts and the windows' layouts follow a language switch.
#include "app/command_shell.h"
#include "app/main_window.h"
#include "app/skin_toolbar.h"
#include "base/text_and_files.h"
#include "browser/qt/dir_view.h"
#include "download/qt/download_quorl.h"
#include "lang/qt/plain_text.h"
#include "main_window_fixture.h"
#include "settings/qt/color_picker.h"
#include "settings/qt/options_dialog.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace quorl;
using namespace quorl::test;

namespace {

namespace fs = std::filesystem;

// Bold or italic if taken for markup; any text carrying one must show it literally. File names
// cannot hold a slash, so they carry the second.
const QString MARK = "<b>M</b>";
const QString NAME_MARK = "<i>N";

void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// What the player reads: Qt's automatic mode takes what looks like markup for markup.
QString Shown(const QString& text, Qt::TextFormat format) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Every label and tooltip under `top` that carries the mark shows it as written; returns how
// many did.
int CheckAsWritten(QWidget* top) {
    int seen = 0;
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        const auto marked = [](const QString& t) {
            return t.contains(MARK) || t.contains(NAME_MARK);
        };
        if (auto* l = qobject_cast<QLabel*>(w); l && marked(l->text())) {
            ++seen;
            if (!marked(Shown(l->text(), l->textFormat()))) {
                qWarning() << "label shown as markup:" << l->objectName() << l->text();
                return -1;
            }
        }
        const QString tip = w->toolTip();
        if (marked(tip) || marked(Shown(tip, Qt::AutoText))) {
            ++seen;
            if (!marked(Shown(tip, Qt::AutoText))) {
                qWarning() << "tooltip shown as markup:" << w->objectName() << tip;
                return -1;
            }
        }
    }
    return seen;
}

// The program folder of the build with a language folder of its own: the English file with
// the mark before every text, the piece count a picture, and a second language whose own name
// and author are markup.
struct THostileProgram {
    QTemporaryDir home;
    std::string program, bigPicture;

    THostileProgram() {
        program = home.path().toStdString() + "/program/";
        fs::create_directories(program + "language");
        for (const auto& e : fs::directory_iterator(QUORL_BUILD_DATA_DIR))
            if (e.path().filename() != "language" && e.path().filename() != "quorl.ini")
                fs::create_symlink(e.path(), program + e.path().filename().string());
        fs::create_symlink(std::string(QUORL_BUILD_DATA_DIR) + "/language/help",
                           program + "language/help");
        // A picture that markup would show at its size, 600 pixels high.
        bigPicture = home.path().toStdString() + "/big.png";
        QImage big(600, 600, QImage::Format_RGB32);
        big.fill(Qt::red);
        QVERIFY(big.save(QString::fromStdString(bigPicture)));

        TResultOf<std::string> read =
            ReadFileText(std::string(QUORL_BUILD_DATA_DIR) + "/language/english.lng");
        QVERIFY(read);
        std::string english = std::move(*read);
        english = std::regex_replace(english, std::regex("(\n\\s*<[^>\n]+>)[ \t]*"),
                                     "$1 " + MARK.toStdString());
        english = std::regex_replace(english, std::regex("(\n<L_PieceNum>)[^\n]*"),
                                     "$1 <b>M</b><img src=" + bigPicture + "> %d");
        Write(program + "language/english.lng", english);
        Write(program + "language/evil.lng",
              "[Language Info]\n<engname> <b>M</b>Evil\n<localname> <b>M</b><img src=" +
                  bigPicture + ">\n<author> <b>M</b>Mallory\n<l_onlyinterface> <b>M</b>none\n");
    }
    TPlatformFolders Folders() const {
        const std::string root = home.path().toStdString();
        return {root + "/Documents", "", root + "/.local/share", root + "/tmp", program};
    }
};

// Runs `fn` on the next message box (and not on the dialog it comes from).
void OnNextBox(std::function<void(QMessageBox*)> fn) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            fn(box);
        }
    });
    timer->start();
}

} // namespace

class OutsideTextTest : public QObject {
    Q_OBJECT
private slots:
    // Only what looks like markup is escaped, and it then reads as written.
    void toolTipsReadAsWritten() {
        const QString cases[] = {
            "Open (O)", "a < b & c", MARK, "<img src=/nonexistent-marker>", "first\n<i>second</i>",
            "&lt;b&gt;"};
        for (const QString& c : cases)
            QCOMPARE(Shown(PlainToolTip(c), Qt::AutoText), c);
        QCOMPARE(PlainToolTip("Open (O)"), QString("Open (O)"));
        QCOMPARE(PlainToolTip({}), QString());
    }

    // A language file and a jigsaw's name that are markup show as text in the main window, the
    // open dialog with its level page and messages, the options and the background picker; no
    // picture named in them is shown.
    void markupFromOutsideShowsAsText() {
        THostileProgram p;
        TF_Main w(p.Folders());
        w.ReadAllSettings();
        QVERIFY(CheckAsWritten(&w) > 0); // the toolbar's hints, the quick help

        // A jigsaw whose name is markup, its slashes written as a character reference.
        const std::string jigDir = w.FileNames().sPlayerJigDir;
        std::string slashed = p.bigPicture;
        slashed = std::regex_replace(slashed, std::regex("/"), "&#47;");
        const std::string hostileName = NAME_MARK.toStdString() + "<img src=" + slashed + ">";
        fs::create_directories(jigDir);
        fs::copy_file(std::string(QUORL_BUILD_DATA_DIR) + "/jigsaws/dandelions.qrl",
                      jigDir + hostileName + ".qrl");

        bool dialogChecked = false;
        OnNextModal([&](QWidget* m) {
            const auto closeIt = qScopeGuard([m] { m->close(); }); // also when a check fails
            auto* dir = qobject_cast<TF_DirView*>(m);
            QVERIFY(dir);
            QListView* list = dir->JigsList();
            QModelIndex hostile;
            for (int r = 0; r < list->model()->rowCount(); ++r)
                if (list->model()->index(r, 0).data().toString().startsWith(NAME_MARK))
                    hostile = list->model()->index(r, 0);
            QVERIFY(hostile.isValid());
            QCOMPARE(Shown(hostile.data(Qt::ToolTipRole).toString(), Qt::AutoText),
                     QString::fromStdString(hostileName));
            list->setCurrentIndex(hostile);
            dir->Tabs()->setCurrentIndex(2);
            QVERIFY(CheckAsWritten(dir) > 0);
            QVERIFY2(dir->PieceSizeLabel()->sizeHint().height() < 100,
                     "the piece count shows its picture");
            // Deleting it asks with its name as text.
            dir->Tabs()->setCurrentIndex(0);
            QString asked;
            Qt::TextFormat format = Qt::AutoText;
            OnNextBox([&](QMessageBox* box) {
                asked = box->text();
                format = box->textFormat();
                box->reject();
            });
            QTest::keyClick(list, Qt::Key_Delete);
            QVERIFY(Shown(asked, format).contains(QString::fromStdString(hostileName)));
            dir->reject();
            dialogChecked = true;
        });
        w.CmdOpen();
        QVERIFY(dialogChecked);

        // The options: the language page's name, author and note of any file in the folder.
        int optionsSeen = 0;
        QString langName;
        int langNameHeight = 0;
        w.runOptions = [&](TF_Options& o) {
            auto* langs = o.findChild<QListWidget*>("LV_LangList");
            for (int r = 0; r < langs->count(); ++r)
                if (langs->item(r)->text().contains("<img")) langs->setCurrentRow(r);
            auto* name = o.findChild<QLabel*>("L_LangName");
            langName = name->text();
            langNameHeight = name->sizeHint().height();
            optionsSeen = CheckAsWritten(&o);
            return int(QDialog::Rejected);
        };
        w.RunOptions();
        QVERIFY(langName.contains("<img"));
        QVERIFY2(langNameHeight < 100, "the language's name shows its picture");
        QVERIFY(optionsSeen >= 3);

        int pickerSeen = 0;
        w.runPicker = [&](TF_ColorPicker& picker) {
            pickerSeen = CheckAsWritten(&picker);
            return int(QDialog::Rejected);
        };
        w.RunBackgroundPicker(true);
        QVERIFY(pickerSeen > 0);

        int downloadSeen = 0;
        w.runDownload = [&](TF_Download& dlg, const TDownloadFolders&) {
            downloadSeen = CheckAsWritten(&dlg);
        };
        w.CmdDownload();
        QVERIFY(downloadSeen >= 0);
    }

    // Message boxes, the file dialog and the key names in menus and hints speak the game's
    // language and switch with it, also in a window that is open.
    void qtsOwnTextsFollowTheLanguage() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        QVERIFY(w.ApplyLanguage("german"));
        QMessageBox box(QMessageBox::Question, "t", "x",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("&Ja"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QString("&Nein"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Abbrechen"));

        QFileDialog files(&w, "t", home.path(), "Bitmap (*.bmp)");
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        auto* nameLabel = files.findChild<QLabel*>("fileNameLabel");
        QVERIFY(nameLabel);
        QCOMPARE(nameLabel->text(), QString("Datei&name:"));

        TCommandShell& sh = w.Commands();
        QVERIFY(sh.Action(TCmd::GameWin1)->text().endsWith("\tLeertaste"));
        QCOMPARE(Shown(sh.Toolbar().Button(BI_Win1)->toolTip(), Qt::AutoText),
                 QString("Erste Seite (Leertaste)"));

        QVERIFY(w.ApplyLanguage("russian"));
        QCoreApplication::processEvents(); // the language change reaches the open windows
        QCOMPARE(nameLabel->text(), QString::fromUtf8("&Имя файла:"));
        QMessageBox after(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(after.button(QMessageBox::No)->text(), QString::fromUtf8("&Нет"));
        QVERIFY(sh.Action(TCmd::GameWin1)->text().endsWith(QString::fromUtf8("\tПробел")));
        files.close();
    }

    // After a switch every tab of the open dialog and the options shows its whole text, and
    // the background picker's title is the command's caption alone.
    void windowsFitTheirTextsAfterASwitch() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        auto tabsFit = [](QTabWidget* tabs) {
            QTabBar* bar = tabs->tabBar();
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i)) continue;
                const int need = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
                if (bar->tabRect(i).width() < need || bar->tabRect(i).right() > bar->width()) {
                    qWarning() << "tab cut:" << bar->tabText(i) << bar->tabRect(i) << need
                               << bar->width();
                    return false;
                }
            }
            return true;
        };
        for (const char* language : {"english", "german", "russian", "english"}) {
            QVERIFY(w.ApplyLanguage(language));
            bool openFits = false;
            OnNextModal([&](QWidget* m) {
                const auto closeIt = qScopeGuard([m] { m->close(); });
                auto* dir = qobject_cast<TF_DirView*>(m);
                QVERIFY(dir);
                openFits = tabsFit(dir->Tabs());
                dir->reject();
            });
            w.CmdOpen();
            QVERIFY2(openFits, language);

            bool optionsFit = false;
            w.runOptions = [&](TF_Options& o) {
                o.show();
                QCoreApplication::processEvents();
                optionsFit = tabsFit(o.Pages());
                return int(QDialog::Rejected);
            };
            w.RunOptions();
            QVERIFY2(optionsFit, language);
        }

        QString title;
        w.runPicker = [&](TF_ColorPicker& picker) {
            title = picker.windowTitle();
            return int(QDialog::Rejected);
        };
        w.RunBackgroundPicker(true);
        QCOMPARE(title, QString("Bkg for All Wins"));
    }

    // The open dialog's Extra Jigsaws button opens the download dialog, in the open mode only.
    void extraJigsawsOpensTheDownloads() {
        QTemporaryDir home;
        TF_Main w(FoldersIn(home));
        w.ReadAllSettings();
        int downloads = 0;
        w.runDownload = [&](TF_Download&, const TDownloadFolders&) { ++downloads; };
        OnNextModal([&](QWidget* m) {
            const auto closeIt = qScopeGuard([m] { m->close(); }); // also when a check fails
            auto* dir = qobject_cast<TF_DirView*>(m);
            QVERIFY(dir);
            auto* extra = dir->ExtraButton();
            QVERIFY(extra->isVisible());
            QCOMPARE(extra->text(), QString("Extra\nJigsaws")); // the caption's two lines
            extra->click();
            dir->reject();
        });
        w.CmdOpen();
        QCOMPARE(downloads, 1);
    }
};

QTEST_MAIN(OutsideTextTest)
#include "outside_text_test.moc"
