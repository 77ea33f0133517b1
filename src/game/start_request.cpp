/*
 * Turns typed text into an optional seed, giving nothing unless all of the trimmed text parses.
 */
#include "game/start_request.h"

#include "base/text_and_files.h"

#include <charconv>

namespace quorl {

std::optional<int32_t> SeedFromText(std::string_view typed) {
    const std::string_view text = Trim(typed, " \t\n\v\f\r");
    if (text.empty()) return std::nullopt;
    int32_t v = 0;
    const char* first = text.data();
    // from_chars accepts a minus sign but no plus, so "+7" is parsed from the 7.
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

} // namespace quorl
