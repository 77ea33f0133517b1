// The statistics file at its caps (every record a book keeps): reading it, and the merge and
// atomic write that follow a game's start, its solve and the minute's flush of its time.
#include "stats/stats_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace quorl;

TStatsBook FullBook() {
    TStatsBook b;
    for (size_t i = 0; i < MAX_BEST_RECORDS; ++i)
        b.best[{"Jigsaw number " + std::to_string(i / 14), static_cast<int32_t>(20 + i % 14),
                static_cast<int32_t>(i % 7), (i & 1) != 0}] = {3, 2, 754'000};
    for (size_t i = 0; i < MAX_GAME_RECORDS; ++i)
        b.games[{"Jigsaw number " + std::to_string(i), static_cast<int32_t>(i), 3, 3888, 0, 0, 1, 1,
                 1}] = {1'234'567, false, 1'767'000'000 + static_cast<int64_t>(i)};
    return b;
}

std::string FullFile() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorl-stats-bench-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    TStatsChanges all;
    for (const auto& [k, r] : FullBook().best)
        all.best[k] = {r.started, r.solved, r.bestMs};
    std::filesystem::remove(path);
    (void)MergeIntoStatsFile(path, all);
    return path;
}

void BM_ParseFullStatsFile(benchmark::State& state) {
    const std::string text = FormatStats(FullBook());
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseStats(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFullStatsFile)->Unit(benchmark::kMillisecond);

// What a solve does to the file: re-read it, count the solve and the time, write it whole.
void BM_MergeSolveIntoFullFile(benchmark::State& state) {
    const std::string path = FullFile();
    TStatsChanges solve;
    solve.best[{"Jigsaw number 3", 3888, 0, false}] = {0, 1, 3'600'000};
    solve.games[{"Jigsaw number 3", 7, 0, 3888, 0, 0, 0, 1, 1}] = {{3'600'000, true, 1}, false};
    for (auto _ : state) {
        const TStatsWrite w = MergeIntoStatsFile(path, solve);
        if (!w.result) state.SkipWithError(w.result.message.c_str());
    }
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".lock");
}
BENCHMARK(BM_MergeSolveIntoFullFile)->Unit(benchmark::kMillisecond);

} // namespace
