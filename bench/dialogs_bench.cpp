// The system report and the help window: writing the report (target under 50 ms) and showing a
// help page (target under 100 ms).
#include "dialogs/linux_system_values.h"
#include "dialogs/qt/help.h"
#include "dialogs/qt/report_command.h"
#include "dialogs/report.h"
#include "game/file_names.h"
#include "game/game_state.h"
#include "game/player_ui.h"

#include <QApplication>
#include <QTextBrowser>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "dialogs_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

std::string TempFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "quorl_dialogs_bench";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// The core alone: the machine's values, the lines and the file.
void BM_ReportCore(benchmark::State& state) {
    const std::string dir = TempFolder();
    quorl::TReportJob job;
    job.path = dir + "quorl-report.txt";
    job.gather = [&dir] {
        quorl::TReportInput in;
        in.system = quorl::ReadLinuxSystemValues({"", dir, dir});
        return in;
    };
    quorl::TSilentUi ui;
    for (auto _ : state)
        benchmark::DoNotOptimize(quorl::CreateReport(job, ui));
}
BENCHMARK(BM_ReportCore)->Unit(benchmark::kMillisecond);

// The whole command as the menu runs it, with a game of 1000 pieces on the table, but without
// starting the desktop's viewer.
void BM_ReportCommand(benchmark::State& state) {
    App();
    quorl::FILE_NAMES names;
    names.sDocumentsDir = names.sProgramDir = names.sPlayerJigDir = TempFolder();
    quorl::TGameState game;
    game.AllocJigs(1001);
    game.params.Cur.TotalTileNum = 1000;
    for (int i = 0; i < 1000; ++i)
        game.table.aJigs[static_cast<size_t>(i)].Group = i / 3;
    game.draw.aOrder.resize(1000);
    quorl::TAppFlags flags;
    flags.bGameLoaded = true;
    quorl::TSilentUi ui;
    const auto noViewer = [](const std::string&) { return quorl::TResult::Success(); };
    for (auto _ : state)
        benchmark::DoNotOptimize(
            quorl::CreateReportCommand(game, flags, quorl::TReportSettings{}, names, ui, noViewer));
}
BENCHMARK(BM_ReportCommand)->Unit(benchmark::kMillisecond);

// Showing a help page in the help window (alternating two pages so each call loads anew);
// the first iteration also creates the window.
void BM_ShowHelpPage(benchmark::State& state) {
    App();
    quorl::SetHelpLanguage(std::string(QUORL_DATA_DIR) + "/language/", "german");
    bool flip = false;
    for (auto _ : state) {
        quorl::ShowHelpPage(flip ? "cont-zub.htm" : "play-mode.htm");
        QApplication::processEvents(); // lay out and paint as the player would see it
        flip = !flip;
    }
    quorl::CloseHelpWindow();
}
BENCHMARK(BM_ShowHelpPage)->Unit(benchmark::kMillisecond);

// The first help call of a run: the window is created, shown and the page loaded.
void BM_ShowHelpPageNewWindow(benchmark::State& state) {
    App();
    quorl::SetHelpLanguage(std::string(QUORL_DATA_DIR) + "/language/", "russian");
    for (auto _ : state) {
        quorl::ShowHelpPage("cont-zub.htm");
        QApplication::processEvents();
        state.PauseTiming();
        quorl::CloseHelpWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowHelpPageNewWindow)->Unit(benchmark::kMillisecond);

} // namespace
