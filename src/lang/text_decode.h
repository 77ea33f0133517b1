// Decoding of text files whose encoding is told by a byte-order mark, and splitting into lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// The bytes of a text file as UTF-8. A byte-order mark decides the encoding: FF FE UTF-16
// little-endian, FE FF UTF-16 big-endian, EF BB BF UTF-8. Without a mark the text is UTF-8, and
// every byte that is not part of a valid UTF-8 sequence is read as Windows-1252 (the code page
// older files were written in). Broken UTF-16 (a lone surrogate) becomes U+FFFD; an odd last
// byte is dropped.
std::string DecodeText(std::string_view bytes);

// The lines of a text; CR, LF and CR LF each end a line. A last line without an end counts, an
// empty text has no lines.
std::vector<std::string_view> SplitLines(std::string_view text);

// Appends code point `cp` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace quorl
