// quorl-tool on outside input that once went wrong: streams claiming hundreds of megabytes,
// non-ASCII info text, bad arguments and unreadable pictures. Each case runs the real program.
#include "file_test_support.h"
#include "game/jigsaw_file.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"
#include "run_tool.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quorl;
using quorl::test::TTempDir;
using quorl::test::WriteBytes;

namespace {

// The result of one run; code stays -1 until RunTool has a status to put there.
struct TRun {
    int code = -1; // the exit code, or 128 + signal
    std::string err;
};

// Runs quorl-tool with `args` (each quoted for the shell), its standard error captured.
TRun RunTool(const TTempDir& dir, const std::vector<std::string>& args) {
    const std::string errPath = dir / "stderr.txt";
    TRun run;
    run.code = test::RunToolWith(args, " >/dev/null 2>'" + errPath + "'");
    run.err = test::ReadText(errPath);
    return run;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::vector<uint8_t> SmallJpeg() {
    TMyBitmap pic;
    test::MakeGradient(pic, 64, 48);
    return EncodeJpeg(pic, 90);
}

} // namespace

// A picture stream claiming 600 MB in a file that is that long (sparse): refused with a
// message, never an abort for want of memory.
TEST(ToolInput, InfoRefusesStreamsLongerThanAnyPicture) {
    TTempDir dir;
    const TResultOf<TJigsawParts> parts = MakeJigsawParts(SmallJpeg(), "Info", "q");
    ASSERT_TRUE(parts);
    std::vector<uint8_t> bytes = EncodeJigsaw(*parts);
    const size_t countAt = JIGSAW_HEADER_BYTES + 4 + parts->preview.size() + 4 + parts->info.size();
    const uint32_t count = 600'000'000;
    for (size_t i = 0; i < 4; ++i)
        bytes[countAt + i] = static_cast<uint8_t>(count >> (8 * i));
    const std::string path = dir / "big.qrl";
    WriteBytes(path, bytes);
    std::filesystem::resize_file(path, countAt + 4 + uint64_t{count});
    const TRun run = RunTool(dir, {"info", path});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("longer than"), std::string::npos) << run.err;
    EXPECT_EQ(CountOf(run.err, path), 1u) << run.err;
}

// make-jigsaw stores non-ASCII info text with a byte-order mark, from --info as from an info
// file in Windows-1252.
TEST(ToolInput, MakeJigsawMarksNonAsciiInfoText) {
    TTempDir dir;
    WriteBytes(dir / "p.jpg", SmallJpeg());
    test::WriteText(dir / "info.txt", "Marienk\xE4"
                                      "fer"); // Windows-1252
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile);
        const std::string out = dir / "m.qrl";
        const TRun run =
            fromFile
                ? RunTool(dir, {"make-jigsaw", dir / "p.jpg", out, "--info-file", dir / "info.txt"})
                : RunTool(dir, {"make-jigsaw", dir / "p.jpg", out, "--info",
                                "Marienk\xC3\xA4"
                                "fer"});
        ASSERT_EQ(run.code, 0) << run.err;
        const auto header = ReadJigsawHeader(dir / "t", out);
        ASSERT_TRUE(header) << header.message;
        JIG_P record;
        SetJigsawHeader(record, *header);
        const auto content = ReadJigsawPicture(record, dir / "t", out);
        ASSERT_TRUE(content) << content.message;
        EXPECT_EQ(content->infoBytes, 3u + 12u);
        EXPECT_EQ(content->info, "Marienk\xC3\xA4"
                                 "fer");
    }
}

// Usage errors say which argument was wrong; picture errors name the file once.
TEST(ToolInput, ErrorsNameTheArgumentOrTheFileOnce) {
    TTempDir dir;
    WriteBytes(dir / "p.jpg", SmallJpeg());
    test::WriteText(dir / "text.png", "not a picture");
    const std::string picture = dir / "p.jpg";
    const struct {
        std::vector<std::string> args;
        int code;
        std::string says;
    } cases[] = {
        {{"levels", "800", "x", "0", "0"}, 2, "H must be a whole number 4..32767, not 'x'"},
        {{"levels", "800", "600", "0"}, 2, "expected 4 arguments, got 3"},
        {{"cut", picture, "--shape", "2", "--level", "14"}, 2, "--level must be a whole number"},
        {{"cut", picture, "--shape", "9", "--level", "1"}, 2, "--shape must be"},
        {{"cut", picture, "--level", "1"}, 2, "--shape is missing"},
        {{"cut", picture, "--shape", "2", "--level", "1", "--wood-color", "red"},
         2,
         "--wood-color must be six hex digits"},
        {{"cut", picture, "--shape", "2", "--level", "1", "--zoom", "2"},
         2,
         "unknown option '--zoom'"},
        {{"cut", picture, "--shape", "2", "--level"}, 2, "--level needs a value"},
        {{"make-jigsaw", picture, dir / "o.qrl", "--short", "0123456789"},
         2,
         "--short must be at most 9 bytes"},
        {{"make-jigsaw", picture}, 2, "expected PICTURE and OUT.qrl"},
        {{"info"}, 2, "expected one FILE"},
        {{"cut", dir / "missing.jpg", "--shape", "2", "--level", "1"}, 1, dir / "missing.jpg"},
        {{"cut", dir / "text.png", "--shape", "2", "--level", "1"}, 1, dir / "text.png"},
        {{"make-jigsaw", dir / "text.png", dir / "o.qrl"}, 1, dir / "text.png"},
        {{"info", dir / "missing.qrl"}, 1, dir / "missing.qrl"},
    };
    // Exit code 2 stands for a wrong command line and 1 for a file that could not be used; the
    // usage text is required for the first kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.says);
        const TRun run = RunTool(dir, c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(CountOf(run.err, c.says), 1u) << run.err;
        if (c.code == 2) {
            EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
        }
    }
}
