// The settings file's line engine: sections "[Name]", subsections "<Name>" (with a value on the
// same line when they have no keys) and keys "Key=value", three levels deep. Lines it does not
// know stay where they are through every rewrite.
#pragma once

#include "raster/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

class TIniLines {
public:
    // Line indices of a Find, -1 where absent.
    struct TFound {
        int32_t section = -1;
        int32_t subsection = -1;
        int32_t key = -1;
    };

    // Empties the list and fills it with the file's lines (CR, LF and CR LF end a line; a UTF-8
    // byte-order mark at the start is skipped). A missing file leaves the list empty and is no
    // error; a failure only when the file exists but cannot be read.
    TResult Load(const std::string& path);
    // Writes the lines, each ended by CR LF, so that the old file is replaced whole or not at
    // all (a temporary file in the same folder, flushed to disk, renamed over it). Empties the
    // list on success; a failure leaves the old file untouched.
    TResult Save(const std::string& path);

    void SetText(std::string_view text);
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // Names are trimmed and compared case-sensitively as prefixes of the trimmed lines: the
    // section is the first line beginning with "[S]"; the subsection the first line after it
    // beginning with "<U>", looked for up to the next "[" line; the key (only when K is not
    // empty) the first line after the subsection beginning with "K=", up to the next "[" or "<"
    // line.
    [[nodiscard]] TFound Find(std::string_view section, std::string_view subsection,
                              std::string_view key) const;

    // The trimmed text after the key mark (or, with an empty key, after the subsection mark);
    // `def` when the section, subsection or key is missing.
    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view subsection,
                                         std::string_view key, std::string_view def) const;
    // ParseIniInt of the text; `def` when it does not convert.
    [[nodiscard]] int32_t ReadInt(std::string_view section, std::string_view subsection,
                                  std::string_view key, int32_t def) const;
    // True for 1, false for 0 (in any form ReadInt accepts), `def` for anything else.
    [[nodiscard]] bool ReadBool(std::string_view section, std::string_view subsection,
                                std::string_view key, bool def) const;

    // Replaces the value, adding what is missing: a new section at the end after two empty
    // lines (none when the list is empty), a new subsection directly after its section line
    // (indented by three spaces), a new key directly after its subsection line (by six).
    void WriteString(std::string_view section, std::string_view subsection, std::string_view key,
                     std::string_view value);
    void WriteInt(std::string_view section, std::string_view subsection, std::string_view key,
                  int32_t value);
    void WriteBool(std::string_view section, std::string_view subsection, std::string_view key,
                   bool value);

private:
    std::vector<std::string> lines_;
};

// An integer as the settings file writes it or a person may: blanks, an optional sign, then
// decimal digits or hexadecimal digits after "$", "x" or "0x" (up to 32 bits, read as two's
// complement). Nothing else may follow; empty when the text is no such number.
std::optional<int32_t> ParseIniInt(std::string_view text);

} // namespace quorl
