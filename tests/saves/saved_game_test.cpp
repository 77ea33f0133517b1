// Saved games: round trips, the fast tail update and when it must not happen, older layouts,
// hostile files, failures that must not lose the game, the question before closing, auto-save.
#include "base/text_and_files.h"
#include "game/file_keys.h"
#include "game/file_test_support.h"
#include "raster/image_io.h"
#include "saves/auto_save.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"
#include "saves/saved_game_fixture.h"
#include "saves/saved_play.h"
#include "support/recording_ui.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>

namespace quorl::test {
namespace {

// The fast path declined: the file is to be written whole.
void ExpectWholeWrite(const TResultOf<void, TTailFailure>& tail) {
    // A bare failure is not enough. The kind must be OtherGame, so an update that broke off for
    // another reason does not pass as a refusal to patch the file.
    EXPECT_FALSE(tail);
    EXPECT_EQ(tail.kind, TTailFailure::OtherGame) << tail.message;
}

// The helper returns a value, so it cannot use ASSERT. An unreadable file is reported and comes
// back empty, and the test goes on. Callers that then index into the bytes rely on the file being
// there.
std::vector<uint8_t> ReadAll(const std::string& path) {
    TResultOf<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes) << path;
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

// Reads four bytes, lowest first, so 2C 01 00 00 gives 300 and FF FF FF FF gives -1. The top byte
// is widened to unsigned before the shift, because a byte of 0x80 or more would not fit a signed
// int when moved up 24 bits. The caller makes sure that at + 3 lies inside the vector.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                (uint32_t(b[at + 3]) << 24));
}
// The inverse of I32At. The value becomes unsigned before it is shifted, so a negative number is
// stored by its bit pattern: -1 becomes four bytes of 0xFF.
void PutI32At(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Where the records of a file built by BuildSavedGame start.
struct TLayout {
    // Byte offsets from the start of the file. They follow one another in this order, and ext is
    // the block that ends the file.
    size_t params, tail, pieces, pockets, ext;
};
// The name length sits at offset 19 and the name follows at 23. The length includes the
// terminating zero, so "Tulips" counts 7 and params is 30. The tail position is read from offset
// 15, and the later offsets are summed from it. The piece count comes from the caller and must be
// that of the game in b, or pockets and ext point into the wrong records.
TLayout LayoutOf(const std::vector<uint8_t>& b, int32_t pieces) {
    TLayout l{};
    l.params = 23 + static_cast<size_t>(I32At(b, 19));
    l.tail = static_cast<size_t>(I32At(b, 15));
    l.pieces = l.tail + SAVED_BKG_BYTES + SAVED_PLAY_BYTES;
    l.pockets = l.pieces + static_cast<size_t>(pieces) * JIG_ITEM::kBytes;
    l.ext = l.pockets + SAVED_POCKETS * SAVED_POCKET_BYTES;
    return l;
}

// One saved game in a private folder with the Saved Games folder's fixed files.
class SavedGameTest : public ::testing::Test {
protected:
    // Declared first because cx below builds its paths from it.
    TTempDir dir;
    TGameState g;
    TAppFlags flags;
    TSavedExtras x;
    RecordingUi ui;
    // The context looks at g, flags, x and ui rather than at copies, so a test can change them and
    // save again without building a new context. It must therefore stay declared after them.
    TSaveContext cx{g, flags, x, ui, dir / "quorl.svt", dir / "autosaved.sv1", {}};

    // Each test starts with the default game on the table. The loaded flag matters to the
    // auto-saver, which does nothing without a game.
    void SetUp() override {
        MakeSavedGame(g, x, {});
        flags.bGameLoaded = true;
    }

    // Loads `path` into a fresh state; the result and the state.
    TResultOf<TSavedRead, TReadFailure> Load(const std::string& path, TGameState& into,
                                             TSavedExtras& xi) {
        return ReadSavedGame(into, path, xi);
    }
    void ExpectLoadsAs(const std::string& path, const TGameState& want, const TSavedExtras& xw) {
        ExpectFileHoldsGame(path, want, xw);
    }
    // Changes only what the tail of a saved game holds: piece positions and groups, the weight and
    // a pocket. The header, pictures and texts stay as they were, so the next save to a file of
    // this game can take the fast path. The move is relative, so repeated calls add up.
    void MovePieces(int32_t dx) {
        for (int32_t i = 0; i < g.PieceCount(); ++i) {
            g.table.aJigs[static_cast<size_t>(i)].X += dx;
            g.table.aJigs[static_cast<size_t>(i)].Group = 0;
        }
        // -1 stands for no weight piece. It is also what a file without the last block loads as.
        x.Play.WeightPiece = -1;
        x.Play.Pockets[2].Visible = 1;
        flags.bModified = flags.bAutoDirty = true;
    }
};

TEST_F(SavedGameTest, WholeGamesComeBackFieldForField) {
    // The default game, then a framed and rotated one with a negative seed, then the smallest: one
    // piece, no tabs, seed 0 and an empty name.
    const TGameSpec specs[] = {
        {},
        {.cols = 5, .rows = 4, .frame = true, .rotate = true, .seed = -99, .name = "Framed"},
        {.cols = 1, .rows = 1, .cell = 9, .tab = 0, .seed = 0, .name = ""},
    };
    for (const TGameSpec& s : specs) {
        SCOPED_TRACE(s.name);
        MakeSavedGame(g, x, s);
        // The name is part of the path, so each game gets a file of its own and its save is a
        // whole write, not a patch of the previous file.
        const std::string path = dir / (s.name + "game.sv1");
        flags.bModified = flags.bAutoDirty = true;
        ASSERT_TRUE(SaveGame(cx, path, false));
        EXPECT_FALSE(flags.bModified);
        EXPECT_FALSE(flags.bAutoDirty);
        EXPECT_FALSE(std::filesystem::exists(cx.tempFile));
        // The file must match BuildSavedGame byte for byte. Other tests rely on this when they
        // write the built bytes straight to disk in place of a real save.
        EXPECT_EQ(ReadAll(path), BuildSavedGame(g, x));

        TGameState back;
        TSavedExtras xb;
        const auto r = ReadSavedGame(back, path, xb);
        ASSERT_TRUE(r) << r.message;
        ExpectSameGame(g, x, back, xb);
        EXPECT_TRUE(r->HasWeight);
        EXPECT_EQ(back.table.sJigName, s.name);
        EXPECT_EQ(back.params.Cur.SideNum, 1);
        // The reader continues after the thumbnail, whatever the file says.
        EXPECT_NE(back.params.Cur.SideOffset[1], 777);
        EXPECT_EQ(back.draw.aOrder.size(), static_cast<size_t>(back.PieceCount()));
    }
}

TEST_F(SavedGameTest, HeaderReadGivesTheHeaderAndTheThumbnail) {
    const std::string path = dir / "game.sv1";
    ASSERT_TRUE(SaveGame(cx, path, false));

    // Compare the whole read of such a file, which reports HasWeight as true. A caller of the
    // header read must not take false here as a statement about the game.
    const TResultOf<TSavedHeader, TReadFailure> h = ReadSavedGameHeader(path);
    ASSERT_TRUE(h) << h.message;
    EXPECT_EQ(h->Read.Name, "Tulips");
    EXPECT_EQ(h->Read.Seed, 1234);
    EXPECT_FALSE(h->Read.HasWeight); // the tail is not read
    EXPECT_EQ(h->Params.GameSeed, 1234);
    EXPECT_EQ(h->Params.SideNum, 1);
    EXPECT_EQ(h->Params.SideIndex, 0);
    EXPECT_EQ(h->Thumb.Width(), 40);
    EXPECT_EQ(h->Thumb.Height(), 30);
}

TEST_F(SavedGameTest, SecondSaveRewritesOnlyTheTailInPlace) {
    const std::string path = dir / "game.sv1";
    // No file exists yet, so this save writes it whole. It is the base that the second save may
    // patch.
    ASSERT_TRUE(SaveGame(cx, path, false));
    const std::vector<uint8_t> before = ReadAll(path);
    struct stat st1 {};
    ASSERT_EQ(::stat(path.c_str(), &st1), 0);

    MovePieces(13);
    // Drops the progress of the first save, so that the list checked below belongs to the second
    // one alone.
    ui.events.clear();
    ASSERT_TRUE(SaveGame(cx, path, false));
    const std::vector<uint8_t> after = ReadAll(path);
    // Everything before this offset has to survive untouched. The sizes must agree as well, since
    // the new tail is laid exactly over the old one.
    const size_t tail = static_cast<size_t>(I32At(before, 15));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + static_cast<ptrdiff_t>(tail), after.begin()));
    // Shows that the moved pieces reached the disk. A save that wrote nothing would pass the
    // comparison above.
    EXPECT_NE(before, after);
    struct stat st2 {};
    ASSERT_EQ(::stat(path.c_str(), &st2), 0);
    EXPECT_EQ(st1.st_ino, st2.st_ino); // the same file, not a replacement
    EXPECT_EQ(ui.events, (std::vector<std::string>{"show:Prog_SaveSolve:1", "step:1", "hide"}));
    ExpectLoadsAs(path, g, x);
}

TEST_F(SavedGameTest, FileOfAnotherGameWithTheSameSeedGetsAWholeWrite) {
    const std::string path = dir / "game.sv1";
    // Each file below has our seed and would take a tail of our length at the right place, but is
    // not this game (or not a file the tail may be patched into).
    const std::vector<std::pair<const char*, std::function<void(TGameState&, TSavedExtras&)>>>
        others = {
            {"other name", [](TGameState& o, TSavedExtras&) { o.table.sJigName = "Roses"; }},
            {"other level", [](TGameState& o, TSavedExtras&) { o.params.Cur.Level = 3; }},
            {"other picture size",
             [](TGameState& o, TSavedExtras&) { o.params.Cur.FitW = o.params.Cur.ImageW - 1; }},
            {"other shape", [](TGameState& o, TSavedExtras&) { o.params.Cur.ShapeStyle = 2; }},
            // The same jigsaw name, seed and choices, rebuilt from another picture.
            {"other picture",
             [](TGameState& o, TSavedExtras&) {
                 // Flipping one bit with XOR changes the pixel whatever colour it had. Setting a
                 // fixed colour could hit the one already there and leave the pictures equal.
                 o.draw.Picture[0].SetPixel(1, 1, o.draw.Picture[0].GetPixel(1, 1) ^ 0x010000);
             }},
            {"other cut picture",
             [](TGameState& o, TSavedExtras&) {
                 o.draw.CutPic[0].SetPixel(2, 3, o.draw.CutPic[0].GetPixel(2, 3) ^ 0x000100);
             }},
            {"other thumbnail",
             [](TGameState&, TSavedExtras& xo) {
                 xo.Thumb.SetPixel(0, 0, xo.Thumb.GetPixel(0, 0) ^ 0x000001);
             }},
            {"other info text", [](TGameState&, TSavedExtras& xo) { xo.Info += "!"; }},
        };
    for (const auto& [what, change] : others) {
        SCOPED_TRACE(what);
        TGameState o;
        TSavedExtras xo;
        MakeSavedGame(o, xo, {});
        change(o, xo);
        WriteBytes(path, BuildSavedGame(o, xo));
        // The refusal has to be checked before the save. Once SaveGame has replaced the file it
        // holds our own game, and a tail update would be accepted.
        ExpectWholeWrite(UpdateTail(g, x, path, cx.tempFile));
        ASSERT_TRUE(SaveGame(cx, path, false));
        EXPECT_EQ(ReadAll(path), BuildSavedGame(g, x));
    }

    // Our own game, but with the tail position off or bytes after the tail.
    std::vector<uint8_t> own = BuildSavedGame(g, x);
    // These start from the right game, so comparing names, seeds or pictures cannot tell them
    // apart from a good file. What gives them away is that the tail does not start or end where it
    // should.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> broken = {
        {"tail inside the info stream",
         [&] {
             auto b = own;
             PutI32At(b, 15, I32At(b, 15) - 4);
             return b;
         }()},
        {"bytes after the tail",
         [&] {
             auto b = own;
             b.push_back(0);
             return b;
         }()},
        {"cut short", std::vector<uint8_t>(own.begin(), own.end() - 1)},
    };
    for (const auto& [what, bytes] : broken) {
        SCOPED_TRACE(what);
        WriteBytes(path, bytes);
        ExpectWholeWrite(UpdateTail(g, x, path, cx.tempFile));
        ASSERT_TRUE(SaveGame(cx, path, false));
        EXPECT_EQ(ReadAll(path), own);
    }
}

// A user save whose copy into the auto-save file cannot be written (a full disk, a folder gone)
// still succeeds, but leaves the auto-save due, so the auto-save tries again and tells if it
// fails; the auto-save file is never taken for current when it is not.
TEST_F(SavedGameTest, AutoSaveCopyThatFailsLeavesTheAutoSaveDue) {
    const std::string path = dir / "mine.sv1";
    // The folder "gone" is not created, so the copy has nowhere to go while the user's own path
    // stays writable.
    cx.autoSaveFile = dir / "gone/autosaved.sv1";
    for (int round = 0; round < 2; ++round) { // the whole write, then the fast path
        SCOPED_TRACE(round);
        MovePieces(7);
        flags.bModified = flags.bAutoDirty = true;
        ASSERT_TRUE(SaveGame(cx, path, false));
        ExpectLoadsAs(path, g, x);
        EXPECT_FALSE(flags.bModified);
        EXPECT_TRUE(flags.bAutoDirty);
    }
    cx.autoSaveFile = dir / "autosaved.sv1";
    // Nothing has moved since the last round, but the copy is still owed. With a reachable path
    // this save creates the auto-save file and only then clears bAutoDirty.
    ASSERT_TRUE(SaveGame(cx, path, false));
    EXPECT_FALSE(flags.bAutoDirty);
    ExpectLoadsAs(cx.autoSaveFile, g, x);
}

TEST_F(SavedGameTest, UserSaveKeepsTheAutoSaveFileCurrent) {
    const std::string path = dir / "mine.sv1";
    // The auto-save file holds another game first: it gets a whole copy.
    {
        TGameState o;
        TSavedExtras xo;
        MakeSavedGame(o, xo, {.seed = 77, .name = "Roses"});
        WriteBytes(cx.autoSaveFile, BuildSavedGame(o, xo));
    }
    std::vector<std::string> refreshed;
    cx.refreshThumb = [&](const std::string& p) { refreshed.push_back(p); };
    ASSERT_TRUE(SaveGame(cx, path, false));
    ExpectLoadsAs(cx.autoSaveFile, g, x);
    // Both files were written whole, and each one is announced once, the user's file before the
    // auto-save copy.
    EXPECT_EQ(refreshed, (std::vector<std::string>{path, cx.autoSaveFile}));

    // Then both take the fast path.
    const std::vector<uint8_t> autoBefore = ReadAll(cx.autoSaveFile);
    MovePieces(-21);
    ASSERT_TRUE(SaveGame(cx, path, false));
    ExpectLoadsAs(path, g, x);
    ExpectLoadsAs(cx.autoSaveFile, g, x);
    const size_t tail = static_cast<size_t>(I32At(autoBefore, 15));
    const std::vector<uint8_t> autoAfter = ReadAll(cx.autoSaveFile);
    EXPECT_TRUE(std::equal(autoBefore.begin(), autoBefore.begin() + static_cast<ptrdiff_t>(tail),
                           autoAfter.begin()));

    // An auto-save clears only bAutoDirty and leaves the user's file alone.
    const std::vector<uint8_t> mine = ReadAll(path);
    // The user's file was read before this move, so it keeps the old positions while the auto-save
    // file gets ahead of it by 5.
    MovePieces(5);
    // The last argument marks an auto-save. bModified must stay set, because the user's file still
    // lacks the latest move and closing has to count as losing something.
    ASSERT_TRUE(SaveGame(cx, cx.autoSaveFile, true));
    EXPECT_TRUE(flags.bModified);
    EXPECT_FALSE(flags.bAutoDirty);
    EXPECT_EQ(ReadAll(path), mine);
    ExpectLoadsAs(cx.autoSaveFile, g, x);
}

TEST_F(SavedGameTest, FailedSaveKeepsTheOldFileAndTheFlags) {
    const std::string path = dir / "game.sv1";
    ASSERT_TRUE(SaveGame(cx, path, false));
    MakeSavedGame(g, x, {.seed = 4321, .name = "Other"}); // another game: no fast path
    // Only the game in memory has changed so far, so these are still the bytes of the first game.
    // They must outlive the failures below.
    const std::vector<uint8_t> old = ReadAll(path);

    struct TCase {
        const char* what;
        std::string target;
        std::string temp;
        const char* reason; // the reason's language key
    };
    std::filesystem::create_directories(dir / "folder.sv1");
    // The table copies cx.tempFile here, before the loop starts to overwrite it, so the second and
    // third cases get the usual temporary file and fail on the target alone. The first and last
    // have a good target and fail on the temporary file.
    const TCase cases[] = {
        {"temporary file cannot be created", path, dir / "missing/quorl.svt", "MS_ErrNoFolder"},
        {"target folder missing", dir / "missing/game.sv1", cx.tempFile, "MS_ErrNoFolder"},
        {"target is a folder", dir / "folder.sv1", cx.tempFile, "MS_ErrSystem"},
        // /dev/full takes the write and answers that the disk is full.
        {"disk full", path, dir / "full.svt", "MS_ErrDiskFull"},
    };
    // The table above holds only the path, so it is enough that the link exists before the loop
    // runs.
    std::filesystem::create_symlink("/dev/full", dir / "full.svt");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        cx.tempFile = c.temp;
        flags.bModified = flags.bAutoDirty = true;
        // Cleared for each case, so that the count of one below means this save and not the sum of
        // all so far.
        ui.messages.clear();
        EXPECT_FALSE(SaveGame(cx, c.target, false));
        EXPECT_TRUE(flags.bModified);
        EXPECT_TRUE(flags.bAutoDirty);
        EXPECT_FALSE(flags.bBusy);
        // One message, the game's own, naming the file and the reason.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].key, "MS_CantSaveGame");
        EXPECT_EQ(ui.messages[0].args, (std::vector<std::string>{c.target, c.reason}));
        // This check follows links. For the full disk it passes only when the link itself is gone,
        // since /dev/full is still there.
        EXPECT_FALSE(std::filesystem::exists(c.temp));
        // Checked even when the target was another path: a failed save may not touch the earlier
        // game either.
        EXPECT_EQ(ReadAll(path), old);
        // The progress display has to be closed on the failing path too, or it would stay up after
        // the message.
        EXPECT_EQ(ui.events.back(), "hide");
    }
}

TEST_F(SavedGameTest, StartUpFinishesATailCutOffByACrashAndNothingElse) {
    const std::string path = dir / "game.sv1";
    ASSERT_TRUE(SaveGame(cx, path, false));
    const std::vector<uint8_t> saved = ReadAll(path);
    const auto tailPos = static_cast<int64_t>(I32At(saved, 15));
    TGameState old;
    TSavedExtras xold;
    // Built from the same default values as the game that was saved, this copy stands for the file
    // before the crash. The game in g then moves by 40 and stands for the file after the replay.
    MakeSavedGame(old, xold, {});
    MovePieces(40);
    const std::vector<uint8_t> tail = BuildSavedTail(g, x.Play);
    const auto size = static_cast<int64_t>(saved.size());
    const std::string elsewhere = dir / "other/game.sv1";
    WriteBytes(elsewhere, saved);

    struct TCase {
        const char* what;
        std::vector<uint8_t> journal;
        bool replayed;
    };
    // The journal ties a tail to one file: its path, its size and the position where the tail
    // goes. A replay is right only when all of these fit the file on disk.
    const std::vector<uint8_t> whole = BuildTailJournal(path, size, tailPos, tail);
    // The case that is replayed must come last. It changes the game file, and the cases before it
    // expect the old positions.
    const TCase cases[] = {
        {"journal cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 1), false},
        {"journal with a flipped byte",
         [&] {
             auto j = whole;
             j[j.size() / 2] ^= 1;
             return j;
         }(),
         false},
        {"game in another folder", BuildTailJournal(elsewhere, size, tailPos, tail), false},
        {"game of another size", BuildTailJournal(path, size + 1, tailPos, tail), false},
        {"leftover whole write", BuildSavedGame(g, x), false},
        {"whole journal", whole, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(cx.tempFile, c.journal);
        EXPECT_EQ(RecoverInterruptedSave(cx.tempFile), c.replayed);
        // The temporary file has to go even when it was no use. While one lies there the
        // auto-saver takes it for a save under way and does not run.
        EXPECT_FALSE(std::filesystem::exists(cx.tempFile));
        // This copy has the very size and tail position named in its journal, so it would take the
        // tail. Only its place outside the temporary file's folder speaks against it.
        EXPECT_EQ(ReadAll(elsewhere), saved);
        if (c.replayed)
            ExpectLoadsAs(path, g, x);
        else
            ExpectLoadsAs(path, old, xold);
    }
}

TEST_F(SavedGameTest, WindowsComeBackFromTheFile) {
    g.table.StoredThumb.CopyFromBitmap(x.Thumb);
    g.table.InfoText = "about the picture";
    // Each window gets its own grey, 0x101010, 0x202020 and so on, so two windows that changed
    // places would be noticed.
    for (int32_t w = 0; w < PIECE_WIN_COUNT; ++w)
        g.table.Wins[w].Bkg = static_cast<TColor>(0x101010 * (w + 1));
    g.table.Wins[MW_POCKET2].Visible = true;
    g.table.Wins[MW_POCKET2].Frame.Init(10, 20, 310, 220);
    g.table.Wins[MW_POCKET2].ViewX = 33;
    g.table.Wins[MW_POCKET2].ViewY = 44;
    TSaveSettings settings;
    settings.WeightPiece = 4;
    const TSavedExtras out = SavedExtrasOf(g.table, settings);
    // A context of its own is needed because cx looks at x, while this test saves the extras
    // gathered from the table and the settings.
    TSaveContext save{g, flags, out, ui, cx.tempFile, "", {}};
    ASSERT_TRUE(SaveGame(save, dir / "game.sv1", false));

    TGameState back;
    TSavedExtras xb;
    ASSERT_TRUE(ReadSavedGame(back, dir / "game.sv1", xb));
    // Reading leaves the window data in xb. Only this call carries it over to the table, so it has
    // to follow a successful read and come before the checks.
    RestoreSavedWindows(back.table, xb);
    EXPECT_EQ(back.table.InfoText, "about the picture");
    EXPECT_EQ(back.table.StoredThumb.Width(), x.Thumb.Width());
    EXPECT_EQ(xb.Play.WeightPiece, 4);
    for (int32_t w = 0; w < PIECE_WIN_COUNT; ++w)
        EXPECT_EQ(back.table.Wins[w].Bkg, g.table.Wins[w].Bkg);
    // Visibility and view position are compared for the four pockets only, while the background
    // above is compared for each window.
    for (int32_t w = MW_POCKET1; w <= MW_POCKET4; ++w) {
        EXPECT_EQ(back.table.Wins[w].Visible, g.table.Wins[w].Visible) << w;
        EXPECT_EQ(back.table.Wins[w].ViewX, g.table.Wins[w].ViewX) << w;
    }
    const TMyRect& f = back.table.Wins[MW_POCKET2].Frame;
    EXPECT_EQ(std::tie(f.Left, f.Top, f.Right, f.Bottom), std::make_tuple(10, 20, 310, 220));
    EXPECT_EQ(back.table.Wins[MW_POCKET2].ViewY, 44);
}

TEST_F(SavedGameTest, BusySectionsNestAndKeepSavesApart) {
    {
        TBusyGuard outer(flags);
        { TBusyGuard inner(flags); }
        EXPECT_TRUE(flags.bBusy); // the inner section ending does not clear the outer guard
    }
    EXPECT_FALSE(flags.bBusy);

    // A save started while another file operation runs (its progress pumps the message loop)
    // is refused and changes nothing.
    ++flags.iFileOpDepth;
    flags.bAutoDirty = true;
    // Called as an auto-save, but the refusal comes from the depth counter. The same call goes
    // through once the counter is back at zero.
    EXPECT_FALSE(SaveGame(cx, dir / "game.sv1", true));
    EXPECT_FALSE(std::filesystem::exists(dir / "game.sv1"));
    EXPECT_TRUE(flags.bAutoDirty);
    --flags.iFileOpDepth;
    EXPECT_TRUE(SaveGame(cx, dir / "game.sv1", true));
    // Both counters must return to zero after a refused and a finished save. One left raised would
    // block every later auto-save.
    EXPECT_EQ(flags.iFileOpDepth, 0);
    EXPECT_EQ(flags.iBusyDepth, 0);
}

TEST_F(SavedGameTest, OlderLayoutsLoad) {
    const std::string path = dir / "old.sv1";
    {
        SCOPED_TRACE("file ends after the pockets");
        std::vector<uint8_t> b = BuildSavedGame(g, x);
        // Cuts off exactly the last block, the one that holds the weight, so the file still ends
        // on a record boundary and is accepted as old. A file that is one byte short is not the
        // same thing.
        b.resize(b.size() - SAVED_EXT_BYTES);
        WriteBytes(path, b);
        TGameState back;
        TSavedExtras xb;
        const auto r = ReadSavedGame(back, path, xb);
        ASSERT_TRUE(r) << r.message;
        EXPECT_FALSE(r->HasWeight);
        EXPECT_EQ(xb.Play.WeightPiece, -1);
        // An old file is brought up to date by the next save, not patched.
        ExpectWholeWrite(UpdateTail(g, x, path, cx.tempFile));
    }
    {
        SCOPED_TRACE("cut picture without margin");
        TGameState old;
        TSavedExtras xo;
        MakeSavedGame(old, xo, {});
        TMyBitmap bare;
        // Exactly the size of the picture, without the extra columns and rows that a cut picture
        // has now. Copying 3 bytes for each pixel of a row leaves the row padding out.
        ASSERT_TRUE(bare.Create24(old.params.Cur.ImageW, old.params.Cur.ImageH));
        for (int32_t y = 0; y < bare.Height(); ++y)
            std::copy_n(old.draw.CutPic[0].RowPtr(y), 3 * bare.Width(), bare.RowPtr(y));
        old.draw.CutPic[0] = std::move(bare);
        WriteBytes(path, BuildSavedGame(old, xo));
        TGameState back;
        TSavedExtras xb;
        const auto r = ReadSavedGame(back, path, xb);
        ASSERT_TRUE(r) << r.message;
        ExpectSameGame(g, x, back, xb); // the margin comes back black
    }
    {
        SCOPED_TRACE("pocket records without the marker");
        std::vector<uint8_t> b = BuildSavedGame(g, x);
        const TLayout l = LayoutOf(b, g.PieceCount());
        // The first byte of a pocket record is the marker. With another value there the visibility
        // and the frame are still taken from the record, but the origin is not and reads as 0.
        b[l.pockets + SAVED_POCKET_BYTES] = 1; // pocket 2
        WriteBytes(path, b);
        TGameState back;
        TSavedExtras xb;
        ASSERT_TRUE(ReadSavedGame(back, path, xb));
        const TSavedPocket& k = xb.Play.Pockets[1];
        EXPECT_EQ(k.Visible, x.Play.Pockets[1].Visible);
        EXPECT_EQ(k.FrameR, x.Play.Pockets[1].FrameR);
        EXPECT_EQ(k.OriginX, 0);
        EXPECT_EQ(k.OriginY, 0);
    }
}

TEST_F(SavedGameTest, HostileFilesAreRefusedAndTheGameOnTheTableSurvives) {
    // The frame is on and rotation off because two cases below need it: a frame piece with a wrong
    // key, and a turned piece in a game that does not allow turning.
    MakeSavedGame(g, x, {.frame = true, .rotate = false});
    const std::vector<uint8_t> good = BuildSavedGame(g, x);
    const TLayout l = LayoutOf(good, g.PieceCount());
    const size_t piece0 = l.pieces;
    // Makes a change to be run later on a copy of the good file. Offset and value are captured by
    // value, since the parameters are gone by the time the change runs.
    const auto i32 = [&](size_t at, int32_t v) {
        return [at, v](std::vector<uint8_t>& b) { PutI32At(b, at, v); };
    };
    const auto u8 = [&](size_t at, uint8_t v) {
        return [at, v](std::vector<uint8_t>& b) { b[at] = v; };
    };
    const size_t total = l.params + 44;
    const size_t firstStream = l.params + JIG_P::kBytes;
    // The cut picture's stream follows the thumbnail and picture streams.
    const auto streamAt = [&](int k) {
        // A stream is a 4-byte length followed by that many bytes. For k = 2 the walk starts at
        // firstStream and skips 4 plus the first length, then 4 plus the second. The lengths come
        // from the good file, so the offsets hold for each fresh copy.
        size_t pos = firstStream;
        for (int i = 0; i < k; ++i)
            pos += 4 + static_cast<size_t>(static_cast<uint32_t>(I32At(good, pos)));
        return pos;
    };
    TGameState small;
    TSavedExtras xs;
    MakeSavedGame(small, xs, {.frame = true});
    // One column too few is enough to be refused, even though the picture has 5 rows more than it
    // needs.
    ASSERT_TRUE(
        small.draw.CutPic[0].Create24(small.params.Cur.ImageW - 1, small.params.Cur.ImageH + 5));
    const std::vector<uint8_t> smallCut = BuildSavedGame(small, xs);

    // Many values sit just past a limit. Groups run from 0 to the piece count less one, so the
    // count itself is refused, and -2 is refused as a weight because -1 means none. A stream
    // length of -1 reads as 2^32-1 without a sign. The cut table keeps three whole pieces and 17
    // bytes of the fourth. One byte more in the info stream makes its end disagree with the tail
    // position.
    const std::vector<std::pair<const char*, std::function<void(std::vector<uint8_t>&)>>> cases = {
        {"piece count -1", i32(total, -1)},
        {"piece count 2^31-1", i32(total, 0x7FFFFFFF)},
        {"grid of 2^31-1 columns", i32(l.params + 20, 0x7FFFFFFF)},
        {"name length -1", i32(19, -1)},
        {"name length 2^31-1", i32(19, 0x7FFFFFFF)},
        {"name without terminator", u8(l.params - 1, 'x')},
        {"picture width 0", i32(l.params + 48, 0)},
        {"picture 100000 wide", i32(l.params + 48, 100000)},
        {"rotation flag 2", u8(l.params + 84, 2)},
        {"level 14", i32(l.params + 80, 14)},
        {"truncated piece table",
         [&](std::vector<uint8_t>& b) { b.resize(piece0 + 3 * JIG_ITEM::kBytes + 17); }},
        {"cut picture smaller than the picture", [&](std::vector<uint8_t>& b) { b = smallCut; }},
        {"thumbnail stream 2^32-1 long", i32(firstStream, -1)},
        {"cut stream longer than the file", i32(streamAt(2), 0x7FFFFFF0)},
        {"info stream one byte longer", i32(streamAt(3), I32At(good, streamAt(3)) + 1)},
        {"picture stream not a BMP", u8(streamAt(1) + 4, 0)},
        {"tail position 0", i32(15, 0)},
        {"tail position past the end", i32(15, static_cast<int32_t>(good.size()))},
        {"Rot 7", u8(piece0 + 13, 7)},
        {"Rot 1 without rotation", u8(piece0 + 13, 1)},
        {"Win 9", u8(piece0 + 12, 9)},
        {"Selected 2", u8(piece0 + 14, 2)},
        {"box past the picture", i32(piece0 + 40, 100000)},
        {"box left of the picture", i32(piece0 + 32, -1)},
        {"negative box width", i32(piece0 + 40, -5)},
        {"neighbour past the table", [&](std::vector<uint8_t>& b) { b[piece0 + 90] = 0x7F; }},
        {"position 2^31-1", i32(piece0, 0x7FFFFFFF)},
        {"group 2^31-1", i32(piece0 + 8, 0x7FFFFFFF)},
        {"group past the piece count", i32(piece0 + 8, g.PieceCount())},
        {"group -1", i32(piece0 + 8, -1)},
        {"frame piece with another key", u8(l.pockets - JIG_ITEM::kBytes + 108, 9)},
        {"weight 99999", i32(l.ext + 4, 99999)},
        {"weight -2", i32(l.ext + 4, -2)},
        {"pocket visible 3", u8(l.pockets + 1, 3)},
        {"pocket frame right of left", i32(l.pockets + 2 + 8, -100)},
        {"mouse button 9", u8(l.tail + SAVED_BKG_BYTES, 9)},
    };

    const std::string path = dir / "hostile.sv1";
    TGameState table;
    TSavedExtras xt;
    MakeSavedGame(table, xt, {.seed = 55, .name = "OnTheTable"});
    for (const auto& [what, mutate] : cases) {
        SCOPED_TRACE(what);
        std::vector<uint8_t> b = good;
        mutate(b);
        // Guards the table itself: a change that writes the value already there would test the
        // good file.
        ASSERT_NE(b, good);
        WriteBytes(path, b);
        // The same table serves all cases, so a refused read that stored even one field shows up
        // in the comparison below.
        const auto r = ReadSavedGame(table, path, xt);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.kind, TReadFailure::Failed);
        // rfind with position 0 looks only at the very start, so this checks the prefix and leaves
        // the rest of the reason free.
        EXPECT_EQ(r.message.rfind("damaged saved game: ", 0), 0u) << r.message;
        EXPECT_EQ(table.params.Cur.GameSeed, 55);
        TGameState fresh;
        TSavedExtras xf;
        MakeSavedGame(fresh, xf, {.seed = 55, .name = "OnTheTable"});
        ExpectSameGame(fresh, xf, table, xt);
    }

    // Not a saved game at all: refused without a message of its own.
    WriteBytes(path, {'Q', 'U', 'O', 'R', 'L', '1', '.', '0', 0});
    // The kind separates these from damaged games: a foreign file and an absent one both count as
    // NotJigsaw, in the header read as well as in the whole read.
    for (const std::string& refused : {path, dir / "none.sv1"}) {
        const auto h = ReadSavedGameHeader(refused);
        EXPECT_FALSE(h) << refused;
        EXPECT_EQ(h.kind, TReadFailure::NotJigsaw) << refused;
        const auto r = ReadSavedGame(table, refused, xt);
        EXPECT_FALSE(r) << refused;
        EXPECT_EQ(r.kind, TReadFailure::NotJigsaw) << refused;
    }
}

TEST_F(SavedGameTest, AutoSaveRunsOnlyWhenEverythingAllowsIt) {
    using namespace std::chrono;
    // The saver is handed the time on each call, so the test moves the clock by adding minutes and
    // has no need to wait.
    const TAutoSaveClock::time_point t0{};
    struct TCase {
        const char* what;
        // Applied to a state in which a save is allowed, so each case takes away a single
        // condition.
        std::function<void(TAppFlags&, TAutoSaveSettings&)> set;
        minutes after;
        bool saves;
    };
    // With the default settings 4 minutes are too few and 5 are enough. The blocked cases wait 9,
    // so the interval cannot be what stops them.
    const TCase cases[] = {
        {"due", [](TAppFlags&, TAutoSaveSettings&) {}, minutes(5), true},
        {"interval not passed", [](TAppFlags&, TAutoSaveSettings&) {}, minutes(4), false},
        {"no game", [](TAppFlags& s, TAutoSaveSettings&) { s.bGameLoaded = false; }, minutes(9),
         false},
        {"switched off", [](TAppFlags&, TAutoSaveSettings& a) { a.bEnabled = false; }, minutes(9),
         false},
        {"unchanged", [](TAppFlags& s, TAutoSaveSettings&) { s.bAutoDirty = false; }, minutes(9),
         false},
        {"busy", [](TAppFlags& s, TAutoSaveSettings&) { ++s.iBusyDepth; }, minutes(9), false},
        {"file operation", [](TAppFlags& s, TAutoSaveSettings&) { ++s.iFileOpDepth; }, minutes(9),
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of an earlier case would make the existence check below pass or fail for the
        // wrong reason.
        std::filesystem::remove(cx.autoSaveFile);
        MakeSavedGame(g, x, {});
        flags.bGameLoaded = true;
        flags.bAutoDirty = flags.bModified = true;
        // The busy and file operation cases leave a counter raised, which would block the cases
        // after them.
        flags.iBusyDepth = flags.iFileOpDepth = 0;
        TAutoSaveSettings settings;
        c.set(flags, settings);
        TAutoSaver saver;
        saver.Restart(t0);
        EXPECT_EQ(saver.Tick(cx, settings, t0 + c.after), c.saves);
        EXPECT_EQ(std::filesystem::exists(cx.autoSaveFile), c.saves);
        if (c.saves) {
            EXPECT_FALSE(flags.bAutoDirty);
            EXPECT_TRUE(flags.bModified);
            EXPECT_EQ(saver.LastSave(), t0 + c.after);
        }
    }

    SCOPED_TRACE("a save under way");
    MakeSavedGame(g, x, {});
    flags.bAutoDirty = true;
    flags.iBusyDepth = flags.iFileOpDepth = 0;
    // The mere presence of the temporary file tells the saver that a save is under way. Its
    // content is not a game.
    WriteText(cx.tempFile, "partial");
    TAutoSaver saver;
    EXPECT_FALSE(saver.Tick(cx, {}, t0 + minutes(60)));
    FILE_NAMES fn;
    fn.sTempSaveFile = cx.tempFile;
    DeleteLeftoverTempSave(fn);
    // Same saver, settings and time as the refused call, so only the removed file makes the
    // difference. The refused tick has not used up the interval either.
    EXPECT_TRUE(saver.Tick(cx, {}, t0 + minutes(60)));
}

} // namespace
} // namespace quorl::test
