/*
 * Fills arguments into translated texts and lists the placeholders such texts ask for. Both
 * functions step over "%%" as a pair, so "%%s" shows as "%s" and asks for no argument.
 */
#include "lang/text_format.h"

namespace quorl {

std::string FormatText(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Handling a final "%" here lets the code below read the next character without a further
        // check.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char k = format[i + 1];
        if (k == '%') {
            out += '%';
            ++i;
        } else if ((k == 's' || k == 'd') && next < args.size()) {
            out += args[next++];
            ++i;
        } else {
            out += c; // shown literally, the next character follows as plain text
        }
    }
    return out;
}

std::string PlaceholdersOf(std::string_view format) {
    std::string kinds;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        const char k = format[i + 1];
        if (k == 's' || k == 'd') kinds += k;
        // Skipping the second character keeps the second "%" of "%%" from starting a placeholder.
        if (k == 's' || k == 'd' || k == '%') ++i;
    }
    return kinds;
}

} // namespace quorl
