#include "file_test_support.h"
#include "stats/stats_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quorl::test {
namespace {

// Names a file system may hand over: letters of other scripts, tabs, line breaks, '%', bytes
// that are not UTF-8.
TStatsBook SampleBook() {
    TStatsBook b;
    b.best[{"Lighthouse", 300, 0, false}] = {3, 1, 754'000};
    b.best[{"Lighthouse", 300, 0, true}] = {1, 0, -1};
    b.best[{"Маяк\tat night\n100%", 48, 6, true}] = {2, 2, 61'500};
    b.best[{std::string("caf\xE9\x01", 5), 12, 3, false}] = {1, 1, 1};
    b.games[{"Lighthouse", -7, 4, 300, 0, 0, 0, 1, 1}] = {754'000, true, 1'767'000'000};
    b.games[{"Маяк\tat night\n100%", 123456, 12, 48, 6, 1, 1, 0, 0}] = {5, false, 17};
    return b;
}

TEST(StatsFile, RoundTripsEveryRecord) {
    const TStatsBook book = SampleBook();
    const std::string text = FormatStats(book);
    const TParsedStats back = ParseStats(text);
    EXPECT_FALSE(back.damaged) << back.reason;
    EXPECT_EQ(back.book, book);
    // One record a line, all of it valid UTF-8 text.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    EXPECT_EQ(ParseStats(text).book, book);
    // CR LF line ends and a byte-order mark (an editor's doing) read the same.
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ParseStats(crlf).book, book);
    EXPECT_FALSE(ParseStats(crlf).damaged);
}

TEST(StatsFile, HostileTextIsDamagedAndKeepsWhatIsGood) {
    const std::string good = FormatStats(SampleBook());
    const std::string header = "QuorlStats 1\n";
    const std::string bestLine = "best\t1\t1\t5000\t20\t4\t0\tGood\n";
    struct TCase {
        std::string name, text;
        size_t bestKept; // records still read
    };
    const std::vector<TCase> cases{
        {"empty", "", 0},
        {"another file", "[Settings]\nx=1\n", 0},
        {"UTF-16", std::string("\xFF\xFEQ\0u\0", 6), 0},
        {"Latin-1 name", header + "best\t1\t1\t5\t20\t4\t0\tcaf\xE9\n" + bestLine, 1},
        {"cut short", good.substr(0, good.size() - 3), 4},
        {"cut in the header", header.substr(0, 5), 0},
        {"unknown kind", header + bestLine + "worst\t1\n", 1},
        {"too few fields", header + "best\t1\t1\t5\t20\t4\tGood\n" + bestLine, 1},
        {"a number with junk", header + "best\t1x\t1\t5\t20\t4\t0\tA\n" + bestLine, 1},
        {"a negative count", header + "best\t-1\t1\t5\t20\t4\t0\tA\n" + bestLine, 1},
        {"a number past its range",
         header + "best\t1\t1\t5\t20\t4\t0\tA\n" +
             "game\t99999999999999999999\t0\t0\t1\t1\t1\t1\t1\t1\t1\t1\tA\n",
         1},
        {"an unknown shape in a best time", header + "best\t1\t1\t5\t20\t7\t0\tA\n" + bestLine, 1},
        {"an unknown shape in a game",
         header + bestLine + "game\t5\t0\t0\t1\t1\t1\t255\t1\t1\t1\t1\tA\n", 1},
        {"a bad escape", header + "best\t1\t1\t5\t20\t4\t0\tA%4\n" + bestLine, 1},
        {"an empty name", header + "best\t1\t1\t5\t20\t4\t0\t\n" + bestLine, 1},
        {"a huge line",
         header + "best\t1\t1\t5\t20\t4\t0\t" + std::string(100'000, 'x') + "\n" + bestLine, 1},
        {"a NUL byte", header + std::string("best\t1\t1\t5\t20\t4\t0\tA\0B\n", 22) + bestLine, 1},
    };
    for (const TCase& k : cases) {
        const TParsedStats p = ParseStats(k.text);
        EXPECT_TRUE(p.damaged) << k.name;
        EXPECT_FALSE(p.reason.empty()) << k.name;
        EXPECT_EQ(p.book.best.size(), k.bestKept) << k.name;
    }
    // Too many records: the book stays within its caps.
    std::string many = header;
    for (size_t i = 0; i < MAX_BEST_RECORDS + 10; ++i)
        many += "best\t1\t0\t-1\t20\t4\t0\tJ" + std::to_string(i) + "\n";
    const TParsedStats p = ParseStats(many);
    EXPECT_TRUE(p.damaged);
    EXPECT_LE(p.book.best.size(), MAX_BEST_RECORDS);
    // Bigger than any file of ours: not even looked at.
    EXPECT_TRUE(ParseStats(header + std::string(MAX_STATS_FILE_BYTES, '\n')).damaged);
}

TEST(StatsFile, DamagedFileIsKeptAsideNeverOverwritten) {
    TTempDir dir;
    const std::string path = dir / "quorl-stats.txt";
    const std::string junk = "QuorlStats 1\nbest\t1\t1\t5000\t20\t4\t0\tGood\nrubbish\n";
    WriteText(path, junk);
    TStatsChanges c;
    c.best[{"New", 10, 0, false}].started = 1;
    const TStatsWrite w = MergeIntoStatsFile(path, c);
    ASSERT_TRUE(w.result.ok) << w.result.message;
    EXPECT_EQ(w.keptAs, path + ".damaged");
    EXPECT_EQ(ReadText(path + ".damaged"), junk);
    // The good record of the damaged file lives on beside the new one.
    const TStatsRead r = ReadStatsFile(path, false);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(r.book.best.size(), 2u);
    EXPECT_EQ(r.book.best.at({"Good", 20, 4, false}).bestMs, 5000);

    // A second damaged file takes the next free name; with every name taken the file stays as
    // it is and nothing is written over it.
    WriteText(path, "garbage");
    EXPECT_EQ(ReadStatsFile(path, true).keptAs, path + ".damaged-2");
    for (int k = 3; k <= 9; ++k)
        WriteText(path + ".damaged-" + std::to_string(k), "x");
    WriteText(path, "garbage again");
    const TStatsWrite refused = MergeIntoStatsFile(path, c);
    EXPECT_FALSE(refused.result.ok);
    EXPECT_EQ(ReadText(path), "garbage again");
    EXPECT_EQ(refused.book.best.at({"New", 10, 0, false}).started, 1);
}

TEST(StatsFile, ReadsOnlyRegularFilesOfBoundedSize) {
    TTempDir dir;
    const std::string path = dir / "quorl-stats.txt";
    // Missing: an empty book, nothing damaged.
    TStatsRead r = ReadStatsFile(path, true);
    EXPECT_FALSE(r.damaged);
    EXPECT_TRUE(r.book.best.empty());
    // A fifo in its place must not hang the game; a folder is no file either.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    r = ReadStatsFile(path, false);
    EXPECT_TRUE(r.damaged);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_TRUE(ReadStatsFile(path, false).damaged);
    std::filesystem::remove(path);
    // Huge: read no further than the cap, then set aside.
    {
        std::ofstream out(path, std::ios::binary);
        out << "QuorlStats 1\n";
        out.seekp(static_cast<std::streamoff>(64u << 20));
        out << "x";
    }
    r = ReadStatsFile(path, true);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.keptAs, path + ".damaged");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(StatsFile, TwoWritersKeepEachOthersRecords) {
    TTempDir dir;
    const std::string path = dir / "quorl-stats.txt";
    const TBestKey key{"Lighthouse", 300, 0, false};
    // Both instances read the same file, then each writes its own changes in turn.
    TStatsChanges a, b;
    a.best[key] = {1, 1, 90'000};
    a.games[{"Lighthouse", 1, 4, 300, 0, 0, 0, 1, 1}] = {{90'000, true, 100}, true};
    b.best[key] = {2, 0, -1};
    b.best[{"Other", 20, 4, true}] = {1, 1, 30'000};
    b.games[{"Lighthouse", 2, 4, 300, 0, 0, 0, 1, 1}] = {{5'000, false, 200}, true};
    ASSERT_TRUE(MergeIntoStatsFile(path, a).result.ok);
    ASSERT_TRUE(MergeIntoStatsFile(path, b).result.ok);
    const TStatsBook book = ReadStatsFile(path, false).book;
    EXPECT_EQ(book.best.at(key), (TBestRecord{3, 1, 90'000}));
    EXPECT_EQ(book.best.at({"Other", 20, 4, true}).bestMs, 30'000);
    EXPECT_EQ(book.games.size(), 2u);
    EXPECT_EQ(book.Started(), 4);
    EXPECT_EQ(book.Solved(), 2);
    // A better time wins, a worse one does not.
    TStatsChanges c;
    c.best[key] = {0, 1, 95'000};
    ASSERT_TRUE(MergeIntoStatsFile(path, c).result.ok);
    c.best[key] = {0, 1, 80'000};
    const TStatsWrite w = MergeIntoStatsFile(path, c);
    EXPECT_EQ(w.book.best.at(key), (TBestRecord{3, 3, 80'000}));
    // No temporary or damaged file is left behind.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"quorl-stats.txt", "quorl-stats.txt.lock"}));
}

TEST(StatsFile, OldGamesGoFirstBeyondTheCap) {
    TStatsBook book;
    for (int32_t i = 0; i < static_cast<int32_t>(MAX_GAME_RECORDS) + 20; ++i)
        book.games[{"J", i, 0, 20, 0, 0, 0, 0, 0}] = {1, false, 1000 + i};
    book.Prune();
    ASSERT_EQ(book.games.size(), MAX_GAME_RECORDS);
    EXPECT_FALSE(book.games.contains({"J", 19, 0, 20, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(book.games.contains({"J", 20, 0, 20, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace quorl::test
