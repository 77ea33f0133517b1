/*
 * Reads text from a download server or a jigsaw list and reduces it to checked values: an archive
 * extension, an error page's title, a list of names. ParseCatalogue and ParseJigList both walk
 * their text with ForEachLine; the second sorts lines with IsPlainJigsawName and passes refused
 * ones through ShownListName. ServerAddress builds an address from download options, and
 * OptionsFromAddress splits one back into them. No state is kept between calls.
 */
#include "download/catalogue.h"

#include "base/text_and_files.h"
#include "download/download_options.h"

#include <algorithm>

namespace quorl {

namespace {

// A final newline does not start another line: "a\nb\n" gives "a" and "b". Empty lines in between
// are passed on.
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        fn(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Capitals fail, so a caller that wants to accept them must lower the text first, as both parsers
// do.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::optional<std::string> ParseCatalogue(std::string_view text) {
    std::optional<std::string> ext;
    ForEachLine(text, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        if (LowerAscii(Trim(line.substr(0, colon))) != "ext") return;
        ext = LowerAscii(Trim(line.substr(colon + 1))); // the last "ext" line counts
    });
    // A last "ext" line without a value gives nothing, even when an earlier line named an
    // extension.
    if (!ext || ext->empty()) return std::nullopt;
    std::string_view bare = *ext;
    // "Ext: .RAR" and "ext: rar" both end as ".rar"; "tar.gz" is refused for its inner dot.
    if (bare.front() == '.') bare.remove_prefix(1);
    if (bare.empty() || bare.size() > MAX_ARCHIVE_EXT_CHARS ||
        !std::all_of(bare.begin(), bare.end(), IsAlnum))
        return std::nullopt;
    return "." + std::string(bare);
}

bool IsErrorPage(std::span<const char> head) {
    const std::string_view s(head.data(), std::min<size_t>(head.size(), 255));
    return FindNoCase(s, "<html>") != std::string_view::npos;
}

std::optional<std::string> ErrorPageTitle(std::string_view page) {
    if (FindNoCase(page, "<html>") == std::string_view::npos) return std::nullopt;
    const size_t open = FindNoCase(page, "<title>");
    if (open == std::string_view::npos) return std::nullopt;
    // 7 is the length of "<title>". The closing tag is searched from here on, so the length taken
    // below cannot be negative.
    const size_t start = open + 7;
    const size_t close = FindNoCase(page, "</title>", start);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(Trim(page.substr(start, close - start)));
}

bool IsNotFoundTitle(std::string_view title) {
    // Without a space the whole title is compared, so "404" and "404 Not Found" match and "4040"
    // does not.
    return title.substr(0, title.find(' ')) == "404";
}

bool IsPlainJigsawName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsAlnum(c) || c == '-' || c == '_' || c == '.'; });
}

TJigList ParseJigList(std::string_view text) {
    TJigList list;
    // A byte order mark left in place would become part of the first name and get it refused.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.empty()) return list;
    ForEachLine(text, [&](std::string_view line) {
        // Counted before empty lines are dropped: "a\n\nb" puts b at position 3.
        const int position = ++list.lines;
        const std::string_view written = Trim(line);
        const std::string name = LowerAscii(written);
        if (name.empty()) return;
        if (IsPlainJigsawName(name))
            list.entries.push_back({name, position});
        else
            list.refused.push_back({ShownListName(written), position});
    });
    return list;
}

std::string ShownListName(std::string_view line) {
    constexpr size_t kMaxBytes = 64;
    const bool cut = line.size() > kMaxBytes;
    if (cut) {
        line = line.substr(0, kMaxBytes);
        // A character the cut fell into goes whole.
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(line[i]); };
        // Steps back over continuation bytes to the last character's first byte, then keeps that
        // character only if it fits whole. With 63 plain bytes and a two-byte character, the cut
        // at 64 splits it: lead ends at 63, 63 + 2 exceeds 64, and the half is dropped.
        size_t lead = line.size();
        while (lead > 0 && (byte(lead - 1) & 0xC0) == 0x80)
            --lead;
        if (lead > 0 && byte(lead - 1) >= 0xC0) {
            const unsigned char b = byte(--lead);
            const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            if (lead + length <= line.size()) lead += length;
        }
        line = line.substr(0, lead);
    }
    std::string shown;
    for (const char c : line)
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (cut) shown += "...";
    return shown;
}

std::string ServerAddress(const TDownloadOptions& options, std::string_view file) {
    std::string address = options.secure ? "https://" : "http://";
    address += options.source;
    address += '/';
    // The file name follows directly, so siteDir must be empty or end in '/', as
    // OptionsFromAddress leaves it.
    address += options.siteDir;
    address += file;
    return address;
}

// Anything but the second source, an unknown one included, leads to the second.
std::string OtherSource(std::string_view current) {
    const std::string lower = LowerAscii(current);
    if (lower == DOWNLOAD_SOURCES[1]) return std::string(DOWNLOAD_SOURCES[0]);
    return std::string(DOWNLOAD_SOURCES[1]);
}

bool OptionsFromAddress(std::string_view address, TDownloadOptions& options) {
    bool secure;
    if (FindNoCase(address, "https://") == 0) {
        secure = true;
        address.remove_prefix(8);
    } else if (FindNoCase(address, "http://") == 0) {
        secure = false;
        address.remove_prefix(7);
    } else {
        return false;
    }
    const size_t slash = address.find('/');
    const std::string_view host = address.substr(0, slash);
    if (host.empty()) return false;
    std::string dir = slash == std::string_view::npos ? "" : std::string(address.substr(slash + 1));
    if (!dir.empty() && dir.back() != '/') dir += '/';
    options.secure = secure;
    options.source = std::string(host);
    options.siteDir = dir;
    return true;
}

} // namespace quorl
