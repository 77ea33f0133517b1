// Saves whose flushes to disk fail: this test program puts its own fsync and fdatasync in front
// of the C library's, so a failure can be made to happen at exactly one step of a save.
#include "game/file_test_support.h"
#include "saves/auto_save.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"
#include "saves/saved_game_fixture.h"
#include "support/recording_ui.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The next `failures` calls of the flush fail with `error`; the others flush as usual.
struct TFlushFaults {
    int error = 0;
    int failures = 0;
    int calls = 0;
};
TFlushFaults g_fsync, g_fdatasync;

int Flush(TFlushFaults& f, long call, int fd) {
    ++f.calls;
    if (f.failures > 0) {
        --f.failures;
        errno = f.error;
        return -1;
    }
    return static_cast<int>(::syscall(call, fd));
}

} // namespace

extern "C" int fsync(int fd) {
    return Flush(g_fsync, SYS_fsync, fd);
}
extern "C" int fdatasync(int fd) {
    return Flush(g_fdatasync, SYS_fdatasync, fd);
}

namespace quorl::test {
namespace {

class SaveFaultTest : public ::testing::Test {
protected:
    TTempDir dir;
    TGameState g;
    TAppFlags flags;
    TSavedExtras x;
    RecordingUi ui;
    TSaveContext cx{g, flags, x, ui, dir / "quorl.svt", dir / "autosaved.sv1", {}};

    void SetUp() override {
        MakeSavedGame(g, x, {});
        g_fsync = g_fdatasync = {};
    }
    void TearDown() override { g_fsync = g_fdatasync = {}; }
    void MovePieces(int32_t dx) {
        for (JIG_ITEM& j : g.table.aJigs)
            j.X += dx;
        flags.bModified = flags.bAutoDirty = true;
    }
    void ExpectLoadsAsTheGame(const std::string& path) { ExpectFileHoldsGame(path, g, x); }
};

// The tail rewritten in place fails at its final flush; the whole write that follows works, so
// the player hears of nothing and the file holds the new state.
TEST_F(SaveFaultTest, FailedFinalSyncOfTheFastPathIsNotReportedWhenTheWholeWriteWorks) {
    const std::string path = dir / "game.sv1";
    ASSERT_TRUE(SaveGame(cx, path, false));
    MovePieces(17);
    ui.messages.clear();
    g_fdatasync = {EIO, 1};
    ASSERT_TRUE(SaveGame(cx, path, false));
    EXPECT_GE(g_fdatasync.calls, 1); // the fast path did run into the fault
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(flags.bModified);
    EXPECT_FALSE(std::filesystem::exists(cx.tempFile));
    ExpectLoadsAsTheGame(path);
}

// Both ways fail: one message, the game's own, naming the file and the reason; the auto-save
// tells its own text.
TEST_F(SaveFaultTest, EveryFailedSaveIsOneMessageWithTheFileAndTheReason) {
    const std::string path = dir / "game.sv1";
    ASSERT_TRUE(SaveGame(cx, path, false));
    struct TCase {
        bool autoSave;
        int error;
        const char* key;
        const char* reason;
    };
    for (const TCase& c : {TCase{false, ENOSPC, "MS_CantSaveGame", "MS_ErrDiskFull"},
                           TCase{false, EIO, "MS_CantSaveGame", "MS_ErrIo"},
                           TCase{true, EDQUOT, "MS_CantAutoSave", "MS_ErrDiskFull"}}) {
        SCOPED_TRACE(c.key);
        MovePieces(5);
        ui.messages.clear();
        g_fsync = {c.error, 2}; // the fast path's journal, then the whole write
        const std::string target = c.autoSave ? cx.autoSaveFile : path;
        EXPECT_FALSE(SaveGame(cx, target, c.autoSave));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].key, c.key);
        EXPECT_EQ(ui.messages[0].icon, TMsgIcon::Warning);
        EXPECT_EQ(ui.messages[0].args, (std::vector<std::string>{target, c.reason}));
        EXPECT_TRUE(flags.bAutoDirty);
    }
}

// The auto-save on a full disk: told once, then quiet at every later interval; once a save has
// worked, the next failure is told again.
TEST_F(SaveFaultTest, AutoSaveTellsOnceThenWaitsQuietlyUntilASaveWorks) {
    using namespace std::chrono;
    TAutoSaver saver;
    const TAutoSaveClock::time_point t0{};
    saver.Restart(t0);
    TAutoSaveSettings settings;
    flags.bGameLoaded = true;
    int minute = 0;
    const auto tick = [&] {
        minute += settings.iIntervalMin;
        flags.bAutoDirty = true;
        return saver.Tick(cx, settings, t0 + minutes(minute));
    };
    g_fsync = {ENOSPC, 3};
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tick());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].key, "MS_CantAutoSave");
    EXPECT_FALSE(std::filesystem::exists(cx.tempFile)); // nothing holds off the next try
    EXPECT_TRUE(tick());
    ExpectLoadsAsTheGame(cx.autoSaveFile);
    EXPECT_EQ(ui.messages.size(), 1u);
    g_fsync = {ENOSPC, 2}; // the fast path's journal, then the whole write
    MovePieces(3);
    EXPECT_FALSE(tick());
    EXPECT_EQ(ui.messages.size(), 2u);
}

} // namespace
} // namespace quorl::test
