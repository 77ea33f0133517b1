// Installing a 64 MiB downloaded archive beside `bsdtar -x` on the same archive, with the growth
// of the peak resident memory; and a whole download of it over HTTPS on the loopback through
// the game's run, with the longest time the window's event loop went unanswered.
#include "archive_builders.h"
#include "download/catalogue_writer.h"
#include "download/installer.h"
#include "download/net/download_run.h"
#include "download_fixtures_qt.h"
#include "game/player_ui.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <time.h>

namespace fs = std::filesystem;
using namespace quorl;

namespace {

constexpr size_t kArchiveBytes = size_t{64} << 20;

// A real jigsaw whose picture stream is 64 MiB less a little, so the archive is 64 MiB.
const std::string& BigJigsaw() {
    static const std::string bytes = [] {
        const std::string& small = test::SmallJigsaw();
        std::string big = small;
        // The picture stream is the file's last: pad the file by appending bytes the header
        // check never reads; the installer writes every byte just the same.
        std::mt19937 random(7);
        big.resize(kArchiveBytes - 4096);
        for (size_t i = small.size(); i < big.size(); i += 4)
            *reinterpret_cast<uint32_t*>(&big[i]) = random();
        return big;
    }();
    return bytes;
}

struct BenchFolder {
    fs::path root = fs::temp_directory_path() / ("quorl-dl-bench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(root); }
    ~BenchFolder() { fs::remove_all(root); }
};

std::string ArchiveFile(const BenchFolder& f, test::TArcFormat format) {
    const fs::path path = f.root / (std::string("big.") + test::FormatName(format));
    if (!fs::exists(path))
        test::WriteArchiveFile(path.string(),
                               test::BuildArchive(format, {{"big.qrl", BigJigsaw()}}));
    return path.string();
}

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

void BM_Install(benchmark::State& state) {
    const auto format = test::TArcFormat(state.range(0));
    BenchFolder f;
    const std::string archive = ArchiveFile(f, format);
    const fs::path dest = f.root / "jigsaws";
    long growthKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dest);
        fs::create_directories(dest);
        // Peak memory from here on: writing 5 to clear_refs resets the high-water mark.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS:");
        state.ResumeTiming();
        const TInstallReport r = InstallArchive(archive, dest.string(), "big");
        state.PauseTiming();
        if (!r.Ok()) state.SkipWithError(r.Reason().key.c_str());
        growthKb = std::max(growthKb, StatusKb("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak_growth_MiB"] = double(growthKb) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
}

void BM_Bsdtar(benchmark::State& state) {
    if (std::system("command -v bsdtar >/dev/null 2>&1") != 0) {
        state.SkipWithError("bsdtar not installed (Debian package libarchive-tools)");
        return;
    }
    const auto format = test::TArcFormat(state.range(0));
    BenchFolder f;
    const std::string archive = ArchiveFile(f, format);
    const fs::path dest = f.root / "bsdtar";
    const std::string command = "bsdtar -x -f '" + archive + "' -C '" + dest.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dest);
        fs::create_directories(dest);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("bsdtar failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
}

// The server lives on its own thread, as a real one would.
void BM_HttpsDownload(benchmark::State& state) {
    int argc = 1;
    char name[] = "download_bench";
    char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    BenchFolder f;
    const QByteArray archive = QByteArray::fromStdString(
        test::BuildArchive(test::TArcFormat::Rar5, {{"big.qrl", BigJigsaw()}}));
    QThread serverThread;
    test::TTestServer* server = nullptr;
    QObject::connect(&serverThread, &QThread::started, [&] {
        server = new test::TTestServer(true, 600000);
        server->Route("/info.dat", {test::TRoute::Kind::Normal, 200, "ext: rar"});
        server->Route("/big.rar", {test::TRoute::Kind::Normal, 200, archive});
    });
    serverThread.start();
    while (!server)
        QThread::msleep(1);

    double longestGapMs = 0;
    const auto processCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    const double cpuStart = processCpu();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(f.root / "jigsaws");
        fs::create_directories(f.root / "jigsaws");
        fs::create_directories(f.root / "transit");
        TSilentUi ui;
        TDownloadOptions options;
        options.source = server->Authority().toStdString();
        options.siteDir = "";
        TDownloadRun run(ui, options);
        TRunSetup setup;
        setup.jigsawFolder = (f.root / "jigsaws").string();
        setup.tempFolder = QString::fromStdString((f.root / "transit").string());
        setup.transfer = {5, {test::TestCertificate()}, 5000};
        run.SetUp(setup);
        std::vector<TDownloadEntry> entries = {{"big", 0, false}};
        TRunPlan plan;
        plan.indices = {0};
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer tick; // stands for the window: how late does it get its turn?
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGapMs = std::max(longestGapMs, double(clock.elapsed() - last));
            last = clock.elapsed();
        });
        bool done = false;
        QObject::connect(&run, &TDownloadRun::finished, [&] { done = true; });
        state.ResumeTiming();
        clock.start();
        tick.start(5);
        run.Start(entries, plan);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.PauseTiming();
        if (!entries[0].installed) state.SkipWithError("the download failed");
        state.ResumeTiming();
    }
    QMetaObject::invokeMethod(
        server, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    state.counters["longest_event_gap_ms"] = longestGapMs;
    // Both ends of the TLS connection, all threads: the wall time suffers on a shared machine.
    state.counters["process_cpu_s_per_download"] =
        (processCpu() - cpuStart) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(archive.size()));
}

} // namespace

BENCHMARK(BM_Install)
    ->Arg(int(test::TArcFormat::Rar5))
    ->Arg(int(test::TArcFormat::Zip))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Bsdtar)
    ->Arg(int(test::TArcFormat::Rar5))
    ->Arg(int(test::TArcFormat::Zip))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_HttpsDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
