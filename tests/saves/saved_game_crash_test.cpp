// A saver killed at random moments: a child process saves in a loop and is killed with SIGKILL;
// every time, after the start-up's recovery, the file on disk must load as one of the games the
// child was saving.
#include "game/player_ui.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"
#include "saves/saved_game_fixture.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quorl::test {
namespace {

// A folder in memory when the system has one: what is tested is what a killed process leaves
// behind, and flushing to a real disk a few hundred times would only make the test slow.
class TMemoryDir {
public:
    TMemoryDir() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path_ = base / ("quorl_crash_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~TMemoryDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TMemoryDir(const TMemoryDir&) = delete;
    TMemoryDir& operator=(const TMemoryDir&) = delete;
    [[nodiscard]] std::string operator/(const std::string& name) const {
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

struct TVersion {
    TGameState g;
    TSavedExtras x;
};

TEST(SavedGameCrash, KilledSaverLeavesAGameThatLoads) {
    TMemoryDir dir;
    const std::string path = dir / "game.sv1";
    // Two states of one game with a long piece table (the second save of them rewrites the tail
    // in place) and another game (a whole write, both ways).
    std::array<TVersion, 3> versions;
    MakeSavedGame(versions[0].g, versions[0].x, {.cols = 40, .rows = 30, .cell = 6, .tab = 1});
    MakeSavedGame(versions[1].g, versions[1].x, {.cols = 40, .rows = 30, .cell = 6, .tab = 1});
    for (JIG_ITEM& j : versions[1].g.table.aJigs)
        j.X += 50;
    versions[1].x.Play.WeightPiece = 3;
    MakeSavedGame(versions[2].g, versions[2].x,
                  {.cols = 7, .rows = 5, .cell = 20, .rotate = true, .seed = 99, .name = "B"});

    TSilentUi quiet; // the child saves for as long as it lives
    const auto save = [&](TVersion& v) {
        TAppFlags flags;
        TSaveContext cx{v.g, flags, v.x, quiet, dir / "quorl.svt", "", {}};
        return SaveGame(cx, path, true);
    };
    // How long one round of saves takes, so the kills spread over all of it.
    const auto start = std::chrono::steady_clock::now();
    for (TVersion& v : versions)
        ASSERT_TRUE(save(v));
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int64_t> delay(0, std::max<int64_t>(round.count(), 1000));
    constexpr int KILLS = 300;
    std::array<int, 3> seen{};
    for (int k = 0; k < KILLS; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (size_t i = static_cast<size_t>(k);; ++i)
                save(versions[i % versions.size()]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        // What the game does first when it starts again.
        RecoverInterruptedSave(dir / "quorl.svt");
        TGameState back;
        TSavedExtras xb;
        const auto r = ReadSavedGame(back, path, xb);
        ASSERT_TRUE(r) << "after kill " << k << ": " << r.message;
        int match = -1;
        for (size_t v = 0; v < versions.size() && match < 0; ++v)
            if (back.params.Cur.GameSeed == versions[v].g.params.Cur.GameSeed &&
                std::equal(versions[v].g.table.aJigs.begin(),
                           versions[v].g.table.aJigs.begin() + versions[v].g.PieceCount(),
                           back.table.aJigs.begin()) &&
                xb.Play == versions[v].x.Play)
                match = static_cast<int>(v);
        ASSERT_GE(match, 0) << "after kill " << k << " the file holds none of the saved states";
        ++seen[static_cast<size_t>(match)];
    }
    // The kills landed in more than one state.
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 2)
        << seen[0] << " " << seen[1] << " " << seen[2];
}

} // namespace
} // namespace quorl::test
