// Feeds arbitrary bytes to the language file reader: the items, a lookup of every key read, the
// language info and the formatter with each value as a hostile format.
#include "game/player_ui.h"
#include "lang/lang.h"
#include "lang/text_format.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80         ? 1
                         : (b >> 5) == 6  ? 2
                         : (b >> 4) == 14 ? 3
                         : (b >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quorl::TLangTexts texts;
    texts.Parse(bytes);
    const std::vector<std::string> args = {"A", "%s%n"};
    for (const quorl::LANG_ITEM& item : texts.Items()) {
        Check(item.group >= 0 && item.group < quorl::LG_COUNT);
        Check(ValidUtf8(item.key) && ValidUtf8(item.value));
        // The first item of a key wins, whatever the letter case.
        Check(texts.Has(item.group, item.key));
        const std::string formatted = quorl::FormatText(item.value, args);
        Check(formatted.size() <= item.value.size() + 6);
        (void)texts.TextOf({std::string(quorl::LANG_GROUP_NAMES[item.group]), item.key, args},
                           true);
    }
    quorl::LANG_INFO info;
    (void)quorl::ReadLanguageInfo(bytes, "fuzz", info);
    Check(!info.engname.empty());
    return 0;
}
