/*
 * Tables and single checks pin down the edges of the text helpers: which characters are trimmed,
 * where case is ignored and what counts as an extension. The file readers are then run against
 * real files in a folder that the fixture creates before each test and removes after it. Text and
 * byte reading must agree, both in what they return and in the reason they give for a refusal.
 */
#include "base/text_and_files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quorl {
namespace {

TEST(Text, TrimTakesOnlyTheGivenCharactersOffBothEnds) {
    struct Case {
        std::string_view in, chars, want;
    };
    const Case cases[] = {
        {"\t  a b \r\n", BLANKS, "a b"},
        {" \t\r\n", BLANKS, ""},
        {"", BLANKS, ""},
        {"\va\f", BLANKS, "\va\f"},      // only spaces, tabs and line ends by default
        {"\n a \n", " \t\r", "\n a \n"}, // a narrower set leaves the rest
        {" \v7\f ", " \t\n\v\f\r", "7"}, // every C space
        {"a", BLANKS, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trim(c.in, c.chars), c.want) << '"' << c.in << '"';
    EXPECT_EQ(TrimControls("\x01\t  a b \r\x1f "), "a b");
    // The literal is split because a hex escape takes in all hex digits that follow, so the letter
    // a would otherwise become part of the number.
    EXPECT_EQ(TrimControls("\x7f"
                           "a"),
              "\x7f"
              "a"); // DEL is not below the space
    EXPECT_EQ(TrimControls(" \x02 "), "");
}

TEST(Text, CaseFoldingIsAsciiOnly) {
    EXPECT_TRUE(EqualsNoCase("English.LNG", "english.lng"));
    EXPECT_FALSE(EqualsNoCase("english", "englis"));
    EXPECT_FALSE(EqualsNoCase("\xC3\x84", "\xC3\xA4")); // Ä and ä stay apart
    EXPECT_EQ(LowerAscii("A-Z\xC3\x84"), "a-z\xC3\x84");
    EXPECT_TRUE(EndsWithNoCase("Sea.PNG", ".png"));
    EXPECT_TRUE(EndsWithNoCase(".png", ".png"));
    EXPECT_FALSE(EndsWithNoCase("png", ".png"));
    EXPECT_EQ(FindNoCase("x<HTML><Title>", "<title>"), 7u);
    // The search starts at 1 and so misses the match at 0, but the result still counts from the
    // start of the text: 7.
    EXPECT_EQ(FindNoCase("<title><title>", "<TITLE>", 1), 7u);
    EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos);
    EXPECT_EQ(FindNoCase("", ""), 0u);
}

TEST(Text, LowerExtensionIsTheFileNamesOwn) {
    EXPECT_EQ(LowerExtension("/home/p/Jigsaws/Sea.QRL"), ".qrl");
    EXPECT_EQ(LowerExtension("a.b.Sv1"), ".sv1");
    EXPECT_EQ(LowerExtension("folder.qrl/name"), "");
    EXPECT_EQ(LowerExtension("/p/.sv1"), ""); // a hidden name, not an extension
    EXPECT_EQ(LowerExtension("name."), ".");
    EXPECT_EQ(LowerExtension(""), "");
}

class ReadFileBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep the folders apart when tests run side by side.
        dir_ = fs::temp_directory_path() /
               ("quorl_base_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left its folder behind, so the test starts
        // by clearing it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(ReadFileBytesTest, ReadsTheWholeFileAsBytesOrText) {
    // The explicit length of 6 keeps the zero byte and what follows it; without it the string
    // would end after the a. The line end and the byte FF show that nothing is translated or
    // decoded.
    const std::string bytes("a\0b\r\n\xFF", 6);
    std::ofstream(File("f"), std::ios::binary) << bytes;
    const TResultOf<std::string> text = ReadFileText(File("f"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, bytes);
    const TResultOf<std::vector<uint8_t>> raw = ReadFileBytes(File("f"));
    ASSERT_TRUE(raw);
    EXPECT_EQ(*raw, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // Opening the stream and dropping it at once is enough to create an empty file, which must
    // read as a success with no content, not as a failure.
    std::ofstream(File("empty"), std::ios::binary);
    const TResultOf<std::string> empty = ReadFileText(File("empty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// Only regular files: a folder, a device or a pipe without a writer would fail late, never end
// or block.
TEST_F(ReadFileBytesTest, RefusesWhatIsNotARegularFile) {
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
    fs::create_directory(File("sub"));
    struct Case {
        std::string path, reason;
    };
    // A missing path gives the system's own error text, while a path that exists but is of the
    // wrong type gets the reader's reason. /dev/zero would deliver bytes without end.
    const Case cases[] = {
        {File("missing"), "cannot open " + File("missing") + ": No such file or directory"},
        {File("sub"), "not a regular file: " + File("sub")},
        {File("pipe"), "not a regular file: " + File("pipe")},
        {"/dev/zero", "not a regular file: /dev/zero"},
    };
    for (const Case& c : cases) {
        const TResultOf<std::string> text = ReadFileText(c.path);
        EXPECT_FALSE(text) << c.path;
        EXPECT_EQ(text.message, c.reason);
        const TResultOf<std::vector<uint8_t>> bytes = ReadFileBytes(c.path);
        EXPECT_FALSE(bytes) << c.path;
        EXPECT_EQ(bytes.message, c.reason);
    }
}

} // namespace
} // namespace quorl
