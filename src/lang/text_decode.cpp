/*
 * Turns the raw bytes of a text file into UTF-8 and cuts text into lines. DecodeText looks at the
 * byte-order mark, strips it and hands the rest to the UTF-16 decoder or to the one that mixes
 * UTF-8 with Windows-1252. Both build their output through AppendUtf8 where a character has to be
 * re-encoded. No input is rejected: bytes that do not fit are replaced or reinterpreted.
 */
#include "lang/text_decode.h"

#include <array>

namespace quorl {

namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their C1 control code points.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F the code point equals the byte: 0xE9 is U+00E9, while 0x80 goes through the
// table and gives U+20AC.
char32_t Cp1252(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
}

// Length of the valid UTF-8 sequence at `p` (1..4), or 0 when the bytes there are not one.
size_t Utf8SequenceAt(const unsigned char* p, size_t left) {
    const unsigned char b = p[0];
    if (b < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0; // no overlong forms
        if (b == 0xED) hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its second byte is read.
    if (left < n || p[1] < lo || p[1] > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return n;
}

// Works byte by byte where needed: in "E9 20" the E9 announces three bytes but no continuation
// follows, so it alone becomes U+00E9 (C3 A9) and decoding resumes at the space. Valid sequences
// are copied unchanged.
std::string DecodeUtf8OrCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        // Plain ASCII runs are the common case: copy them in one go.
        size_t run = i;
        while (run < size && p[run] < 0x80)
            ++run;
        if (run > i) {
            out.append(bytes.data() + i, run - i);
            i = run;
            continue;
        }
        const size_t n = Utf8SequenceAt(p + i, size - i);
        if (n == 0) {
            AppendUtf8(out, Cp1252(p[i]));
            ++i;
        } else {
            out.append(bytes.data() + i, n);
            i += n;
        }
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2;
    auto unit = [&](size_t i) -> char16_t {
        const unsigned a = p[2 * i], b = p[2 * i + 1];
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char16_t v = unit(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200
                // = U+1F600.
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(v) - 0xDC00));
                ++i;
                continue;
            }
        }
        // Only the lone surrogate is used up; the unit after it is decoded on its own in the next
        // round.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t(0xFFFD) : char32_t(u));
    }
    return out;
}

} // namespace

// Six bits go into each continuation byte, the rest into the lead byte: U+20AC becomes E2 82 AC.
// The value is not checked, so callers pass valid code points.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    // Text with this mark takes the same path as unmarked text, so stray bytes in it are read as
    // Windows-1252 too.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return DecodeUtf8OrCp1252(bytes);
}

// The lines are views into `text`, which must stay alive and unchanged while they are used.
// "a\n\nb\n" gives "a", an empty line and "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    const size_t size = text.size();
    while (start < size) {
        size_t end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(start, end - start));
        // Steps onto the LF of a CR LF pair, so that the pair ends one line instead of adding an
        // empty one.
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace quorl
