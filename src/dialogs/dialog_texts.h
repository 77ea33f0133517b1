// How the small windows get their texts: a lookup by (group, key); texts that take a number are
// formatted by the language engine's safe formatter. Without a language in force the key itself
// is the text, as with a key the language file lacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorl {

struct TDialogTexts {
    std::function<std::string(std::string_view group, std::string_view key)> lookup;

    [[nodiscard]] std::string Text(std::string_view group, std::string_view key) const;
    [[nodiscard]] std::string FormatInt(std::string_view group, std::string_view key,
                                        int32_t value) const;
};

} // namespace quorl
