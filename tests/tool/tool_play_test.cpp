// quorl-tool play and new-game as a player uses them: whole puzzles laid piece by piece in
// orders that bridge groups, and saves of one game after another into the same file. Each case
// runs the real program.
#include "file_test_support.h"
#include "game/jigsaw_file.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"
#include "run_tool.h"
#include "saves/saved_game_file.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using namespace quorl;
using quorl::test::TTempDir;
using quorl::test::WriteBytes;

namespace {

// Runs quorl-tool with `args` (each quoted for the shell); its exit code and standard output.
int RunTool(const TTempDir& dir, const std::vector<std::string>& args, std::string& out) {
    const std::string outPath = dir / "stdout.txt";
    const int code = test::RunToolWith(args, " >'" + outPath + "' 2>&1");
    out = test::ReadText(outPath);
    return code;
}

// A 640 x 480 jigsaw of a picture that differs from pixel to pixel; `tint` makes another one.
void WriteJigsaw(const std::string& path, uint8_t tint) {
    TMyBitmap pic;
    ASSERT_TRUE(pic.Create24(640, 480));
    for (int32_t y = 0; y < pic.Height(); ++y) {
        uint8_t* row = pic.RowPtr(y);
        for (int32_t x = 0; x < pic.Width(); ++x, row += 3) {
            row[0] = static_cast<uint8_t>(x ^ tint);
            row[1] = static_cast<uint8_t>(y + tint);
            row[2] = static_cast<uint8_t>((x + y) / 5);
        }
    }
    const TResultOf<TJigsawParts> parts = MakeJigsawParts(EncodeJpeg(pic, 90), "Play", "p");
    ASSERT_TRUE(parts);
    WriteBytes(path, EncodeJigsaw(*parts));
}

// One piece as `play` prints it.
struct TPiece {
    int32_t x = 0, y = 0, boxX = 0, boxY = 0, homeX = 0, homeY = 0, atX = -1, atY = -1;
};

std::vector<TPiece> ParseTable(const std::string& out) {
    std::vector<TPiece> pieces;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        TPiece p;
        int32_t index = 0;
        if (std::sscanf(line.c_str(),
                        "piece %d x=%d y=%d box=%d,%d group=%*d win=%*d rot=%*d sel=%*d "
                        "home=%d,%d at=%d,%d",
                        &index, &p.x, &p.y, &p.boxX, &p.boxY, &p.homeX, &p.homeY, &p.atX,
                        &p.atY) == 9)
            pieces.push_back(p);
    }
    return pieces;
}

enum TOrder { CHECKERBOARD, REVERSE, OUTSIDE_IN };

// The order the pieces are laid in: the checkerboard takes first the cells whose row + column is
// even, then the others; outside-in takes the border cells first, then the inner ones, so the
// last pieces close gaps between groups all round.
std::vector<int32_t> DropOrder(const std::vector<TPiece>& pieces, int32_t count, TOrder order) {
    std::set<int32_t> xs, ys;
    for (int32_t i = 0; i < count; ++i) {
        xs.insert(pieces[static_cast<size_t>(i)].homeX);
        ys.insert(pieces[static_cast<size_t>(i)].homeY);
    }
    auto colOf = [&](int32_t i) {
        return static_cast<int32_t>(
            std::distance(xs.begin(), xs.find(pieces[static_cast<size_t>(i)].homeX)));
    };
    auto rowOf = [&](int32_t i) {
        return static_cast<int32_t>(
            std::distance(ys.begin(), ys.find(pieces[static_cast<size_t>(i)].homeY)));
    };
    const auto cols = static_cast<int32_t>(xs.size()), rows = static_cast<int32_t>(ys.size());
    std::vector<int32_t> firsts, lasts;
    for (int32_t i = 0; i < count; ++i) {
        bool first = false;
        if (order == CHECKERBOARD) first = (rowOf(i) + colOf(i)) % 2 == 0;
        if (order == REVERSE) first = true;
        if (order == OUTSIDE_IN)
            first = rowOf(i) == 0 || colOf(i) == 0 || rowOf(i) == rows - 1 || colOf(i) == cols - 1;
        (first ? firsts : lasts).push_back(i);
    }
    if (order == REVERSE) std::reverse(firsts.begin(), firsts.end());
    firsts.insert(firsts.end(), lasts.begin(), lasts.end());
    return firsts;
}

// Every piece is picked on the first side, carried to the empty second side with Space and
// dropped exactly where it belongs there, so no piece ever covers one still to be picked. With
// a frame, the frame goes over first and the picture is laid into it.
std::string DropScript(const std::vector<TPiece>& pieces, bool framed, TOrder order) {
    const auto n = static_cast<int32_t>(pieces.size());
    const int32_t count = framed ? n - 1 : n;
    std::ostringstream s;
    auto carry = [&](const TPiece& p, int32_t tx, int32_t ty, bool back) {
        const int32_t ux = p.atX + tx - p.x, uy = p.atY + ty - p.y;
        if (back) s << "key space\n";
        s << "down " << p.atX << ' ' << p.atY << " left\nkey space\nmove " << ux << ' ' << uy
          << "\nup " << ux << ' ' << uy << " left\n";
    };
    int32_t ox = 40, oy = 40;
    bool back = false;
    if (framed) {
        const TPiece& f = pieces.back();
        carry(f, f.x, f.y, false);
        ox = f.x - f.boxX;
        oy = f.y - f.boxY;
        back = true;
    }
    for (const int32_t i : DropOrder(pieces, count, order)) {
        const TPiece& p = pieces[static_cast<size_t>(i)];
        carry(p, ox + p.boxX, oy + p.boxY, back);
        back = true;
    }
    return s.str();
}

struct TPlayCase {
    const char* name;
    int32_t shape;
    int32_t border;
    TOrder order;
    friend void PrintTo(const TPlayCase& c, std::ostream* os) { *os << c.name; }
};

class ToolPlayOrders : public ::testing::TestWithParam<TPlayCase> {};

} // namespace

// Every order of exact drops ends in one group and a solved puzzle: a piece laid into a gap
// joins every group around it, the frame included.
TEST_P(ToolPlayOrders, ExactDropsSolveThePuzzle) {
    const TPlayCase& c = GetParam();
    TTempDir dir;
    const std::string jigsaw = dir / "play.qrl";
    WriteJigsaw(jigsaw, 0);
    const std::vector<std::string> game = {
        "play",    jigsaw,     "--shape",  std::to_string(c.shape),
        "--level", "12",       "--border", std::to_string(c.border),
        "--seed",  "31",       "--fit",    "0",
        "--field", "1600x900", "--events"};
    test::WriteText(dir / "none.txt", "");
    std::vector<std::string> args = game;
    args.push_back(dir / "none.txt");
    std::string out;
    ASSERT_EQ(RunTool(dir, args, out), 0) << out;
    const std::vector<TPiece> pieces = ParseTable(out);
    ASSERT_EQ(pieces.size(), c.border ? 25u : 24u) << out;
    for (const TPiece& p : pieces)
        ASSERT_GE(p.atX, 0) << out;

    test::WriteText(dir / "drops.txt", DropScript(pieces, c.border != 0, c.order));
    args = game;
    args.push_back(dir / "drops.txt");
    ASSERT_EQ(RunTool(dir, args, out), 0) << out;
    EXPECT_NE(out.find("\nsolved=1 groups=1\n"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    GridIrregularFramed, ToolPlayOrders,
    ::testing::Values(TPlayCase{"grid_checkerboard", 4, 0, CHECKERBOARD},
                      TPlayCase{"grid_reverse", 4, 0, REVERSE},
                      TPlayCase{"grid_outside_in", 5, 0, OUTSIDE_IN},
                      TPlayCase{"irregular_checkerboard", 0, 0, CHECKERBOARD},
                      TPlayCase{"irregular_outside_in", 1, 0, OUTSIDE_IN},
                      TPlayCase{"framed_grid_checkerboard", 4, 1, CHECKERBOARD},
                      TPlayCase{"framed_grid_outside_in", 6, 1, OUTSIDE_IN},
                      TPlayCase{"framed_irregular_checkerboard", 2, 1, CHECKERBOARD}),
    [](const ::testing::TestParamInfo<TPlayCase>& info) { return std::string(info.param.name); });

// Two jigsaws of one name from two different pictures of the same size, started with the same
// seed and choices and saved to the same file one after the other: the file then holds the
// second game whole, its picture included, exactly as a first save of it writes it.
TEST(ToolSave, AnotherGameOfTheSameNameAndSeedIsWrittenWhole) {
    TTempDir dir;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    WriteJigsaw(dir / "a/Same.qrl", 0);
    WriteJigsaw(dir / "b/Same.qrl", 0x55);
    auto save = [&](const std::string& jigsaw, const std::string& out) {
        std::string text;
        EXPECT_EQ(RunTool(dir,
                          {"new-game", jigsaw, "--shape", "4", "--level", "12", "--fit", "0",
                           "--seed", "5", "--save", out},
                          text),
                  0)
            << text;
    };
    save(dir / "a/Same.qrl", dir / "X.sv1");
    const std::string first = test::ReadText(dir / "X.sv1");
    save(dir / "b/Same.qrl", dir / "X.sv1");
    save(dir / "b/Same.qrl", dir / "fresh.sv1");
    const std::string second = test::ReadText(dir / "X.sv1");
    EXPECT_NE(second, first);
    EXPECT_EQ(second, test::ReadText(dir / "fresh.sv1"));
}

// The figure cut that players met: figure piece 44 borders piece 31 along about 40 pixels, though
// their cells met only in a corner; the two list each other and so snap together.
TEST(ToolFigureCut, FigureListsThePieceItBordersBeyondItsCell) {
    TTempDir dir;
    std::string text;
    ASSERT_EQ(RunTool(dir, {"new-game", QUORL_BUILD_DATA_DIR "/jigsaws/picos-de-europa.qrl",
                            "--shape",  "3",
                            "--level",  "8",
                            "--border", "1",
                            "--rotate", "1",
                            "--spread", "1",
                            "--fit",    "1",
                            "--field",  "1600x820",
                            "--seed",   "-1619880277",
                            "--wood",   "1",
                            "--emboss", "0",
                            "--save",   dir / "picos.sv1"},
                      text),
              0)
        << text;
    TGameState g;
    TSavedExtras x;
    ASSERT_TRUE(ReadSavedGame(g, dir / "picos.sv1", x)) << text;
    ASSERT_EQ(g.params.Cur.TotalTileNum, 109);
    const JIG_ITEM& figure = g.table.aJigs[44];
    const JIG_ITEM& piece = g.table.aJigs[31];
    ASSERT_EQ(figure.IsFigure, 1);
    EXPECT_NE(std::find(figure.Near.begin(), figure.Near.end(), 31), figure.Near.end());
    EXPECT_NE(std::find(piece.Near.begin(), piece.Near.end(), 44), piece.Near.end());
}

// A scripted game keeps its time and records in a statistics file: the puzzle solved, then the
// same game saved and played on. `stats` prints the records, and a damaged file is reported
// with what could be read, never changed.
TEST(ToolStats, PlayRecordsAGameAndStatsPrintsIt) {
    TTempDir dir;
    const std::string jigsaw = dir / "play.qrl", stats = dir / "stats.txt";
    WriteJigsaw(jigsaw, 0);
    const std::vector<std::string> game = {"play",    jigsaw,   "--shape", "4",     "--level",
                                           "12",      "--seed", "31",      "--fit", "0",
                                           "--stats", stats,    "--events"};
    test::WriteText(dir / "time.txt", "command playtime\n");
    std::vector<std::string> args = game;
    args.push_back(dir / "time.txt");
    args.insert(args.end(), {"--save", dir / "half.sv1"});
    std::string out;
    ASSERT_EQ(RunTool(dir, args, out), 0) << out;
    EXPECT_NE(out.find("MS_PlayingTime"), std::string::npos) << out;
    const std::vector<TPiece> pieces = ParseTable(out);
    ASSERT_EQ(pieces.size(), 24u) << out;

    // The saved game goes on (no new start) and is solved.
    test::WriteText(dir / "drops.txt", DropScript(pieces, false, CHECKERBOARD));
    ASSERT_EQ(RunTool(dir,
                      {"play", dir / "half.sv1", "--stats", stats, "--events", dir / "drops.txt"},
                      out),
              0)
        << out;
    EXPECT_NE(out.find("\nsolved=1 groups=1\n"), std::string::npos) << out;

    ASSERT_EQ(RunTool(dir, {"stats", stats}, out), 0) << out;
    EXPECT_EQ(out.substr(0, out.find("jigsaw\t")), "games started\t1\ngames solved\t1\n") << out;
    EXPECT_NE(out.find("\nplay\t24\t4\tno\t1\t1\t0:00:0"), std::string::npos) << out;

    // Damaged: exit 1, the readable records shown, the file left as it is.
    const std::string damaged = test::ReadText(stats) + "rubbish\n";
    test::WriteText(stats, damaged);
    EXPECT_EQ(RunTool(dir, {"stats", stats}, out), 1) << out;
    EXPECT_NE(out.find("games solved\t1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("damaged"), std::string::npos) << out;
    EXPECT_EQ(test::ReadText(stats), damaged);
    // No file yet: nothing played.
    ASSERT_EQ(RunTool(dir, {"stats", dir / "none.txt"}, out), 0) << out;
    EXPECT_EQ(out.substr(0, 31), "games started\t0\ngames solved\t0\n");
    EXPECT_EQ(RunTool(dir, {"stats", "a", "b"}, out), 2);
}
