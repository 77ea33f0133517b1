// The settings file read at start and written at close, and a language file loaded and applied
// to windows the size of the game's (about 400 texts, 300 captioned controls).
#include "lang/lang.h"
#include "lang/qt/captions.h"
#include "settings/ini_lines.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace quorl;

namespace {

// The process id in the name keeps two runs at the same time apart. Creating a folder that exists
// is no error, so each benchmark can call this again after an earlier one has removed the folder.
std::string BenchDir() {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("quorl-bench-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_SettingsReadAndWrite(benchmark::State& state) {
    const std::string dir = BenchDir();
    TSettingsPaths paths;
    paths.sIniFile = dir + "/quorl.ini";
    paths.sPlayerJigDir = dir + "/Jigsaws/";
    paths.sSolveDir = dir + "/Saved Games/";
    TSettings s;
    for (const char* f : {"a.qrl", "b.sv1", "c.qrl", "d.sv1"})
        s.Recent.Add(dir + "/Jigsaws/" + f);
    // The file has to exist before the first timed read; from then on each pass reads what the
    // pass before it wrote.
    if (!WriteSettings(paths.sIniFile, s)) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        // A new object each time, so nothing read in an earlier pass carries over.
        TSettings read;
        if (!ReadSettings(paths, read)) state.SkipWithError("read failed");
        if (!WriteSettings(paths.sIniFile, read)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(read);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsReadAndWrite)->Unit(benchmark::kMillisecond);

// The same round trip without the disk: text to lines, lines to settings, then back to lines and
// text. The source text is made once, from default settings, before the timing starts.
void BM_SettingsReadOnly(benchmark::State& state) {
    TSettings s;
    TIniLines ini;
    WriteSettingsTo(ini, s);
    const std::string text = ini.Text();
    for (auto _ : state) {
        TIniLines lines;
        lines.SetText(text);
        TSettings read;
        ReadSettingsFrom(lines, {}, read);
        TIniLines out;
        WriteSettingsTo(out, read);
        benchmark::DoNotOptimize(out.Text());
    }
}
BENCHMARK(BM_SettingsReadOnly)->Unit(benchmark::kMicrosecond);

// QApplication keeps references to argc and argv for as long as it lives, so they are static like
// the object itself. The platform variable must be set before the constructor runs, as that is
// where Qt picks its platform plugin.
QApplication& App() {
    static int argc = 1;
    static char name[] = "settings_lang_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A UTF-16 file (the costlier decoding) with `perGroup` texts in each group.
std::string WriteLanguage(const std::string& dir, int perGroup) {
    std::u16string text = u"[Language Info]\r\n<engname> Bench\r\n";
    // Starts at 1 because the info group's heading and its one entry are already in the text.
    for (int g = 1; g < LG_COUNT; ++g) {
        const std::string_view name = LANG_GROUP_NAMES[g];
        // Widened char by char, which is right only while the group names are plain ASCII.
        text += u"[" + std::u16string(name.begin(), name.end()) + u"]\r\n";
        for (int k = 0; k < perGroup; ++k) {
            const std::string key = "Key" + std::to_string(k);
            text += u"<" + std::u16string(key.begin(), key.end()) +
                    u"> \u0422\u0435\u043A\u0441\u0442 of a caption, number %d$Dsecond line\r\n";
        }
    }
    const std::string path = dir + "/bench.lng";
    std::ofstream out(path, std::ios::binary);
    // The byte order mark for little-endian UTF-16. The loop then writes each unit low byte first:
    // U+0422 goes out as 22 04.
    out << "\xFF\xFE";
    for (char16_t u : text)
        out << static_cast<char>(u & 0xFF) << static_cast<char>(u >> 8);
    return path;
}

void BM_LanguageLoadAndApply(benchmark::State& state) {
    // Widgets cannot be made before the application object exists, so this comes first.
    App();
    const std::string dir = BenchDir();
    const std::string path = WriteLanguage(dir, 30); // 420 texts
    // The main window's menu and four dialogs with their controls.
    QMainWindow main;
    TCaptionRegistry registry;
    // Menus take Key0 to Key4 and the 14 actions of each take Key5 to Key18, so the same action
    // keys recur in all five menus. With the dialogs this makes 5 + 70 + 4 * 60 = 315 captioned
    // objects.
    for (int m = 0; m < 5; ++m) {
        QMenu* menu = main.menuBar()->addMenu("menu");
        menu->setObjectName(QString("Key%1").arg(m));
        for (int a = 0; a < 14; ++a)
            menu->addAction("item")->setObjectName(QString("Key%1").arg(5 + a));
    }
    registry.Register(&main, TCaptionTable(LG_MAIN_FORM).AddMenuBar(main.menuBar()));
    std::vector<std::unique_ptr<QDialog>> dialogs;
    for (int32_t group : {LG_OPTIONS, LG_LOAD_SAVE_FORM, LG_DOWNLOAD, LG_QUICK_HELP}) {
        auto dialog = std::make_unique<QDialog>();
        TCaptionTable table(group);
        table.Add("Key0", dialog.get());
        for (int c = 1; c < 60; ++c) {
            // Every third control is a button, the others labels and check boxes in turn. The
            // dialog is their parent and deletes them.
            QWidget* w = c % 3 == 0   ? static_cast<QWidget*>(new QPushButton(dialog.get()))
                         : c % 3 == 1 ? static_cast<QWidget*>(new QLabel(dialog.get()))
                                      : static_cast<QWidget*>(new QCheckBox(dialog.get()));
            // The language file has only Key0 to Key29 in a group, so the 59 controls share them:
            // controls 1 and 31 both get Key1, and control 30 gets Key0 like the dialog's title.
            table.Add("Key" + std::to_string(c % 30), w);
        }
        registry.Register(dialog.get(), std::move(table));
        // Moving the unique_ptr leaves the dialog at the same address, so the pointers just
        // registered stay good. The vector keeps the dialogs alive while the loop applies texts to
        // them.
        dialogs.push_back(std::move(dialog));
    }
    LANG_P lang;
    for (auto _ : state) {
        // Reading and decoding the file is timed together with setting the captions, and the same
        // text store is loaded again on each pass.
        if (!lang.Texts.LoadFile(path)) state.SkipWithError("load failed");
        registry.ApplyAll(lang.Texts);
    }
    state.counters["texts"] = static_cast<double>(lang.Texts.Items().size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LanguageLoadAndApply)->Unit(benchmark::kMillisecond);

} // namespace
