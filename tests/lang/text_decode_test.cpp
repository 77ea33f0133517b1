#include "lang/text_decode.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

// UTF-8 text → UTF-16 bytes with the given byte order (no mark).
std::string Utf16(std::u16string_view s, bool bigEndian) {
    std::string out;
    for (char16_t u : s) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

TEST(TextDecode, ByteOrderMarksAndFallback) {
    const std::string want = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC \xF0\x9F\x98\x80"; // Grüße € 😀
    const std::u16string wide = u"Gr\u00FC\u00DFe \u20AC \U0001F600";
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF" + want), want);
    EXPECT_EQ(DecodeText(want), want);
    EXPECT_EQ(DecodeText("\xFF\xFE" + Utf16(wide, false)), want);
    EXPECT_EQ(DecodeText("\xFE\xFF" + Utf16(wide, true)), want);
    // Windows-1252 bytes in a file without a mark: each invalid byte maps on its own, valid
    // UTF-8 around them stays.
    EXPECT_EQ(DecodeText("Gr\xFC\xDF"
                         "e \x80 \xC3\xA4"),
              want.substr(0, 8) + "\xE2\x82\xAC \xC3\xA4");
    // Overlong forms, surrogates and truncated sequences are not UTF-8.
    EXPECT_EQ(DecodeText("\xC0\xAF"), "\xC3\x80\xC2\xAF");
    EXPECT_EQ(DecodeText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
    EXPECT_EQ(DecodeText("a\xE2\x82"), "a\xC3\xA2\xE2\x80\x9A");
}

TEST(TextDecode, BrokenUtf16) {
    // A lone high surrogate, a lone low surrogate, an odd last byte.
    const std::string bytes = "\xFF\xFE" + Utf16(u"a", false) + std::string("\x00\xD8", 2) +
                              Utf16(u"b", false) + std::string("\x00\xDC", 2) + "x";
    EXPECT_EQ(DecodeText(bytes), "a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD");
    EXPECT_EQ(DecodeText("\xFF\xFE"), "");
}

TEST(TextDecode, LinesEndAtCrLfOrBoth) {
    const auto lines = SplitLines("a\r\nb\rc\nd\n\ne");
    const std::vector<std::string_view> want = {"a", "b", "c", "d", "", "e"};
    EXPECT_EQ(lines, want);
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(SplitLines("x\r\n").size(), 1u);
    EXPECT_EQ(SplitLines("\n\r").size(), 2u); // LF then a lone CR: two empty lines
}

} // namespace
} // namespace quorl
