// From a chosen jigsaw file to a game on the table, and the ways that road can end early.
#include "play_fixtures.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace quorl::test {
namespace {

constexpr TLevelChoices kFramed{13, 0, 1, 1, 1, 1}; // level 13, shape 0, frame, rotation

bool SameSurface(const TMyBitmap& a, const TMyBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.RowPtr(y), b.RowPtr(y),
                        static_cast<size_t>(a.Width()) * a.bytesPerPixel()))
            return false;
    return true;
}

TEST(StartGame, SameSeedGivesTheSameTableByteForByte) {
    TTempDir dir;
    MakeTestJigsaw(dir / "pic.qrl", 240, 160);
    TTable a(640, 400, dir / "a.tmp"), b(640, 400, dir / "b.tmp");
    // From any state of the generator, as after launches seeded from the clock.
    a.g.table.Rng.Seed(ClockSeed());
    b.g.table.Rng.Seed(a.g.table.Rng.State() ^ 0x9E3779B9u);
    for (TTable* t : {&a, &b})
        ASSERT_TRUE(t->Start(dir / "pic.qrl", kFramed, 4242));
    EXPECT_EQ(a.g.params.Cur.GameSeed, 4242);
    EXPECT_EQ(a.g.table.aJigs, b.g.table.aJigs);
    EXPECT_TRUE(SameSurface(a.play.Surface(), b.play.Surface()));

    // Another seed gives another table.
    TTable c(640, 400, dir / "c.tmp");
    ASSERT_TRUE(c.Start(dir / "pic.qrl", kFramed, 4243));
    EXPECT_NE(a.g.table.aJigs, c.g.table.aJigs);
}

// An empty table keeps no play-area surface; the game brings one of the play area's size, which
// then follows every resize.
TEST(StartGame, SurfaceComesWithTheGame) {
    TTempDir dir;
    MakeTestJigsaw(dir / "pic.qrl", 240, 160);
    TTable t(640, 400, dir / "t.tmp");
    EXPECT_EQ(t.play.Surface().Width(), 0);
    t.play.Resize(700, 420);
    EXPECT_EQ(t.play.Surface().Width(), 0);
    EXPECT_EQ(t.g.table.FieldW, 700);
    ASSERT_TRUE(t.Start(dir / "pic.qrl", kFramed));
    EXPECT_EQ(t.play.Surface().Width(), 700);
    EXPECT_EQ(t.play.Surface().Height(), 420);
    t.play.Resize(500, 300);
    EXPECT_EQ(t.play.Surface().Width(), 500);
    EXPECT_EQ(t.play.Surface().Height(), 300);
}

TEST(StartGame, JigsawStartSetsUpTheWholeGame) {
    TTempDir dir;
    MakeTestJigsaw(dir / "Pic.QRL", 240, 160);
    TTable t(640, 400, dir / "t.tmp");
    t.flags.bModified = true; // a fresh start is unmodified
    t.job.options.Effects = {EMBOSS_NONE, WOOD_NONE, DEFAULT_WOOD_COLOR};
    ASSERT_TRUE(t.Start(dir / "Pic.QRL", kFramed));
    const TGameState& g = t.g;
    EXPECT_TRUE(t.flags.bGameLoaded);
    EXPECT_FALSE(t.flags.bModified);
    EXPECT_EQ(g.table.sJigName, "Pic");
    EXPECT_EQ(t.flags.sJig, dir / "Pic.QRL");
    EXPECT_EQ(g.table.InfoText, "info");
    EXPECT_EQ(g.table.StoredThumb.Width(), t.request.preview.Width());
    EXPECT_EQ(g.table.TableW, 640);
    EXPECT_EQ(g.table.TableH, 400);
    // Rotation on and no effects: 19 steps; the display is hidden at the end.
    ASSERT_FALSE(t.ui.events.empty());
    EXPECT_EQ(t.ui.events.front(), "show:Prog_OpenJig:19");
    EXPECT_EQ(t.ui.events.back(), "hide");

    const int32_t n = g.params.Cur.TotalTileNum;
    ASSERT_GT(n, 2);
    const JIG_ITEM& frame = g.table.aJigs[static_cast<size_t>(n - 1)];
    EXPECT_EQ(frame.MaskId, FRAME_MASK_ID);
    EXPECT_EQ(frame.Rot, 0);
    EXPECT_EQ(frame.X, (640 - 240) / 2);
    EXPECT_EQ(frame.Y, (400 - 160) / 2);
    bool turned = false;
    for (int32_t i = 0; i < n; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        EXPECT_EQ(j.Group, i);
        EXPECT_EQ(j.Win, MW_SIDE0);
        turned |= j.Rot != 0;
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(g.draw.Picture[1].Width(), 160); // the turned copies exist
    // The sides show the table; the thumbnail window is set up for half the picture.
    EXPECT_TRUE(g.table.Wins[MW_SIDE0].Visible);
    EXPECT_FALSE(g.table.Wins[MW_SIDE1].Visible);
    EXPECT_EQ(g.table.Wins[MW_THUMB].MaxCW, 120);
    EXPECT_EQ(g.table.Wins[MW_THUMB].MaxCH, 80);
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        EXPECT_FALSE(g.table.Wins[p].Visible);
        EXPECT_EQ(g.table.Wins[p].MaxCW, 640);
    }
}

TEST(StartGame, NoSeedKeepsTheGeneratorRunning) {
    TTempDir dir;
    MakeTestJigsaw(dir / "pic.qrl", 240, 160);
    TTable t(640, 400, dir / "t.tmp");
    t.g.table.Rng.Seed(777);
    ASSERT_TRUE(t.Start(dir / "pic.qrl", kFramed));
    EXPECT_EQ(t.g.params.Cur.GameSeed, 777);
}

TEST(SeedFromText, OnlyAWholeNumberIsASeed) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {" 4242 ", 4242},
        {"+7", 7},
        {"-3", -3},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"99999999999", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [text, seed] : cases)
        EXPECT_EQ(SeedFromText(text), seed) << text;
}

TEST(StartGame, BrokenJigsawLeavesTheTableUsable) {
    TTempDir dir;
    MakeTestJigsaw(dir / "pic.qrl", 240, 160);
    const auto size = std::filesystem::file_size(dir / "pic.qrl");
    std::filesystem::resize_file(dir / "pic.qrl", size - 200); // the picture stream is cut
    TTable t(640, 400, dir / "t.tmp");
    t.play.CmdToggleThumb();
    TResultOf<TStartRequest> request =
        PrepareJigsaw(dir / "t.tmp", dir / "pic.qrl", kFramed, 640, 400);
    ASSERT_TRUE(request);
    EXPECT_FALSE(StartGame(t.job, *request));
    EXPECT_FALSE(t.flags.bGameLoaded);
    ASSERT_FALSE(t.ui.events.empty());
    EXPECT_EQ(t.ui.events.back(), "hide");
    EXPECT_FALSE(t.ui.messages.empty());
    EXPECT_TRUE(t.g.table.Wins[MW_THUMB].Visible); // shown again after the failed start
    // Still drawing and taking input.
    t.play.TakeChanged();
    t.play.MouseDown(MB_LEFT, 0, 100, 100);
    t.play.MouseUp(MB_LEFT, 0, 100, 100);
    EXPECT_FALSE(t.play.TakeChanged().IsEmpty());

    // Other extensions start nothing.
    TTable u(640, 400, dir / "u.tmp");
    EXPECT_FALSE(StartGame(u.job, RequestFor(dir / "pic.bmp")));
    EXPECT_FALSE(u.flags.bGameLoaded);
    EXPECT_TRUE(u.ui.events.empty());
}

// A header whose fit size no surface can hold: the start ends with the reason, nothing loaded.
TEST(StartGame, AFitTooLargeToHoldEndsTheStartWithItsReason) {
    TTempDir dir;
    MakeTestJigsaw(dir / "pic.qrl", 240, 160);
    TTable t(640, 400, dir / "t.tmp");
    TResultOf<TStartRequest> request =
        PrepareJigsaw(dir / "t.tmp", dir / "pic.qrl", kFramed, 640, 400);
    ASSERT_TRUE(request);
    request->jigsaw.FitToScreen = 1;
    request->jigsaw.FitW = 40000;
    request->jigsaw.FitH = 30000;
    EXPECT_FALSE(StartGame(t.job, *request));
    EXPECT_FALSE(t.flags.bGameLoaded);
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].text, "picture too large");
    EXPECT_EQ(t.ui.events.back(), "hide");
}

TEST(AskSaveChanges, AnswersAndWhereTheGameIsSaved) {
    struct Case {
        bool modified;
        TMsgAnswer answer;
        std::string solve, saveDialog;
        bool result;
        std::string savedTo; // empty: no save
    };
    const std::string autoSave = "/saves/autosaved.sv1";
    const Case cases[] = {
        {false, TMsgAnswer::Yes, "", "", true, ""},
        {true, TMsgAnswer::Cancel, "/saves/a.sv1", "", false, ""},
        {true, TMsgAnswer::No, "/saves/a.sv1", "", true, ""},
        {true, TMsgAnswer::Yes, "/saves/a.sv1", "", true, "/saves/a.sv1"},
        {true, TMsgAnswer::Yes, "/saves/AutoSaved.SV1", "", false, ""},
        {true, TMsgAnswer::Yes, "", "/saves/new.sv1", true, "/saves/new.sv1"},
    };
    for (const Case& c : cases) {
        TTable t(320, 240, "/tmp/unused");
        t.job.options.AutoSaveFile = autoSave;
        t.flags.bModified = c.modified;
        t.flags.sSolve = c.solve;
        t.ui.answers.push_back(c.answer);
        t.files.saveAnswer = c.saveDialog;
        EXPECT_EQ(AskSaveChanges(t.job, t.files), c.result) << c.solve;
        EXPECT_EQ(t.ui.messages.size(), c.modified ? 1u : 0u);
        if (c.savedTo.empty()) {
            EXPECT_TRUE(t.files.saved.empty()) << c.solve;
        } else {
            ASSERT_EQ(t.files.saved.size(), 1u);
            EXPECT_EQ(t.files.saved[0], c.savedTo);
            EXPECT_EQ(t.flags.sSolve, c.savedTo);
        }
    }
}

// A save that fails answers false, so the open or close does not go ahead and lose the changes.
TEST(AskSaveChanges, AFailedSaveStopsTheOpenOrClose) {
    for (const std::string solve : {"/saves/a.sv1", ""}) {
        TTable t(320, 240, "/tmp/unused");
        t.job.options.AutoSaveFile = "/saves/autosaved.sv1";
        t.flags.bModified = true;
        t.flags.sSolve = solve;
        t.ui.answers.push_back(TMsgAnswer::Yes);
        t.files.saveAnswer = "/saves/new.sv1";
        t.files.saveWorks = false;
        EXPECT_FALSE(AskSaveChanges(t.job, t.files)) << solve;
        EXPECT_EQ(t.files.saved.size(), 1u);
        EXPECT_EQ(t.flags.sSolve, solve);
        EXPECT_TRUE(t.flags.bModified);
    }
}
TEST(OpenGame, PreselectsTheLastGameThatExistsAndStartsTheChoice) {
    TTempDir dir;
    MakeTestJigsaw(dir / "pic.qrl", 240, 160);
    TTable t(640, 400, dir / "t.tmp");
    t.flags.sSolve = dir / "gone.sv1";
    t.flags.sJig = dir / "pic.qrl";
    OpenGame(t.job, t.files, "", false);
    ASSERT_EQ(t.files.opened.size(), 1u);
    EXPECT_EQ(t.files.opened[0], dir / "pic.qrl");
    EXPECT_FALSE(t.flags.bGameLoaded); // the dialog was cancelled

    // The dialog's request is started as it is, seed included.
    TResultOf<TStartRequest> chosen =
        PrepareJigsaw(dir / "t.tmp", dir / "pic.qrl", kFramed, 640, 400);
    ASSERT_TRUE(chosen);
    chosen->seed = 99;
    t.files.openAnswer = std::move(*chosen);
    OpenGame(t.job, t.files, "", false);
    EXPECT_TRUE(t.flags.bGameLoaded);
    EXPECT_EQ(t.flags.sJig, dir / "pic.qrl");
    EXPECT_EQ(t.g.params.Cur.GameSeed, 99);
    t.flags.sJig.clear();

    // A recent saved game whose header cannot be read falls back to the dialog.
    WriteText(dir / "old.sv1", "not a saved game");
    OpenGame(t.job, t.files, dir / "old.sv1", true);
    ASSERT_EQ(t.files.opened.size(), 3u);
    EXPECT_EQ(t.files.opened[2], dir / "old.sv1");
}

} // namespace
} // namespace quorl::test
