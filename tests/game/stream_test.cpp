#include "file_test_support.h"
#include "game/stream.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace quorl;
using quorl::test::ReadText;
using quorl::test::TTempDir;
using quorl::test::WriteBytes;

namespace {

// Since i * 7 alone repeats every 256 bytes, i / 256 is added to make neighbouring blocks differ:
// index 0 gives 0 and index 256 gives 1. Swapped or repeated blocks therefore show up.
std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return v;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    const std::string s = ReadText(path);
    return {s.begin(), s.end()};
}

} // namespace

TEST(Stream, RotatingKeyTurnsRightAfterEveryByte) {
    // Scrambling zeros exposes the key sequence itself, because 0 xor key is the key.
    std::vector<uint8_t> zeros(9, 0);
    uint8_t key = 0x81;
    Scramble(zeros, key, true);
    // 0x81 -> 0xC0 -> 0x60 -> 0x30 -> 0x18 -> 0x0C -> 0x06 -> 0x03 -> 0x81 (eight turns: back)
    EXPECT_EQ(zeros, (std::vector<uint8_t>{0x81, 0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81}));
    // The key is left turned once more, ready for a tenth byte.
    EXPECT_EQ(key, 0xC0);

    std::vector<uint8_t> plain(3, 0x0F);
    uint8_t fixed = 0xF0;
    Scramble(plain, fixed, false);
    EXPECT_EQ(plain, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(fixed, 0xF0);
}

TEST(Stream, ChunkedRotatingKeyEqualsOnePass) {
    const std::vector<uint8_t> data = Counting(123457);
    std::vector<uint8_t> whole = data, chunked = data;
    uint8_t k1 = 0x93, k2 = 0x93;
    Scramble(whole, k1, true);
    // The last piece is shorter than a chunk. k2 is carried from call to call; starting each chunk
    // with the original key would break the sequence.
    for (size_t at = 0; at < chunked.size(); at += STREAM_CHUNK)
        Scramble(
            std::span(chunked).subspan(at, std::min<size_t>(STREAM_CHUNK, chunked.size() - at)), k2,
            true);
    EXPECT_EQ(whole, chunked);
    EXPECT_EQ(k1, k2);
    // The key must be set back first: 123457 bytes leave it one turn past a multiple of eight.
    Scramble(whole, k1 = 0x93, true); // unscrambling is the same operation
    EXPECT_EQ(whole, data);
}

TEST(Stream, ExtractStreamsOfSeveralChunksAndOfNothing) {
    TTempDir dir;
    const std::vector<uint8_t> big = Counting(2 * STREAM_CHUNK + 17);
    std::vector<uint8_t> file{'x', 'y'};
    AppendStream(file, big, 0xC5, true);
    AppendStream(file, {}, 0x6B, false);
    AppendStream(file, std::vector<uint8_t>{1, 2, 3}, 0x6B, false);
    WriteBytes(dir / "f", file);

    TByteFile f;
    ASSERT_TRUE(f.Open(dir / "f"));
    ASSERT_TRUE(f.Seek(2));
    TResultOf<TStreamExtent> s = ExtractStream(f, 0xC5, true, dir / "t");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->length, big.size());
    EXPECT_EQ(s->endPos, int64_t(2 + 4 + big.size()));
    EXPECT_EQ(FileBytes(dir / "t"), big);

    s = ExtractStream(f, 0x6B, false, dir / "t");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->length, 0u);
    EXPECT_EQ(s->endPos, int64_t(2 + 4 + big.size() + 4));
    EXPECT_TRUE(FileBytes(dir / "t").empty());

    ASSERT_TRUE(ExtractStream(f, 0x6B, false, dir / "t"));
    EXPECT_EQ(FileBytes(dir / "t"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(f.Pos(), f.Size());
}

TEST(Stream, CountsPastTheEndAreRefusedBeforeWriting) {
    TTempDir dir;
    // A count of 4 GiB - 1 in a 10-byte file, a count one byte short, and a cut-off count.
    const std::vector<std::vector<uint8_t>> files{
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6},
        {0x07, 0, 0, 0, 1, 2, 3, 4, 5, 6},
        {0x07, 0},
    };
    for (const auto& bytes : files) {
        WriteBytes(dir / "f", bytes);
        WriteBytes(dir / "t", {9, 9});
        TByteFile f;
        ASSERT_TRUE(f.Open(dir / "f"));
        const TResultOf<TStreamExtent> s = ExtractStream(f, 1, true, dir / "t");
        EXPECT_FALSE(s);
        EXPECT_FALSE(s.message.empty());
        EXPECT_EQ(FileBytes(dir / "t"), (std::vector<uint8_t>{9, 9}));
    }
}
