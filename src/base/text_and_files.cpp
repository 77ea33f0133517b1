/*
 * Trims and compares text byte by byte, folding only the ASCII letters, and reads regular files
 * whole into memory. The comparing functions all rest on the one-character LowerAscii. Both file
 * readers share one template, which returns either the content or a readable reason.
 */
#include "base/text_and_files.h"

#include "base/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quorl {

// The result is a view into `s`, so it must not outlive that text. In " a b " the first kept index
// is 1 and the last 3, which gives 3 characters, "a b".
std::string_view Trim(std::string_view s, std::string_view chars) {
    const size_t first = s.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(chars) - first + 1);
}

std::string_view TrimControls(std::string_view s) {
    size_t b = 0, e = s.size();
    // Compared as unsigned: where char is signed, the bytes of UTF-8 letters would be negative and
    // be cut off too.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, since std::equal reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

bool EndsWithNoCase(std::string_view s, std::string_view end) {
    // The size test also keeps the subtraction from wrapping below zero.
    return s.size() >= end.size() && EqualsNoCase(s.substr(s.size() - end.size()), end);
}

size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
    if (needle.size() > hay.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (EqualsNoCase(hay.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

std::string LowerExtension(const std::string& path) {
    return LowerAscii(std::filesystem::path(path).extension().string());
}

namespace {

std::string SystemReason(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

template <typename Bytes>
TResultOf<Bytes> ReadWholeFile(const std::string& path) {
    // O_NONBLOCK: opening a pipe must not wait for a writer before it can be refused.
    TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return TResult::Failure(SystemReason("cannot open", path, errno));
    struct stat info {};
    // Asked of the open descriptor, not the path, so the check and the reading concern the same
    // file.
    if (::fstat(fd.get(), &info) != 0)
        return TResult::Failure(SystemReason("cannot read", path, errno));
    // Only regular files: a pipe or a device could block or never end.
    if (!S_ISREG(info.st_mode)) return TResult::Failure("not a regular file: " + path);
    Bytes bytes(static_cast<size_t>(info.st_size), 0);
    size_t done = 0;
    while (done < bytes.size()) {
        // One read may give fewer bytes than asked for, so the loop goes on at `done`; a read
        // interrupted by a signal is repeated.
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return TResult::Failure(SystemReason("cannot read", path, errno));
        }
        if (n == 0) break; // the file shrank meanwhile
        done += static_cast<size_t>(n);
    }
    // Drops the zero bytes left at the end when the file turned out shorter than its stated size.
    bytes.resize(done);
    return bytes;
}

} // namespace

TResultOf<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    return ReadWholeFile<std::vector<uint8_t>>(path);
}

TResultOf<std::string> ReadFileText(const std::string& path) {
    return ReadWholeFile<std::string>(path);
}

} // namespace quorl
