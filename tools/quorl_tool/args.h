// Small argument helpers shared by the subcommands.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace quorl::tool {

// The whole text as a decimal integer, or nothing.
template <class Int = int>
std::optional<Int> ParseInt(std::string_view text) {
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace quorl::tool
