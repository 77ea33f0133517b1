// Small argument helpers shared by the subcommands.
#pragma once

#include "base/result.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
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

// `text` as a whole number lo..hi; otherwise the reason says that argument `name` was wrong and
// what it was given.
inline TResultOf<int32_t> ParseIntArg(std::string_view name, std::string_view text, int32_t lo,
                                      int32_t hi) {
    const std::optional<int32_t> value = ParseInt<int32_t>(text);
    if (value && *value >= lo && *value <= hi) return *value;
    return TResult::Failure(std::string(name) + " must be a whole number " + std::to_string(lo) +
                            ".." + std::to_string(hi) + ", not '" + std::string(text) + "'");
}

// Bad arguments of `command`: what was wrong, then the usage. Returns the exit code 2.
inline int UsageError(std::string_view command, std::string_view why, std::string_view usage) {
    std::cerr << "quorl-tool " << command << ": " << why << '\n' << usage;
    return 2;
}

} // namespace quorl::tool
