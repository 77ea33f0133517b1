// Small text and file helpers shared by every layer: trimming, ASCII case folding, file name
// extensions and reading a whole file.
#pragma once

#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// What typed names, list files and system files are padded with.
inline constexpr std::string_view BLANKS = " \t\r\n";

// `s` without any of `chars` at either end.
std::string_view Trim(std::string_view s, std::string_view chars = BLANKS);

// `s` without spaces and control characters (every byte up to and including the space) at
// either end, as the settings and language files are read.
std::string_view TrimControls(std::string_view s);

// Case folding of ASCII letters only, so names compare the same under every locale.
char LowerAscii(char c);
std::string LowerAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view s, std::string_view end);
// Where `needle` first occurs in `hay` at or after `from`, ignoring ASCII case; npos if nowhere.
size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from = 0);

// The extension of the path's file name, dot included, in lower case: "" when the name has none
// (a name whose only dot leads it, like ".sv1", has none).
std::string LowerExtension(const std::string& path);

// The whole of a regular file, as bytes or as text, or the reason it cannot be read
// ("cannot open PATH: ...").
TResultOf<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
TResultOf<std::string> ReadFileText(const std::string& path);

} // namespace quorl
