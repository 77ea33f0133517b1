/*
 * Fetches texts through the lookup; FormatInt takes its format string from Text, so it shares the
 * fallback to the key, and passes the number on as one decimal string.
 */
#include "dialogs/dialog_texts.h"

#include "lang/text_format.h"

#include <array>

namespace quorl {

std::string TDialogTexts::Text(std::string_view group, std::string_view key) const {
    return lookup ? lookup(group, key) : std::string(key);
}

std::string TDialogTexts::FormatInt(std::string_view group, std::string_view key,
                                    int32_t value) const {
    const std::string format = Text(group, key);
    const std::array<std::string, 1> args{std::to_string(value)};
    return FormatText(format, args);
}

} // namespace quorl
