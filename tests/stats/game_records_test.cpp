#include "fake_clock.h"
#include "file_test_support.h"
#include "stats/game_records.h"
#include "stats/stats_file.h"
#include "stats/stats_text.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

namespace quorl::test {
namespace {

JIG_P Game(int32_t seed, int32_t pieces = 300, uint8_t shape = 0, uint8_t rotate = 0) {
    JIG_P p;
    p.GameSeed = seed;
    p.TotalTileNum = pieces;
    p.Level = 5;
    p.ShapeStyle = shape;
    p.Rotate = rotate;
    p.SpreadOut = 1;
    p.FitToScreen = 1;
    return p;
}

struct RecordsTest : ::testing::Test {
    TTempDir dir;
    std::string path = dir / "quorl-stats.txt";
    TFakeClock clock;
    RecordingUi ui;

    // Plays `ms` of steady activity.
    static void Play(TGameRecords& r, TFakeClock& c, int64_t ms) {
        for (int64_t t = 0; t < ms; t += 10 * SEC) {
            c.Advance(std::min<int64_t>(10 * SEC, ms - t));
            r.Activity();
        }
    }
};

TEST_F(RecordsTest, BestTimeIsKeptPerJigsawSizeShapeAndRotation) {
    TGameRecords r(path, ui, clock.Records());
    auto solveIn = [&](const JIG_P& game, const std::string& name, int64_t ms) {
        r.GameShown(game, name, false, false);
        Play(r, clock, ms);
        r.Solved();
        return r.LastFinish();
    };
    TFinishTimes f = solveIn(Game(1), "Lighthouse", 10 * MIN);
    EXPECT_EQ(f.ms, 10 * MIN);
    EXPECT_EQ(f.previousBestMs, -1);
    EXPECT_TRUE(f.newBest);
    // Another seed of the same jigsaw and size: the same best time, beaten.
    f = solveIn(Game(2), "Lighthouse", 8 * MIN);
    EXPECT_EQ(f.previousBestMs, 10 * MIN);
    EXPECT_TRUE(f.newBest);
    f = solveIn(Game(3), "Lighthouse", 9 * MIN);
    EXPECT_EQ(f.previousBestMs, 8 * MIN);
    EXPECT_FALSE(f.newBest);
    // Each of these is another record: none of them sees the 8 minutes.
    const std::vector<std::pair<JIG_P, std::string>> others{
        {Game(4, 48), "Lighthouse"},
        {Game(5, 300, 4), "Lighthouse"},
        {Game(6, 300, 0, 1), "Lighthouse"},
        {Game(7), "Harbour"},
    };
    for (const auto& [game, name] : others)
        EXPECT_EQ(solveIn(game, name, 20 * MIN).previousBestMs, -1) << name << game.GameSeed;

    const TStatsBook book = ReadStatsFile(path, false).book;
    EXPECT_EQ(book.Started(), 7);
    EXPECT_EQ(book.Solved(), 7);
    EXPECT_EQ(book.best.at({"Lighthouse", 300, 0, false}), (TBestRecord{3, 3, 8 * MIN}));
    EXPECT_EQ(book.best.size(), 5u);
    // Fitting the picture or not does not split the best time.
    JIG_P framed = Game(8);
    framed.FitToScreen = 0;
    r.GameShown(framed, "Lighthouse", false, false);
    EXPECT_EQ(r.View().best.at({"Lighthouse", 300, 0, false}).started, 4);
}

TEST_F(RecordsTest, SavedGameGoesOnWithItsTime) {
    {
        TGameRecords r(path, ui, clock.Records());
        r.GameShown(Game(11), "Lighthouse", false, false);
        Play(r, clock, 7 * MIN);
        r.Flush(true); // as at the window's close
    }
    // A later run loads the saved game: same jigsaw, seed and choices.
    TGameRecords later(path, ui, clock.Records());
    later.GameShown(Game(11), "Lighthouse", true, false);
    EXPECT_EQ(later.PlayingMs(), 7 * MIN);
    Play(later, clock, 3 * MIN);
    later.Solved();
    EXPECT_EQ(later.LastFinish().ms, 10 * MIN);
    // Loading it again neither counts a new start nor a second solve.
    later.GameShown(Game(11), "Lighthouse", true, false);
    Play(later, clock, MIN);
    later.Solved();
    const TStatsBook book = ReadStatsFile(path, false).book;
    EXPECT_EQ(book.Started(), 1);
    EXPECT_EQ(book.Solved(), 1);
    // A saved game unknown to the records starts at zero and counts as started; a finished
    // one does not run.
    later.GameShown(Game(12), "Lighthouse", true, false);
    EXPECT_EQ(later.PlayingMs(), 0);
    EXPECT_EQ(later.View().Started(), 2);
    later.GameShown(Game(13), "Lighthouse", true, true);
    clock.Advance(MIN);
    EXPECT_FALSE(later.Timer().Running());
    // Cutting the same game anew (the same seed typed) starts its time again.
    later.GameShown(Game(11), "Lighthouse", false, false);
    EXPECT_EQ(later.PlayingMs(), 0);
    Play(later, clock, 2 * MIN);
    later.Solved();
    EXPECT_EQ(later.View().best.at({"Lighthouse", 300, 0, false}), (TBestRecord{4, 2, 2 * MIN}));
}

TEST_F(RecordsTest, TwoInstancesLoseNoRecords) {
    TGameRecords a(path, ui, clock.Records()), b(path, ui, clock.Records());
    a.GameShown(Game(1), "Lighthouse", false, false);
    b.GameShown(Game(2), "Harbour", false, false);
    b.SetMinimised(true); // the player is at the other one
    Play(a, clock, 5 * MIN);
    a.Solved();
    b.SetMinimised(false);
    Play(b, clock, 3 * MIN);
    b.Solved();
    a.GameShown(Game(3), "Lighthouse", false, false);
    const TStatsBook book = ReadStatsFile(path, false).book;
    EXPECT_EQ(book.Started(), 3);
    EXPECT_EQ(book.Solved(), 2);
    EXPECT_EQ(book.best.at({"Harbour", 300, 0, false}).bestMs, 3 * MIN);
    EXPECT_EQ(book.best.at({"Lighthouse", 300, 0, false}).bestMs, 5 * MIN);
    EXPECT_EQ(a.View(), book);
}

TEST_F(RecordsTest, TimeIsWrittenAMinuteApartAndOnRequest) {
    TGameRecords r(path, ui, clock.Records());
    r.GameShown(Game(1), "Lighthouse", false, false);
    const TGameIdentity key = GameKeyOf(Game(1), "Lighthouse");
    Play(r, clock, 30 * SEC);
    r.Flush(false);
    EXPECT_EQ(ReadStatsFile(path, false).book.games.at(key).ms, 0);
    Play(r, clock, 40 * SEC);
    r.Flush(false);
    EXPECT_EQ(ReadStatsFile(path, false).book.games.at(key).ms, 70 * SEC);
}

TEST_F(RecordsTest, DamagedFileIsToldOnceAndKeptAside) {
    const std::string damaged = "QuorlStats 1\nbest\t4\t3\t9000\t20\t4\t0\tHarbour\n\xFF\xFEQ\n";
    WriteText(path, damaged);
    TGameRecords r(path, ui, clock.Records());
    r.GameShown(Game(1), "Lighthouse", false, false);
    r.GameShown(Game(2), "Lighthouse", false, false);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].key, "MS_StatsDamaged");
    EXPECT_EQ(ui.messages[0].args, std::vector<std::string>{path + ".damaged"});
    EXPECT_EQ(ReadText(path + ".damaged"), damaged);
    // The record that could be read goes on beside the new ones.
    const TStatsBook book = ReadStatsFile(path, false).book;
    EXPECT_EQ(book.Started(), 6);
    EXPECT_EQ(book.best.at({"Harbour", 20, 4, false}), (TBestRecord{4, 3, 9000}));
    // A folder that cannot be written: told once, the records kept for the next try.
    TGameRecords stuck(dir / "missing/quorl-stats.txt", ui, clock.Records());
    stuck.GameShown(Game(1), "Lighthouse", false, false);
    stuck.GameShown(Game(2), "Lighthouse", false, false);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].key, "MS_CantWriteStats");
    EXPECT_EQ(stuck.View().Started(), 2);
}

TEST_F(RecordsTest, CommandsShowTheTimeAndTheRecords) {
    TGameRecords r("", ui, clock.Records()); // in memory only
    r.GameShown(Game(1), "Lighthouse", false, false);
    Play(r, clock, 65 * MIN + 9 * SEC);
    EXPECT_TRUE(r.Command("playtime"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].key, "MS_PlayingTime");
    EXPECT_EQ(ui.messages[0].args, std::vector<std::string>{"1:05:09"});
    EXPECT_TRUE(r.Command("stats"));
    EXPECT_NE(ui.messages.at(1).text.find("games started\t1\n"), std::string::npos);
    int shown = 0;
    r.showStats = [&shown] { ++shown; };
    EXPECT_TRUE(r.Command("stats"));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(r.Command("arrange"));
    EXPECT_EQ(FormatPlayTime(0), "0:00:00");
    EXPECT_EQ(FormatPlayTime(100LL * 3600 * 1000 + 999), "100:00:00");
    EXPECT_EQ(FormatPlayTime(-1), "-");
}

} // namespace
} // namespace quorl::test
