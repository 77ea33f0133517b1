/*
 * Turns a book into tab-separated lines and back, and merges changes into a file that several
 * instances share. MergeIntoStatsFile takes the lock, reads and parses the file, applies the
 * changes and replaces the file in one step. A damaged file is first renamed, and if that fails
 * nothing is written to its path. Parsing steps over a bad line, so the records around it survive.
 */
#include "stats/stats_file.h"

#include "base/file_descriptor.h"
#include "raster/image_io.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace quorl {

namespace {

constexpr std::string_view HEADER = "QuorlStats 1";
// A name of MAX_NAME bytes with all of them escaped takes 3072 bytes, which leaves about a
// thousand for the numbers and tabs.
constexpr size_t MAX_LINE = 4096;
constexpr size_t MAX_NAME = 1024;

// Length of the valid UTF-8 sequence at `s[i]` (0: none). Overlong forms, surrogates and code
// points past U+10FFFF are refused.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    uint32_t cp = 0;
    // The lead byte gives the length and the top bits, and the following bytes add six bits
    // apiece. C3 A9 starts with 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are touched.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, so it is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Names keep their UTF-8 letters; control bytes, '%' and bytes that are not UTF-8 (a file name
// may hold any) become %XX, so a record stays one line of valid text.
std::string EscapeName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const size_t n = Utf8Length(name, i);
        if (n > 1) {
            out.append(name.substr(i, n));
            i += n;
            continue;
        }
        // A tab becomes %09 and a stray FF byte %FF. '%' itself becomes %25, because UnescapeName
        // takes any '%' as the start of an escape. After a bad byte the scan moves on by one, so a
        // valid letter right behind it is kept.
        if (c < 0x20 || c == 0x7F || c == '%' || n == 0) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool UnescapeName(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The writer escapes every control character.
        if (c < 0x20 || c == 0x7F) return false;
        if (c != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: a text ending in "%4" is refused, not taken literally.
        if (i + 2 >= text.size()) return false;
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // The limit applies to the decoded name, not to the longer escaped text.
    return !out.empty() && out.size() <= MAX_NAME;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> f;
    size_t pos = 0;
    while (true) {
        const size_t tab = line.find('\t', pos);
        // At the last field the length is npos, which takes the rest of the line. A line without
        // tabs still gives one field, so f[0] exists.
        f.push_back(line.substr(pos, tab == std::string_view::npos ? tab : tab - pos));
        if (tab == std::string_view::npos) return f;
        pos = tab + 1;
    }
}

// Accepts only a whole field within lo..hi: from_chars skips no blanks, and `end` must reach the
// end of the text, so "12x" fails. `out` is not touched on failure.
template <typename T>
bool Number(std::string_view text, T lo, T hi, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

constexpr int64_t MAX_COUNT = 1'000'000'000'000LL;
constexpr int64_t MAX_MS = 100LL * 365 * 24 * 3600 * 1000; // a century of play

bool ParseBest(const std::vector<std::string_view>& f, TStatsBook& book) {
    // The kind, six numbers and the name. All fields are checked before the book is touched, so a
    // bad line leaves no half-filled record.
    if (f.size() != 8) return false;
    TBestKey key;
    TBestRecord r;
    int32_t rotation = 0;
    if (!Number(f[1], int64_t{0}, MAX_COUNT, r.started) ||
        !Number(f[2], int64_t{0}, MAX_COUNT, r.solved) ||
        !Number(f[3], int64_t{-1}, MAX_MS, r.bestMs) || !Number(f[4], 1, 1'000'000, key.pieces) ||
        !Number(f[5], 0, 255, key.shape) || !Number(f[6], 0, 1, rotation) ||
        !UnescapeName(f[7], key.jigsaw))
        return false;
    key.rotation = rotation != 0;
    // The same key twice (never written so): both are kept as one.
    TBestRecord& have = book.best[key];
    have.started = std::max(have.started, r.started);
    have.solved = std::max(have.solved, r.solved);
    if (r.bestMs >= 0 && (have.bestMs < 0 || r.bestMs < have.bestMs)) have.bestMs = r.bestMs;
    return true;
}

bool ParseGame(const std::vector<std::string_view>& f, TStatsBook& book) {
    // The kind, eleven numbers and the name.
    if (f.size() != 13) return false;
    TGameIdentity key;
    TGameTime t;
    int32_t solved = 0;
    if (!Number(f[1], int64_t{0}, MAX_MS, t.ms) || !Number(f[2], 0, 1, solved) ||
        !Number(f[3], int64_t{0}, MAX_MS, t.lastPlayed) ||
        !Number(f[4], INT32_MIN, INT32_MAX, key.seed) || !Number(f[5], 0, 255, key.level) ||
        !Number(f[6], 1, 1'000'000, key.pieces) || !Number(f[7], 0, 255, key.shape) ||
        !Number(f[8], 0, 255, key.border) || !Number(f[9], 0, 1, key.rotate) ||
        !Number(f[10], 0, 255, key.spread) || !Number(f[11], 0, 255, key.fit) ||
        !UnescapeName(f[12], key.jigsaw))
        return false;
    t.solved = solved != 0;
    auto [it, added] = book.games.try_emplace(key, t);
    // Of two lines for one game the later played wins; on a tie the first stays.
    if (!added && t.lastPlayed > it->second.lastPlayed) it->second = t;
    return true;
}

} // namespace

std::string FormatStats(const TStatsBook& book) {
    std::string out(HEADER);
    out += '\n';
    // The order of the numbers passed in is the file format: ParseBest and ParseGame read them
    // back by position, with the name last.
    auto line = [&out](std::initializer_list<int64_t> numbers, const std::string& name,
                       std::string_view kind) {
        out += kind;
        for (int64_t n : numbers)
            out += '\t' + std::to_string(n);
        out += '\t' + EscapeName(name) + '\n';
    };
    for (const auto& [k, r] : book.best)
        line({r.started, r.solved, r.bestMs, k.pieces, k.shape, k.rotation ? 1 : 0}, k.jigsaw,
             "best");
    for (const auto& [k, t] : book.games)
        line({t.ms, t.solved ? 1 : 0, t.lastPlayed, k.seed, k.level, k.pieces, k.shape, k.border,
              k.rotate, k.spread, k.fit},
             k.jigsaw, "game");
    return out;
}

TParsedStats ParseStats(std::string_view text) {
    TParsedStats p;
    auto fault = [&p](std::string reason) {
        // Later faults do not replace the first reason.
        if (!p.damaged) p.reason = std::move(reason);
        p.damaged = true;
    };
    if (text.size() > MAX_STATS_FILE_BYTES) {
        fault("too large");
        return p;
    }
    // A byte order mark, which some editors add, would make the header comparison fail.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t pos = 0;
    bool first = true;
    int32_t lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // On a last line without a break this goes one past the size, which ends the loop.
        pos = end + 1;
        ++lineNo;
        // Removed before the header is compared, so a file saved with CRLF line ends still reads.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (first) {
            first = false;
            if (line != HEADER) {
                fault("not a statistics file");
                return p;
            }
            continue;
        }
        if (line.empty()) continue;
        const std::string at = "line " + std::to_string(lineNo);
        // Such a line may still look complete: the name is its last field, so a cut name would
        // parse and be filed under another jigsaw.
        if (lastLine) {
            // Our writer ends every record with a line break: a record without one was cut.
            fault(at + " is cut short");
            continue;
        }
        if (line.size() > MAX_LINE) {
            fault(at + " is too long");
            continue;
        }
        if (!ValidUtf8(line)) {
            fault(at + " is not UTF-8 text");
            continue;
        }
        const auto f = Fields(line);
        const bool ok = f[0] == "best"   ? ParseBest(f, p.book)
                        : f[0] == "game" ? ParseGame(f, p.book)
                                         : false;
        if (!ok) fault(at + " is not a record");
        // Checked after each record, so the book passes a cap by at most one entry, however many
        // lines follow.
        if (p.book.best.size() > MAX_BEST_RECORDS || p.book.games.size() > MAX_GAME_RECORDS) {
            fault("too many records");
            p.book.Prune();
            return p;
        }
    }
    // No line was seen at all. A file of zero bytes therefore counts as damaged, while a missing
    // one does not.
    if (first) fault("empty");
    return p;
}

namespace {

enum class TUnread {
    Missing,    // no file there: nothing recorded yet
    Unreadable, // there, but not a regular file or not readable
};

// Up to `limit` + 1 bytes of a regular file.
TResultOf<std::string, TUnread> ReadBounded(const std::string& path, size_t limit) {
    // O_NONBLOCK: a fifo put in the file's place must not hang the game.
    const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (raw < 0)
        return TFailure<TUnread>{errno == ENOENT ? TUnread::Missing : TUnread::Unreadable,
                                 std::strerror(errno)};
    TFileDescriptor fd(raw);
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one that is read even if
    // the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return TFailure<TUnread>{TUnread::Unreadable, "not a regular file"};
    std::string out;
    char buf[65536];
    // Reads on until the text is longer than the limit, by up to one buffer. That excess is how
    // ParseStats recognises a file that is too large.
    while (out.size() <= limit) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any data came, so it is simply repeated.
            if (errno == EINTR) continue;
            return TFailure<TUnread>{TUnread::Unreadable, std::strerror(errno)};
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link also counts as a taken name and is not
    // replaced by the rename.
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves a damaged file to the first free name beside it; empty when there is none or the
// move failed.
std::string SetAside(const std::string& path) {
    for (int k = 1; k <= 9; ++k) {
        const std::string aside = path + ".damaged" + (k == 1 ? "" : "-" + std::to_string(k));
        if (Exists(aside)) continue;
        // Only the first free name is tried; if the rename fails, the higher numbers are not.
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

// Held while the file is re-read, merged and replaced; a lock another instance does not give
// up within two seconds is not waited for (its write is whole either way).
class TStatsLock {
public:
    // The lock has a file of its own because the statistics file is renamed and replaced, and
    // flock belongs to the opened file, not to its name.
    explicit TStatsLock(const std::string& path)
        : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        // Without a lock file the merge goes ahead unlocked, as it does when the tries run out.
        if (fd_.get() < 0) return;
        // 100 tries 20 ms apart make the two seconds.
        for (int k = 0; k < 100; ++k) {
            if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    TFileDescriptor fd_; // closing it releases the lock
};

} // namespace

TStatsRead ReadStatsFile(const std::string& path, bool setAside) {
    TStatsRead r;
    if (const TResultOf<std::string, TUnread> text = ReadBounded(path, MAX_STATS_FILE_BYTES);
        !text) {
        // Nothing recorded yet: an empty book, not damaged and still writable.
        if (text.kind == TUnread::Missing) return r;
        r.damaged = true;
        r.reason = text.message;
    } else {
        TParsedStats parsed = ParseStats(*text);
        r.book = std::move(parsed.book);
        r.damaged = parsed.damaged;
        r.reason = std::move(parsed.reason);
    }
    if (r.damaged && setAside) {
        r.keptAs = SetAside(path);
        // Without a new name the damaged file still sits at `path`, and MergeIntoStatsFile then
        // refuses to write there.
        r.writable = !r.keptAs.empty();
        // What could be read goes on in the new file at once: a write that re-reads the file
        // must not start from nothing.
        if (r.writable && !(r.book.best.empty() && r.book.games.empty())) {
            // If this write fails, the message is only added to the reason; the records are still
            // returned in r.book.
            const std::string text = FormatStats(r.book);
            if (const TResult w = WriteFileAtomic(
                    path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
                !w)
                r.reason += "; " + w.message;
        }
    }
    return r;
}

TStatsWrite MergeIntoStatsFile(const std::string& path, const TStatsChanges& changes) {
    TStatsWrite w;
    // Taken before the read and held until the function returns. If it came after the read,
    // another instance could write in between and its records would be lost.
    TStatsLock lock(path);
    TStatsRead read = ReadStatsFile(path, true);
    w.book = std::move(read.book);
    if (read.damaged) {
        w.damagedReason = read.reason;
        w.keptAs = read.keptAs;
    }
    ApplyChanges(w.book, changes);
    // The changes are already in w.book, but the file stays untouched and the caller gets a
    // failure.
    if (!read.writable) {
        w.result = TResult::Failure(path + ": damaged (" + read.reason +
                                    ") and it could not be moved aside");
        return w;
    }
    const std::string text = FormatStats(w.book);
    w.result = WriteFileAtomic(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return w;
}

} // namespace quorl
