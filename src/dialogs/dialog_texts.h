// How the small windows get their texts: a lookup by (group, key) and a formatter for texts
// that take a number. Without a language in force the key itself is the text, as with a key the
// language file lacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorl {

struct TDialogTexts {
    std::function<std::string(std::string_view group, std::string_view key)> lookup;
    // Formats a looked-up text with one integer; must never read more arguments than it got.
    std::function<std::string(std::string_view format, int32_t value)> formatInt;

    [[nodiscard]] std::string Text(std::string_view group, std::string_view key) const;
    [[nodiscard]] std::string FormatInt(std::string_view group, std::string_view key,
                                        int32_t value) const;
};

// Puts `value` in place of the first "%d" (also "%i", "%u"); "%%" gives "%". Any other
// placeholder stays as written, so a translated text with the wrong placeholder shows the
// mistake instead of reading memory that is not there.
std::string FormatOneInt(std::string_view format, int32_t value);

} // namespace quorl
