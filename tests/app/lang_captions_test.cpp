/*
 * Tests how language texts reach the screen, from a single caption table up to the whole main
 * window. The first tests parse texts from strings and apply them to hand-made controls, a menu
 * bar and a message box. The last one writes language files and a settings file to a temporary
 * folder, runs the main window on them and reads the settings back. The tests share no state.
 */
#include "app/main_window.h"
#include "app/qt_player_ui.h"
#include "lang/qt/captions.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

using namespace quorl;

namespace {

// Groups stand in square brackets and keys in angle brackets, each key followed by its text.
TLangTexts Texts(const std::string& text) {
    TLangTexts t;
    t.Parse(text);
    return t;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before
// anything reads it. Binary mode keeps "\r\n" as given.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Binary again, so that line ends can be compared exactly. A file that can't be opened gives an
// empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program folder like the build's, with a language folder of our own.
std::string ProgramWithLanguages(const QTemporaryDir& dir) {
    namespace fs = std::filesystem;
    // Lies inside `dir` and is deleted with it. The trailing slash matters, since names are
    // appended directly.
    const std::string program = dir.path().toStdString() + "/program/";
    fs::create_directories(program);
    // Links the build's data instead of copying it. The language folder is left out to make room
    // for the files written below, and the build's quorl.ini so that its settings stay out of the
    // test.
    for (const auto& e : fs::directory_iterator(QUORL_BUILD_DATA_DIR))
        if (e.path().filename() != "language" && e.path().filename() != "quorl.ini")
            fs::create_symlink(e.path(), program + e.path().filename().string());
    Write(program + "language/english.lng",
          "[Language Info]\n<engname> English\n[Main Form]\n<MI_Game> &Game\n<MI_Exit> E&xit\n");
    // Starts with a UTF-8 byte order mark, which the reader has to get past to find the first
    // group.
    Write(program + "language/german.lng", "\xEF\xBB\xBF[Language Info]\n<engname> German\n"
                                           "[Main Form]\n<MI_Game> &Spiel\n<MI_Exit> &Beenden\n");
    // German alone has a help folder; the main window test relies on English having none.
    Write(program + "language/help/german/index.html", "<html></html>");
    return program;
}

} // namespace

class LangCaptionsTest : public QObject {
    Q_OBJECT
private slots:
    // One table per window; applying walks it and sets each control the way its kind wants.
    void tableSetsEveryKindOfControl() {
        QDialog dialog;
        auto* label = new QLabel(&dialog);
        auto* ok = new QPushButton(&dialog);
        auto* box = new QGroupBox(&dialog);
        auto* check = new QCheckBox(box);
        auto* tabs = new QTabWidget(&dialog);
        auto* page = new QWidget;
        tabs->addTab(page, "page");
        auto* picture = new QLabel(&dialog);
        QString stored;
        TCaptionRegistry registry;
        // Entries look in the table's own group, LG_OPTIONS, unless they name another, as B_Ok
        // does with LG_ALL. The tab caption is registered through its page, and `ok` is entered
        // twice on purpose.
        registry.Register(&dialog, TCaptionTable(LG_OPTIONS)
                                       .Add("FormCaption", &dialog)
                                       .Add("L_LangListCap", label)
                                       .Add(LG_ALL, "B_Ok", ok)
                                       .Add("GB_VisualEmboss", box)
                                       .Add("CB_SoundPlay", check)
                                       .Add("TS_Sound", page)
                                       .AddToolTip("Hint", picture)
                                       .AddWithLineBreaks("Two", ok)
                                       .AddCustom(LG_OPTIONS, "L_AutoInterval",
                                                  [&](const QString& s) { stored = s; }));
        // There is no text for "Two", so that the fallback to the key can be checked.
        registry.ApplyAll(Texts("[All]\n<B_Ok> OK\n[Options]\n<FormCaption> Options\n"
                                "<L_LangListCap> <b>Language</b>\n<GB_VisualEmboss> Emboss\n"
                                "<CB_SoundPlay> Sound on\n<TS_Sound> Sound\n<Hint> hint\n"
                                "<L_AutoInterval> every %d min\n"));
        QCOMPARE(dialog.windowTitle(), QString("Options"));
        // The tags must show as typed, which is why the label has to be switched to plain text.
        QCOMPARE(label->text(), QString("<b>Language</b>"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(box->title(), QString("Emboss"));
        QCOMPARE(check->text(), QString("Sound on"));
        QCOMPARE(tabs->tabText(0), QString("Sound"));
        QCOMPARE(picture->toolTip(), QString("hint"));
        // A custom entry receives the raw text; filling in %d is left to the code that stored it.
        QCOMPARE(stored, QString("every %d min"));
        QCOMPARE(ok->text(), QString("Two")); // the missing key shows, last entry wins

        // A window that is gone takes its table with it.
        {
            // Lives in its own block so that it is destroyed while the registry is still in use.
            QDialog other;
            registry.Register(&other, TCaptionTable(LG_INFO).Add("FormCaption", &other));
            QCOMPARE(registry.WindowCount(), size_t(2));
        }
        QCOMPARE(registry.WindowCount(), size_t(1));
        // Applies a second language after the other dialog is gone: a table left behind would now
        // write to a destroyed window.
        registry.ApplyAll(Texts("[Options]\n<FormCaption> Optionen\n"));
        QCOMPARE(dialog.windowTitle(), QString("Optionen"));
    }

    // Menu bars register by object name; separators and recent files keep their captions.
    void menuBarByNames() {
        QMenuBar bar;
        QMenu* file = bar.addMenu("File");
        file->setObjectName("MI_File");
        QAction* open = file->addAction("Open");
        open->setObjectName("MI_FileOpen");
        file->addSeparator();
        QAction* recent = file->addAction("&1. forest.qrl");
        recent->setObjectName("MI_FileLast0");
        // This action and "Pocket 1" below both carry data, yet just this one must keep its
        // caption, so having data can't be the whole test for a recent file.
        recent->setData(100);
        QMenu* sub = file->addMenu("Pockets");
        sub->setObjectName("MI_Pockets");
        QAction* p1 = sub->addAction("Pocket 1");
        p1->setObjectName("MI_PocketsPocket1");
        p1->setData(0);
        TCaptionTable table(LG_MAIN_FORM);
        table.AddMenuBar(&bar);
        // The four are MI_File, MI_FileOpen, MI_Pockets and MI_PocketsPocket1. The separator and
        // the recent file get no entry.
        QCOMPARE(table.Size(), size_t(4));
        // The text for MI_FileLast0 is bait that must not be used, and MI_Pockets has none, so its
        // key shows as the title.
        table.Apply(Texts("[Main Form]\n<MI_File> &Datei\n<MI_FileOpen> &Öffnen\n"
                          "<MI_FileLast0> wrong\n<MI_PocketsPocket1> Tasche 1\n"));
        QCOMPARE(file->title(), QString("&Datei"));
        QCOMPARE(open->text(), QString::fromUtf8("&Öffnen"));
        QCOMPARE(recent->text(), QString("&1. forest.qrl"));
        QCOMPARE(sub->title(), QString("MI_Pockets"));
        QCOMPARE(p1->text(), QString("Tasche 1"));
    }

    // Message boxes show language texts as plain text, "$D" as a line break, and arguments
    // put in by our formatter only.
    void messageBoxIsPlainAndSafelyFormatted() {
        // Holds one %s for the single argument, and %n and %d that have nothing to fill them.
        const TLangTexts texts = Texts("[Download]\n<MS_FileNotFound> <i>Missing</i>$D%s %n %d\n");
        QtPlayerUi ui(nullptr, QString(), [&](const TUiText& t) {
            return QString::fromStdString(texts.Lookup(std::string_view(t.group), t.key));
        });
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        // MessageBox blocks until the box is closed, so the check is queued beforehand and runs
        // inside the box's own event loop. Without the accept the test would hang.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            format = box->textFormat();
            box->accept();
        });
        ui.MessageBox({"Download", "MS_FileNotFound", {"a%s$D<b>.qrl"}}, TMsgIcon::Warning,
                      TMsgButtons::Ok);
        // "$D" in the language text became a line break, while "%s" and "$D" inside the argument
        // stayed as they were: arguments aren't scanned again. The unmatched %n and %d remain as
        // text.
        QCOMPARE(shown, QString("<i>Missing</i>\na%s$D<b>.qrl %n %d"));
        QCOMPARE(format, Qt::PlainText);
    }

    // The main window reads the settings and the stored language at start, re-captions its
    // menu, and writes the settings (keeping unknown lines) when it closes.
    void mainWindowReadsAndWritesSettings() {
        // All folders lie under this one, so the test leaves the player's real settings alone.
        QTemporaryDir home;
        const std::string root = home.path().toStdString();
        const std::string program = ProgramWithLanguages(home);
        const std::string ini = root + "/.local/share/Quorl Jigsaw Zubrina/quorl.ini";
        // The comment line, the indents and the "\r\n" ends are there to be found unchanged after
        // the window has written the file.
        Write(ini, "; mine\r\n[Main]\r\n   <DefJigP>\r\n      Level=9\r\n[Lang]\r\n"
                   "   <Lang> German\r\n");
        {
            // The block ends the window's life before the file is read back.
            TF_Main w({root + "/Documents", "", root + "/.local/share", root + "/tmp", program});
            w.ReadAllSettings();
            QCOMPARE(w.Game().params.Defaults.Level, 9);
            QCOMPARE(w.Lang().sCurLang, std::string("German"));
            QCOMPARE(w.FileNames().sHelpFile, program + "language/help/german/");
            QMenu* game = w.findChild<QMenu*>("MI_Game"); // in the command menu
            QVERIFY(game);
            QCOMPARE(game->title(), QString("&Spiel"));
            // Switches the language of a running window: the same menu object must get the new
            // caption.
            QVERIFY(w.ApplyLanguage("english"));
            QCOMPARE(game->title(), QString("&Game"));
            // Without a help folder for the language the path is emptied, not left on the German
            // one.
            QCOMPARE(w.FileNames().sHelpFile, std::string());
            // Changed in memory only; close() below has to carry both changes to the file.
            w.Game().params.Defaults.Level = 11;
            w.Settings().Recent.Add(root + "/Documents/x.qrl");
            w.close();
        }
        const std::string text = Read(ini);
        // The player's own comment still comes first.
        QVERIFY(text.starts_with("; mine\r\n[Main]\r\n"));
        QVERIFY(text.find("      Level=11\r\n") != std::string::npos);
        QVERIFY(text.find("   <Lang> english\r\n") != std::string::npos);
        // This entry wasn't in the file before, so new lines are added as well as old ones
        // updated.
        QVERIFY(text.find("   <Last0> " + root + "/Documents/x.qrl\r\n") != std::string::npos);
    }
};

QTEST_MAIN(LangCaptionsTest)
#include "lang_captions_test.moc"
