// The open dialog with 500 jigsaws: how soon the placeholders show, how long until every
// thumbnail is in, the longest stall of the event loop meanwhile, and the thumbnails' memory.
// Also the cost of one oversized thumbnail-folder JPEG with scaled decoding.
#include "browser/qt/dir_view.h"
#include "browser/thumb_decode.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QListView>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace quorl {
namespace {
namespace fs = std::filesystem;

constexpr int JIGSAWS = 500;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

TMyBitmap Photo(int w, int h) {
    TMyBitmap b;
    if (!b.Create24(w, h)) std::exit(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, static_cast<TColor>((x * 7) ^ (y * 13)) * 0x010101u);
    return b;
}

// A setup step that must succeed: without its files the benchmark measures nothing.
template <typename Result>
void Must(const Result& r) {
    if (r) return;
    std::cerr << r.message << '\n';
    std::exit(1);
}

struct Folders {
    fs::path root = fs::temp_directory_path() / "quorl_dir_view_bench";
    FILE_NAMES fn;
    Folders() {
        fs::remove_all(root);
        fs::create_directories(root / "jigs");
        fs::create_directories(root / "saves");
        fs::create_directories(root / "thumb");
        fn.sPlayerJigDir = (root / "jigs").string() + "/";
        fn.sSolveDir = (root / "saves").string() + "/";
        fn.sThumbDir = (root / "thumb").string() + "/";
        fn.sTempPicFile = (root / "temp.tmp").string();
        fn.sProgramDir = std::string(QUORL_DATA_DIR) + "/";
        const TResultOf<TJigsawParts> parts =
            MakeJigsawParts(EncodeJpeg(Photo(1024, 768)), "info", "bench");
        Must(parts);
        const auto big = EncodeJpeg(Photo(1600, 1200), 85);
        for (int i = 0; i < JIGSAWS; ++i) {
            const std::string name = "Jigsaw " + std::to_string(i);
            Must(WriteJigsawFile(fn.sPlayerJigDir + name + ".qrl", *parts));
            if (i % 5 == 0) // every fifth has a big picture in the thumbnail folder
                Must(WriteFileAtomic(fn.sThumbDir + name + ".jpg", big));
        }
    }
    ~Folders() { fs::remove_all(root); }
};

const Folders& Shared() {
    static const Folders folders;
    return folders;
}

void BM_OpenDialog500(benchmark::State& state) {
    const Folders& folders = Shared();
    for (auto _ : state) {
        TGameState g;
        TAppFlags flags;
        TLangTexts texts;
        TF_DirView dlg(TDirViewContext{g, flags, folders.fn, texts, {}, {}, {}});
        dlg.SetRemembered({5, 0, 0, 0, 0, 1});
        QElapsedTimer clock;
        qint64 placeholders = -1, allThumbs = -1, longest = 0, last = 0;
        QTimer watch; // ticks every 5 ms while the loop is free
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            if (placeholders < 0 && dlg.isVisible()) placeholders = now;
            if (dlg.ThumbsDone() && allThumbs < 0) {
                allThumbs = now;
                dlg.reject();
            }
        });
        const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double gui0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        clock.start();
        watch.start();
        dlg.Run(TF_DirView::MODE_OPEN, {});
        watch.stop();
        // CPU figures: the whole process (the worker's decoding included) and the window's thread.
        state.counters["process_cpu_ms"] = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        state.counters["gui_cpu_ms"] = CpuMs(CLOCK_THREAD_CPUTIME_ID) - gui0;
        state.counters["longest_tick_ms"] = static_cast<double>(dlg.LongestTickUs()) / 1e3;
        state.counters["placeholders_ms"] = static_cast<double>(placeholders);
        state.counters["all_thumbs_ms"] = static_cast<double>(allThumbs);
        state.counters["longest_stall_ms"] = static_cast<double>(longest);
        state.counters["thumbs_MB"] = static_cast<double>(dlg.ThumbBytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_OpenDialog500)->Unit(benchmark::kMillisecond)->Iterations(1);

// Listing 500 jigsaws as the dialog does on the window's thread: read the folder, check each
// entry, sort the captions with a locale-aware, case-insensitive collator.
void BM_ListAndSort500(benchmark::State& state) {
    const Folders& folders = Shared();
    QCollator coll;
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    coll.setNumericMode(true);
    const TCaptionLess less = [&coll](const std::string& a, const std::string& b) {
        return coll.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
    };
    for (auto _ : state) {
        const auto list = ListFiles(folders.fn.sPlayerJigDir, ".qrl", less);
        benchmark::DoNotOptimize(list->size());
    }
}
BENCHMARK(BM_ListAndSort500)->Unit(benchmark::kMillisecond);

// One oversized thumbnail-folder JPEG (a 2 MP and a 12 MP photo), decoded reduced for its cell
// and in full for comparison. The picture is busy on purpose: the entropy decoding, which the
// reduction cannot skip, is at its most expensive.
void BM_ScaledJpeg(benchmark::State& state) {
    const auto big =
        EncodeJpeg(Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), 85);
    for (auto _ : state) {
        TMyBitmap out;
        benchmark::DoNotOptimize(LoadJpegScaled(out, big, 180, 135));
    }
}
BENCHMARK(BM_ScaledJpeg)->Args({1600, 1200})->Args({4000, 3000})->Unit(benchmark::kMillisecond);

void BM_FullJpeg(benchmark::State& state) {
    const auto big =
        EncodeJpeg(Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), 85);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadJpeg(big));
    }
}
BENCHMARK(BM_FullJpeg)->Args({1600, 1200})->Args({4000, 3000})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorl

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
