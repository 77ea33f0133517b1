/*
 * Holds a settings text as a list of lines and edits it in place, so lines it does not understand
 * survive a load and save. The layout has three levels: a [section] line, <subsection> lines that
 * may carry a value of their own, and key=value lines below them. Reads and writes go through
 * Find, which returns line indices, and the int and bool forms are thin layers over the string
 * ones. A successful Save empties the list, so Load or SetText must come before the next use.
 */
#include "settings/ini_lines.h"

#include "base/text_and_files.h"
#include "settings/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorl {

namespace {

// The name is trimmed here, as keys are in Find, so blanks around a caller's name do not matter.
std::string Mark(char open, std::string_view name, char close) {
    std::string m(1, open);
    m += TrimControls(name);
    m += close;
    return m;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Takes an optional sign, then decimal digits or hex after $, x or 0x. The text must end with the
// last digit: "12 " is refused, while "012" is decimal 12 and "-$10" is -16.
std::optional<int32_t> ParseIniInt(std::string_view text) {
    size_t i = 0;
    // The cast keeps bytes from 0x80 up, negative where char is signed, from passing as blanks.
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);
    size_t digits = 0;
    bool hex = false;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        hex = true;
        digits = 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        digits = 2;
    }
    const std::string_view body = rest.substr(digits);
    if (body.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : body) {
        const int d = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Checking after each digit keeps the 64-bit value from wrapping, however long the text
        // is.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (hex) {
        // Eight hex digits cover the whole 32 bits: $FFFFFFFF is -1.
        const auto bits = static_cast<int32_t>(static_cast<uint32_t>(value));
        // Negating as unsigned avoids signed overflow for $80000000, which has no positive
        // counterpart in 32 bits.
        return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(bits)) : bits;
    }
    // The negative range reaches one further: -2147483648 is accepted and 2147483648 is not. The
    // negation below is done in 64 bits for that same value.
    if (value > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(value))
                    : static_cast<int32_t>(value);
}

TResult TIniLines::Load(const std::string& path) {
    lines_.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // A file that does not exist yet is an empty settings text, not an error; other reasons
        // for a failed open are reported.
        if (errno == ENOENT) return TResult::Success();
        return TResult::Failure(path + ": " + std::strerror(errno));
    }
    std::string bytes;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    // The error flag must be read before fclose, after which the stream can no longer be used.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return TResult::Failure(path + ": read error");
    SetText(bytes);
    return TResult::Success();
}

TResult TIniLines::Save(const std::string& path) {
    TResult written = WriteFileAtomically(path, Text());
    // The lines are kept when writing fails, so the caller can try again without losing its
    // changes.
    if (written) lines_.clear();
    return written;
}

void TIniLines::SetText(std::string_view text) {
    lines_.clear();
    // A UTF-8 byte order mark would otherwise stick to the first line and hide a section mark
    // there. Text() does not write it back.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines_.emplace_back(text.substr(start, end - start));
        // CR, LF and the pair CR LF each end one line, so the pair must be skipped together or it
        // would add an empty line. A line end at the very end of the text adds no further line.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

std::string TIniLines::Text() const {
    std::string out;
    size_t size = 0;
    for (const std::string& l : lines_)
        size += l.size() + 2;
    out.reserve(size);
    for (const std::string& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Looks for the first line that starts with each mark, case included, and leaves the index of a
// level it does not reach negative. Later sections of the same name are not searched.
TIniLines::TFound TIniLines::Find(std::string_view section, std::string_view subsection,
                                  std::string_view key) const {
    TFound found;
    const std::string sectionMark = Mark('[', section, ']');
    const std::string subMark = Mark('<', subsection, '>');
    const std::string_view k = TrimControls(key);
    // The equals sign is part of the mark, so looking for "Width" does not stop at "WidthMax=5". A
    // line with a blank before the equals sign is not found.
    const std::string keyMark = std::string(k) + "=";
    const auto count = static_cast<int32_t>(lines_.size());
    for (int32_t i = 0; i < count; ++i)
        if (TrimControls(lines_[i]).starts_with(sectionMark)) {
            found.section = i;
            break;
        }
    if (found.section < 0) return found;
    for (int32_t i = found.section + 1; i < count; ++i) {
        const std::string_view t = TrimControls(lines_[i]);
        if (t.starts_with(subMark)) {
            found.subsection = i;
            break;
        }
        // The next section ends the search, so a subsection of the same name further down is not
        // taken for this one.
        if (t.starts_with('[')) break;
    }
    if (found.subsection < 0 || k.empty()) return found;
    for (int32_t i = found.subsection + 1; i < count; ++i) {
        const std::string_view t = TrimControls(lines_[i]);
        if (t.starts_with(keyMark)) {
            found.key = i;
            break;
        }
        if (t.starts_with('[') || t.starts_with('<')) break;
    }
    return found;
}

// An empty key asks for the subsection's own value: "   <Size> 12" gives "12". A key that is
// present with nothing after the equals sign gives an empty string, not the default.
std::string TIniLines::ReadString(std::string_view section, std::string_view subsection,
                                  std::string_view key, std::string_view def) const {
    const TFound f = Find(section, subsection, key);
    const bool hasKey = !TrimControls(key).empty();
    if (f.section < 0 || f.subsection < 0 || (hasKey && f.key < 0)) return std::string(def);
    // The line begins with its mark once trimmed, so the value is what follows the mark.
    const std::string_view line = TrimControls(lines_[hasKey ? f.key : f.subsection]);
    // The extra characters are the equals sign after a key, or the two brackets around a
    // subsection.
    const size_t markSize =
        hasKey ? TrimControls(key).size() + 1 : TrimControls(subsection).size() + 2;
    return std::string(TrimControls(line.substr(markSize)));
}

int32_t TIniLines::ReadInt(std::string_view section, std::string_view subsection,
                           std::string_view key, int32_t def) const {
    // The default takes the same path as text and parses back to itself; value_or catches values
    // that are present but not a number.
    return ParseIniInt(ReadString(section, subsection, key, std::to_string(def))).value_or(def);
}

bool TIniLines::ReadBool(std::string_view section, std::string_view subsection,
                         std::string_view key, bool def) const {
    const int32_t v = ReadInt(section, subsection, key, def ? 1 : 0);
    // Numbers other than 0 and 1 fall back to the default instead of counting as true.
    return v == 1 ? true : (v == 0 ? false : def);
}

// Creates whichever levels are missing, or replaces the one line that holds the value. The value
// goes in unchanged, so it must not contain line breaks: the next load would split it into several
// lines.
void TIniLines::WriteString(std::string_view section, std::string_view subsection,
                            std::string_view key, std::string_view value) {
    TFound f = Find(section, subsection, key);
    const std::string_view k = TrimControls(key);
    const std::string subMark = Mark('<', subsection, '>');
    // The indentation is for human readers; Find trims each line before comparing.
    const std::string keyLine = "      " + std::string(k) + "=" + std::string(value);
    const std::string subValueLine = "   " + subMark + " " + std::string(value);
    if (f.section < 0) {
        // Two empty lines set a new section off from what precedes it; the first section of an
        // empty text gets none.
        if (!lines_.empty()) lines_.insert(lines_.end(), 2, std::string());
        lines_.push_back(Mark('[', section, ']'));
        f.section = static_cast<int32_t>(lines_.size()) - 1;
    }
    // Builds the iterator at the moment of use, since adding the section line above may have
    // invalidated earlier ones.
    const auto at = [&](int32_t i) { return lines_.begin() + i; };
    if (f.subsection < 0) {
        // New entries go directly under their parent line, so the latest comes first and cannot
        // land in a neighbouring section or subsection.
        if (!k.empty())
            lines_.insert(at(f.section + 1), {"   " + subMark, keyLine});
        else
            lines_.insert(at(f.section + 1), subValueLine);
    } else if (!k.empty()) {
        if (f.key >= 0)
            lines_[f.key] = keyLine;
        else
            lines_.insert(at(f.subsection + 1), keyLine);
    } else {
        // Just the subsection's own line is replaced; the keys below it stay.
        lines_[f.subsection] = subValueLine;
    }
}

void TIniLines::WriteInt(std::string_view section, std::string_view subsection,
                         std::string_view key, int32_t value) {
    WriteString(section, subsection, key, std::to_string(value));
}

void TIniLines::WriteBool(std::string_view section, std::string_view subsection,
                          std::string_view key, bool value) {
    WriteString(section, subsection, key, value ? "1" : "0");
}

} // namespace quorl
