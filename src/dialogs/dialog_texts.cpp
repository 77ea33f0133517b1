#include "dialogs/dialog_texts.h"

namespace quorl {

std::string TDialogTexts::Text(std::string_view group, std::string_view key) const {
    return lookup ? lookup(group, key) : std::string(key);
}

std::string TDialogTexts::FormatInt(std::string_view group, std::string_view key,
                                    int32_t value) const {
    const std::string format = Text(group, key);
    return formatInt ? formatInt(format, value) : FormatOneInt(format, value);
}

std::string FormatOneInt(std::string_view format, int32_t value) {
    std::string out;
    bool used = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        const char next = format[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (!used && (next == 'd' || next == 'i' || next == 'u')) {
            out += std::to_string(value);
            used = true;
            ++i;
        } else {
            out += '%';
        }
    }
    return out;
}

} // namespace quorl
