/*
 * Checks the system report from single value formats up to the file on disk. SampleInput supplies
 * one fixed set of values, which BuildReportLines turns into text that is compared with stored
 * golden files. CreateReport runs a job in three steps, gather, write and open, and the fixture
 * replaces the first and last with local functions while RecordingUi collects the messages. The
 * failure tests break one step at a time and check what is left on disk, what was opened and which
 * message was shown.
 */
#include "dialogs/report.h"
#include "game/file_test_support.h"
#include "game/game_state.h"
#include "support/recording_ui.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace quorl;
using quorl::test::TTempDir;

namespace {

constexpr uint64_t MiB = 1024 * 1024;

// Binary mode keeps line ends as stored, which the CR LF comparison needs. A file that cannot be
// opened reads as an empty string, so a missing golden file shows up as a mismatch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Golden(const char* name) {
    return ReadFile(std::string(QUORL_TEST_DATA_DIR) + "/" + name);
}

// The last line gets its line feed too, so the golden files must end with one.
std::string JoinLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// Values picked so every format shows: a negative seed, Cyrillic paths, a modifier pair, an
// empty set, whole-kilobyte truncation before the megabyte rounding, two disks.
TReportInput SampleInput(bool withGame) {
    TReportInput in;
    in.dateText = "15.12.2026 10:30:05";
    in.versionText = "Version 9.8.7";
    in.releaseDateText = "June 1, 2026";
    in.exePath = "/opt/quorl/bin/quorl";
    if (withGame) in.exeDate = "14.12.2026 09:00:00";
    if (withGame) {
        TReportGame g;
        g.sJig = "/home/аня/Документы/Quorl/пазл.qrl";
        g.sSolve = "/home/аня/Документы/Quorl/Saved/пазл.sv1";
        g.sJigName = "пазл";
        // p refers into g, so the fields below fill the game that is copied into the report input
        // at the end of this block.
        JIG_P& p = g.Cur;
        p.GameSeed = -123456;
        p.ImageW = 1600, p.ImageH = 1067;
        p.JigsL = 20, p.JigsT = 30;
        p.MaskS = 64, p.TileS = 48;
        p.TilePX = 33, p.TilePY = 22;
        p.PicPX = 34, p.PicPY = 23;
        p.TileNum = 726, p.TotalTileNum = 727;
        p.Level = 7;
        p.Rotate = 1, p.BorderStyle = 1, p.ShapeStyle = 3, p.SpreadOut = 0, p.FitToScreen = 1;
        p.SideNum = 1;
        g.JigsIn = {500, 100, 1, 2, 3, 4};
        g.iUnsolvedNum = 609;
        g.iSolvedPercent = 16;
        // This copies g, so it has to come after the last change made through p or g.
        in.game = g;
    }
    TReportSettings& s = in.settings;
    s.CB_SoundPlay = false;
    // Bits 1 and 4 are Shift and Ctrl, the modifier pair.
    s.RotCW_Shift = 1 | 4;
    s.bClickToDrag = true;
    s.sCurLang = "russian";
    s.sDnSrc = "www.example.org";
    s.bUseSecure = true;
    TSystemValues& v = in.system;
    v.ScreenW = 1600, v.ScreenH = 900, v.BitsPerPixel = 24, v.Planes = 1;
    // The third text is left empty on purpose to show how a value that the system does not provide
    // is printed.
    v.osTexts = {"Debian GNU/Linux 12 (bookworm)",
                 "debian",
                 "",
                 "12 (bookworm)",
                 "Linux 6.1.0-18-amd64",
                 "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1"};
    v.osNumbers = {6, 1};
    v.CPU = 8664;
    v.Identifier = "x86_64 Family 6 Model 158 Stepping 10, GenuineIntel";
    v.ProcessorNameString = "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";
    v.MemoryLoad = 37;
    v.TotalPhys = 16000 * MiB;
    // Exactly half a megabyte over 10080, a tie that goes to the even number, 10080.
    v.AvailPhys = 10080 * MiB + MiB / 2;
    v.TotalVirtual = uint64_t{1} << 47;
    // This is 134217000 megabytes plus 1023 kilobytes and 1000 bytes. The odd bytes are dropped
    // first, and the remaining 1023/1024 of a megabyte then rounds up to 134217001.
    v.AvailVirtual = (uint64_t{134217000} * 1024 + 1023) * 1024 + 1000;
    v.TotalPageFile = 18048 * MiB;
    v.AvailPageFile = 12717768540;
    // The second disk is one byte short of 1.5 MB. Cut to 1535 whole kilobytes it stays below the
    // half and so rounds to 1.
    v.disks = {{"/", 20480 * MiB}, {"/home", 1536 * 1024 - 1}};
    return in;
}

TEST(Report, LinesMatchTheGoldenLayoutWithAndWithoutAGame) {
    EXPECT_EQ(JoinLf(BuildReportLines(SampleInput(true))), Golden("report_with_game.txt"));
    EXPECT_EQ(JoinLf(BuildReportLines(SampleInput(false))), Golden("report_without_game.txt"));
}

// Searches for runs of lines with their blank lines, which pins down position as well as content.
// The directory lines must directly follow the version number, and a single disk line must be
// followed by the closing block.
TEST(Report, DirectoryLinesOnlyWhenKnownAndOneDiskLinePerDrive) {
    TReportInput in = SampleInput(false);
    in.system.WinDir = "/usr";
    in.system.SysDir = "/usr/lib";
    in.system.disks.resize(1);
    const std::string text = JoinLf(BuildReportLines(in));
    EXPECT_NE(text.find("CurrentMinorVersionNumber = 1\nWinDir = /usr\nSysDir = /usr/lib\n\n"),
              std::string::npos);
    // 12717768540 bytes are about 12128.6 MB, hence 12129.
    EXPECT_NE(text.find("Avail PageFile = 12129 Mb\n\"/\" drive free space = 20480 Mb\n\n==="),
              std::string::npos);
}

TEST(Report, ValueFormats) {
    struct HexCase {
        uint32_t v;
        const char* text;
    };
    // Upper-case digits without a prefix or padding: 0x0A0B0C loses its leading zero, while zero
    // itself still prints one digit.
    for (const HexCase& c : {HexCase{0, "0"},
                             {0xFF, "FF"},
                             {0x49687A, "49687A"},
                             {0x0A0B0C, "A0B0C"},
                             {0xFFFFFFFF, "FFFFFFFF"}})
        EXPECT_EQ(ReportHex(c.v), c.text) << c.v;

    EXPECT_EQ(ReportMouseButton(0), "mbLeft");
    EXPECT_EQ(ReportMouseButton(1), "mbRight");
    EXPECT_EQ(ReportMouseButton(2), "mbMiddle");
    // A number outside 0 to 2 gives an empty string, not an error.
    EXPECT_EQ(ReportMouseButton(3), "");
    EXPECT_EQ(ReportMouseButton(-1), "");

    EXPECT_EQ(ReportModifierSet(0), "");
    // Names follow the order of the bits from the lowest up, each with a space before it.
    EXPECT_EQ(ReportModifierSet(4 | 1), " ssShift ssCtrl");
    EXPECT_EQ(ReportModifierSet(2), " ssAlt");
    EXPECT_EQ(ReportModifierSet(127), " ssShift ssAlt ssCtrl ssLeft ssRight ssMiddle ssDouble");
    EXPECT_EQ(ReportModifierSet(128), ""); // bits past the named ones print nothing

    struct MbCase {
        uint64_t bytes;
        int decimals;
        const char* text;
    };
    // Bytes are first cut to whole kilobytes, then divided by 1024 and rounded. MiB - 1 leaves
    // 1023 kilobytes, or 0.99902, printed as 0.999; without the cut it would round to 1.000. The
    // extra 1023 bytes in the next case disappear the same way.
    for (const MbCase& c : {MbCase{0, 0, "0"},
                            {0, 3, "0.000"},
                            {MiB - 1, 3, "0.999"}, // 1023 whole kilobytes
                            {MiB + 1023, 3, "1.000"},
                            {5 * MiB / 2, 0, "2"}, // halves to even
                            {7 * MiB / 2, 0, "4"},
                            {uint64_t{1} << 47, 0, "134217728"}})
        EXPECT_EQ(ReportMegabytes(c.bytes, c.decimals), c.text) << c.bytes;
}

TEST(Report, GameNumbersCountPocketsFromTheThirdWindow) {
    TGameState g;
    g.AllocJigs(4);
    g.params.Cur.TotalTileNum = 4;
    TAppFlags flags;
    flags.bGameLoaded = true;
    const uint8_t wins[4] = {0, 2, 2, 5};
    // Joined pieces count once within a window: pieces 1 and 2 both lie in window 2, yet its entry
    // in JigsIn is 1.
    const int32_t groups[4] = {0, 1, 1, 3}; // pieces 1 and 2 joined in the first pocket
    for (int i = 0; i < 4; ++i) {
        g.table.aJigs[static_cast<size_t>(i)].Win = wins[i];
        g.table.aJigs[static_cast<size_t>(i)].Group = groups[i];
    }
    g.draw.aOrder.resize(4);
    g.table.sJigName = "x";
    const TReportGame r = ReportGameOf(g, flags);
    EXPECT_EQ(r.JigsIn, (std::array<int32_t, 6>{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(r.sJigName, "x");
    int32_t unsolved = 0, percent = 0;
    // The expected values come from CountSolved itself, so this checks that the report agrees with
    // the game's own count, not what the numbers are.
    g.CountSolved(true, false, unsolved, percent);
    EXPECT_EQ(r.iUnsolvedNum, unsolved);
    EXPECT_EQ(r.iSolvedPercent, percent);
}

// Each test gets a new fixture, hence an empty folder, no messages and no opened files at the
// start.
struct CreateReportTest : ::testing::Test {
    TTempDir dir;
    quorl::test::RecordingUi ui;
    std::vector<std::string> opened;
    TReportJob Job(std::string path) {
        TReportJob job;
        job.path = std::move(path);
        job.gather = [] { return SampleInput(true); };
        // Stands in for the viewer: it records the path and reports success. It captures the
        // fixture, so a job must not be used after its test ends.
        job.open = [this](const std::string& p, std::string&) {
            opened.push_back(p);
            return true;
        };
        return job;
    }
};

TEST_F(CreateReportTest, WritesUtf8WithCrLfReplacingTheOldReportAndOpensIt) {
    const std::string path = dir / "quorl-report.txt";
    // Were the old file overwritten in place without being shortened, its tail of x characters
    // would remain and break the comparison.
    quorl::test::WriteText(path, std::string(100000, 'x')); // longer than the new report
    ASSERT_TRUE(CreateReport(Job(path), ui));
    const std::string bytes = ReadFile(path);
    std::string expected = Golden("report_with_game.txt");
    // Stepping by two skips the inserted pair. A step of one would land on the line feed just
    // moved along and replace it again without end.
    for (size_t i = 0; (i = expected.find('\n', i)) != std::string::npos; i += 2)
        expected.replace(i, 1, "\r\n");
    EXPECT_EQ(bytes, expected);
    // Spells out the UTF-8 bytes of the four-letter Cyrillic name, two per letter, so the encoding
    // is checked independently of the golden file.
    EXPECT_NE(bytes.find("sJigName: \xD0\xBF\xD0\xB0\xD0\xB7\xD0\xBB\r\n"), std::string::npos);
    EXPECT_EQ(opened, std::vector<std::string>{path});
    EXPECT_TRUE(ui.messages.empty());
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(CreateReportTest, AFailedSaveKeepsTheOldFileAndOpensNothing) {
    // The report's name is taken by a folder: nothing can be written there.
    const std::string blocked = dir / "blocked.txt";
    // The inner folder makes the blocking one non-empty, so a plain remove could not clear it out
    // of the way.
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(CreateReport(Job(blocked), ui));
    EXPECT_TRUE(opened.empty());
    // An assertion, because the lines below index into the list and would read past its end if no
    // message had arrived.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].key, "MS_CantSaveReport");
    ASSERT_EQ(ui.messages[0].args.size(), 2u);
    EXPECT_EQ(ui.messages[0].args[0], blocked);
    EXPECT_FALSE(ui.messages[0].args[1].empty()); // the system's reason reaches the player
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));

    // A folder that does not exist.
    EXPECT_FALSE(CreateReport(Job(dir / "missing/quorl-report.txt"), ui));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(CreateReportTest, FailuresWhileGatheringOrOpeningAreShown) {
    const std::string path = dir / "quorl-report.txt";
    TReportJob job = Job(path);
    // The exception must not escape CreateReport: its text becomes the message's argument, and as
    // gathering comes before writing, no file appears.
    job.gather = []() -> TReportInput { throw std::runtime_error("no screen"); };
    EXPECT_FALSE(CreateReport(job, ui));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].key, "MS_CantMakeReport");
    EXPECT_EQ(ui.messages[0].args, std::vector<std::string>{"no screen"});

    job = Job(path);
    job.open = [](const std::string&, std::string& error) {
        error = "no viewer";
        return false;
    };
    // A viewer that fails makes the whole call return false, although the report was already
    // written and stays on disk.
    EXPECT_FALSE(CreateReport(job, ui));
    EXPECT_TRUE(std::filesystem::exists(path));
    // The recorder still holds the message from the first failure, so the new one is at index 1.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].key, "MS_CantShowReport");
    EXPECT_EQ(ui.messages[1].args, (std::vector<std::string>{path, "no viewer"}));
}

} // namespace
