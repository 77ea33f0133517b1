// Feeds arbitrary bytes to the catalogue, error-page and jigsaw-list readers, and checks the
// promises the download relies on: an extension is a dot and a few lower-case letters or
// digits, every list name is a plain file name.
#include "download/catalogue.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto ext = quorl::ParseCatalogue(text)) {
        if (ext->size() < 2 || ext->size() > quorl::MAX_ARCHIVE_EXT_CHARS + 1 || (*ext)[0] != '.')
            std::abort();
        for (size_t i = 1; i < ext->size(); ++i) {
            const char c = (*ext)[i];
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) std::abort();
        }
    }
    quorl::IsErrorPage({text.data(), text.size()});
    if (const auto title = quorl::ErrorPageTitle(text)) quorl::IsNotFoundTitle(*title);
    const quorl::TJigList list = quorl::ParseJigList(text);
    for (const quorl::TJigListLine& line : list.entries)
        if (!quorl::IsPlainJigsawName(line.name) || line.name.find('/') != std::string::npos ||
            line.position < 1 || line.position > list.lines)
            std::abort();
    return 0;
}
