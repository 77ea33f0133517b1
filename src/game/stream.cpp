/*
 * Writes and reads length-prefixed streams whose bytes are XORed with a key. AppendStream builds
 * one in memory; extraction runs the other way, from an open TByteFile through a chunk buffer into
 * a temporary file. TByteFile keeps the size and position beside the C handle, and Seek and Read
 * check requests against them before touching the file.
 */
#include "game/stream.h"

#include "raster/little_endian.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace quorl {
namespace {

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

} // namespace

void Scramble(std::span<uint8_t> bytes, uint8_t& key, bool rotating) {
    if (!rotating) {
        for (uint8_t& b : bytes)
            b ^= key;
        return;
    }
    uint8_t k = key;
    for (uint8_t& b : bytes) {
        b ^= k;
        // The lowest bit wraps round to the top: 0x03 becomes 0x81. After eight bytes the key is
        // back at its first value.
        k = static_cast<uint8_t>((k >> 1) | ((k & 1) << 7));
    }
    key = k;
}

void AppendStream(std::vector<uint8_t>& out, std::span<const uint8_t> data, uint8_t key,
                  bool rotating) {
    AppendU32(out, static_cast<uint32_t>(data.size()));
    // `out` may already hold other data, so only the bytes from here on are scrambled; the count
    // before them stays readable.
    const size_t start = out.size();
    out.insert(out.end(), data.begin(), data.end());
    Scramble(std::span(out).subspan(start), key, rotating);
}

TResult TByteFile::Open(const std::string& path) {
    Close();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return TResult::Failure(SystemError("cannot open", path));
    file_.reset(f);
    if (std::fseek(f, 0, SEEK_END) != 0) return TResult::Failure(SystemError("cannot read", path));
    const long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        Close();
        return TResult::Failure(SystemError("cannot read", path));
    }
    size_ = size;
    pos_ = 0;
    return TResult::Success();
}

TResult TByteFile::Seek(int64_t pos) {
    if (!file_) return TResult::Failure("file not open");
    // Seeking to exactly size_ is allowed and leaves nothing remaining.
    if (pos < 0 || pos > size_) return TResult::Failure("seek beyond end of file");
    if (std::fseek(file_.get(), static_cast<long>(pos), SEEK_SET) != 0)
        return TResult::Failure(std::string("seek failed: ") + std::strerror(errno));
    pos_ = pos;
    return TResult::Success();
}

TResult TByteFile::Read(std::span<uint8_t> bytes) {
    if (!file_) return TResult::Failure("file not open");
    // Checked before fread, so a request that is too long fails without moving the file or pos_.
    if (static_cast<int64_t>(bytes.size()) > Remaining())
        return TResult::Failure("read beyond end of file");
    if (std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        return TResult::Failure("read error");
    pos_ += static_cast<int64_t>(bytes.size());
    return TResult::Success();
}

TResultOf<uint32_t> TByteFile::ReadU32() {
    uint8_t b[4];
    QUORL_TRY(Read(b));
    return quorl::ReadU32(b, 0);
}

TResultOf<TStreamExtent> ExtractStream(TByteFile& file, uint8_t key, bool rotating,
                                       const std::string& tempPath) {
    // No 32-bit count exceeds this limit, so only the check against the file's end can refuse one.
    return ExtractStreamUpTo(file, key, rotating, std::numeric_limits<uint32_t>::max(), tempPath);
}

TResultOf<TStreamExtent> ExtractStreamUpTo(TByteFile& file, uint8_t key, bool rotating,
                                           uint32_t maxLength, const std::string& tempPath) {
    const uint32_t n = QUORL_TRY(file.ReadU32());
    if (n > maxLength)
        return TResult::Failure("stream of " + std::to_string(n) + " bytes is longer than the " +
                                std::to_string(maxLength) + " bytes it can need");
    if (n > file.Remaining())
        return TResult::Failure("stream of " + std::to_string(n) +
                                " bytes runs past the end of the file");

    std::FILE* out = std::fopen(tempPath.c_str(), "wb");
    if (!out) return TResult::Failure(SystemError("cannot create", tempPath));
    // Closes the output on the early returns below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(out, std::fclose);

    // For n = 120000 the buffer holds 50000 bytes and the loop takes 50000, 50000 and 20000. For n
    // = 0 the loop is skipped and an empty file results.
    std::vector<uint8_t> buffer(std::min(n, STREAM_CHUNK));
    uint32_t left = n;
    while (left > 0) {
        const std::span chunk = std::span(buffer).first(std::min(left, STREAM_CHUNK));
        QUORL_TRY(file.Read(chunk));
        // `key` is this function's own copy; Scramble advances it, so a rotating key carries over
        // from chunk to chunk.
        Scramble(chunk, key, rotating);
        if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size())
            return TResult::Failure(SystemError("cannot write", tempPath));
        left -= static_cast<uint32_t>(chunk.size());
    }
    // Closing flushes buffered bytes, so a write error may show only here. Releasing first keeps
    // the closer from closing the file twice.
    if (std::fclose(closer.release()) != 0)
        return TResult::Failure(SystemError("cannot write", tempPath));
    return TStreamExtent{file.Pos(), n};
}

} // namespace quorl
