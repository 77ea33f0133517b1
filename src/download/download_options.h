// The player's download options and the server addresses they give. The settings fill this
// record; until then the defaults below apply (HTTPS, the second source, TLS 1.2 or later).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorl {

// Neutral placeholders: the player (or a club hosting its own catalogue) sets the real hosts in
// the options. No public server is assumed to exist under these names.
inline constexpr std::array<std::string_view, 2> DOWNLOAD_SOURCES = {"downloads-a.invalid",
                                                                     "downloads-b.invalid"};
inline constexpr std::string_view DEFAULT_SITE_DIR = "quorl/jigsaws_zub/";

// The method list of the options dialog. Every entry below the last means TLS 1.2 or later,
// the last one TLS 1.3 or later: older protocols are never offered to a server.
inline constexpr std::array<std::string_view, 7> SECURE_METHOD_NAMES = {
    "SSL v2", "SSL v23", "SSL v3", "TLS v1", "TLS v1_1", "TLS v1_2", "TLS v1_3"};
inline constexpr int DEFAULT_SECURE_METHOD = 5;

// Size limits for what comes from a server.
inline constexpr int64_t MAX_CATALOGUE_BYTES = int64_t{64} * 1024;
inline constexpr int64_t MAX_ARCHIVE_BYTES = int64_t{64} * 1024 * 1024;
inline constexpr int64_t MAX_UNPACKED_BYTES = int64_t{256} * 1024 * 1024;

struct TDownloadOptions {
    std::string source = std::string(DOWNLOAD_SOURCES[1]); // host[:port] in use
    bool secure = true;                                    // HTTPS
    int secureMethod = DEFAULT_SECURE_METHOD;              // index into SECURE_METHOD_NAMES
    std::string siteDir = std::string(DEFAULT_SITE_DIR);   // folder on the server, ends in "/"
};

// A method index outside the list gives the default.
inline int ValidSecureMethod(int index) {
    return index >= 0 && index < int(SECURE_METHOD_NAMES.size()) ? index : DEFAULT_SECURE_METHOD;
}
inline bool NeedsTls13(int index) {
    return ValidSecureMethod(index) == int(SECURE_METHOD_NAMES.size()) - 1;
}

// scheme + source + "/" + siteDir + file.
std::string ServerAddress(const TDownloadOptions& options, std::string_view file);

// The source to offer when the one in use failed: source 1 for source 0, source 0 for source 1
// (compared without regard to case), source 1 for any other host.
std::string OtherSource(std::string_view current);

// Splits a catalogue address "http[s]://host[:port]/folder/" into the options it stands for.
// False when the address is not http or https or has no host.
bool OptionsFromAddress(std::string_view address, TDownloadOptions& options);

} // namespace quorl
