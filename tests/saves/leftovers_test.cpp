// The start-up sweep: our own leftovers of killed saves, installs, settings writes and tools go;
// the player's files, other hidden files and a live tool's files stay.
#include "game/file_test_support.h"
#include "raster/image_io.h"
#include "saves/leftovers.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"
#include "saves/saved_game_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorl::test {
namespace {
namespace fs = std::filesystem;

// The number of a process that has ended.
pid_t DeadPid() {
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test program. Waiting for it then removes its process entry, so the
    // number no longer names a process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Sets up every folder the sweep looks at, fills them with names that must go and close
// look-alikes that must stay, and adds one interrupted save that the sweep has to complete rather
// than just delete.
TEST(Leftovers, SweepTakesOurLeftoversOnlyAndFinishesAKilledToolsTail) {
    TTempDir dir;
    FILE_NAMES fn;
    fn.sSolveDir = dir / "saves/";
    fn.sPlayerJigDir = dir / "jigs/";
    fn.sDataDir = dir / "data/";
    fn.sTempDir = dir / "tmp/";
    fn.sTempSaveFile = fn.sSolveDir + "quorl.svt";
    fn.sTempPicFile = fn.sDataDir + "~ajtemp.bmp";
    fn.sTempMetafile = fn.sDataDir + "~temp.emf";
    const std::string dead = std::to_string(DeadPid());
    const std::string live = std::to_string(::getpid());

    // A game the killed tool was rewriting the tail of, with its whole journal beside it.
    TGameState g;
    TSavedExtras x;
    MakeSavedGame(g, x, {});
    const std::vector<uint8_t> saved = BuildSavedGame(g, x);
    const std::string game = fn.sSolveDir + "tool.sv1";
    WriteBytes(game, saved);
    // The position of the tail is stored in bytes 15 to 18, lowest byte first: 0x10, 0x27, 0, 0
    // would give 10000. The top byte is widened to unsigned before the shift so that it cannot
    // overflow a signed int.
    const int32_t tailPos = static_cast<int32_t>(saved[15] | (saved[16] << 8) | (saved[17] << 16) |
                                                 (uint32_t(saved[18]) << 24));
    // The pieces move after the file was written, so the file holds the old positions and g the
    // new ones. Only a replayed journal can make the final comparison succeed.
    for (JIG_ITEM& j : g.table.aJigs)
        j.X += 9;
    const std::vector<uint8_t> tail = BuildSavedTail(g, x.Play);
    WriteBytes(fn.sSolveDir + ".quorl-tool-" + dead + "-Ab12Cd.svt",
               BuildTailJournal(game, static_cast<int64_t>(saved.size()), tailPos, tail));

    const std::vector<std::string> gone = {
        "saves/quorl.svt",
        "saves/.autosaved.sv1.tmp0123abcd",
        "jigs/.quorl-install-Ab12Cd.qrl",
        "jigs/.quorl-install-Xy12Zw.rar",
        "jigs/.new.qrl.tmp89abcdef",
        "data/quorl.ini.Ab12Cd",
        "data/~ajtemp.bmp",
        "data/~ajtemp.bmp3",
        "data/~temp.emf",
        "data/downloads/Ab12Cd.rar",
        "tmp/quorl-tool-" + dead + ".tmp",
        "tmp/quorl-tool-" + dead + "-Ab12Cd/archive.rar",
    };
    // Several names differ from a swept one in a single detail: bmpx against bmp3, quorl-toolbox
    // without the dash after the tool's name, or a running process number in place of an ended
    // one.
    const std::vector<std::string> kept = {
        "saves/keep.sv1",
        "saves/.hidden.sv1",
        "saves/.quorl-tool-" + live + "-Ab12Cd.svt", // a tool still saving
        "jigs/a.qrl",
        "jigs/.hidden.qrl",
        "data/quorl.ini",
        "data/quorl.ini.old",
        "data/~ajtemp.bmpx",
        "data/_jigsaws.txt",
        "tmp/quorl-tool-" + live + "-info-Ab12Cd",
        "tmp/quorl-toolbox",
        "tmp/other-Ab12Cd",
    };
    // All these files get the same content, so nothing but the path can decide their fate.
    for (const auto& list : {gone, kept})
        for (const std::string& name : list)
            WriteText(dir / name, "x");

    SweepLeftovers(fn);

    for (const std::string& name : gone)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    // The journal must be gone as well once its tail has been written into the game.
    EXPECT_FALSE(fs::exists(dir / ("saves/.quorl-tool-" + dead + "-Ab12Cd.svt")));
    EXPECT_FALSE(fs::exists(dir / ("tmp/quorl-tool-" + dead + "-Ab12Cd")));
    EXPECT_TRUE(fs::is_directory(dir / "data/downloads"));
    ExpectFileHoldsGame(game, g, x); // the killed tool's tail, finished
}

// A killed tool its parent has not reaped yet has ended all the same.
TEST(Leftovers, AnUnreapedToolCountsAsEnded) {
    // The child is left unreaped on purpose. Its process entry still exists, so probing the number
    // with signal 0 would succeed although the program has ended.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // The child needs a moment to exit, so this polls up to 200 times with 5 ms between tries,
    // about one second in total. The check after the loop is what fails if the time runs out.
    for (int i = 0; i < 200 && !IsDeadToolTemp(".quorl-tool-" + std::to_string(child) + "-x.svt");
         ++i)
        ::usleep(5000);
    EXPECT_TRUE(IsDeadToolTemp(".quorl-tool-" + std::to_string(child) + "-x.svt"));
    ::waitpid(child, nullptr, 0);
}

TEST(Leftovers, ToolSaveTempsAreUniqueAndCarryTheProcess) {
    TTempDir dir;
    const std::string a = MakeToolSaveTemp(dir.Path());
    // Both calls share the folder and the process number, so the remaining part of the name has to
    // differ.
    const std::string b = MakeToolSaveTemp(dir.Path());
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    const std::string name = fs::path(a).filename().string();
    EXPECT_TRUE(name.starts_with(".quorl-tool-" + std::to_string(::getpid()) + "-")) << name;
    EXPECT_TRUE(name.ends_with(".svt")) << name;
    EXPECT_FALSE(IsDeadToolTemp(name)); // this process runs
    EXPECT_TRUE(IsDeadToolTemp(".quorl-tool-" + std::to_string(DeadPid()) + "-x.svt"));
    // None of these has the full form of prefix, digits and dash, so they do not count as a dead
    // tool's file, whatever processes are running.
    for (const char* other :
         {"quorl.svt", ".quorl-tool-.svt", ".quorl-tool-12x.svt", "quorl-tool-"})
        EXPECT_FALSE(IsDeadToolTemp(other)) << other;
}

} // namespace
} // namespace quorl::test
