// The scrambled streams of jigsaw and saved-game files: a u32 byte count L, then L bytes XORed
// with a one-byte key that is either fixed (plain) or rotated right by one bit after each byte.
#pragma once

#include "raster/result.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quorl {

// Streams are copied through a buffer of at most this many bytes.
inline constexpr uint32_t STREAM_CHUNK = 50000;

// XORs `bytes` with `key`. A rotating key is advanced past every byte, so calling this chunk by
// chunk with the same `key` variable gives the result of one pass. Scrambling and unscrambling
// are the same operation.
void Scramble(std::span<uint8_t> bytes, uint8_t& key, bool rotating);

// Appends a whole stream (count and scrambled bytes) to `out`.
void AppendStream(std::vector<uint8_t>& out, std::span<const uint8_t> data, uint8_t key,
                  bool rotating);

// A file opened read-only as bytes, with its size known up front so that counts read from the
// file can be checked against what is really there.
class TByteFile {
public:
    TResult Open(const std::string& path);
    void Close() { file_.reset(); }
    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
    [[nodiscard]] int64_t Size() const { return size_; }
    [[nodiscard]] int64_t Pos() const { return pos_; }
    [[nodiscard]] int64_t Remaining() const { return size_ - pos_; }

    TResult Seek(int64_t pos);
    // Exactly bytes.size() bytes or a failure ("read beyond end of file").
    TResult Read(std::span<uint8_t> bytes);
    TResultOf<uint32_t> ReadU32();

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    int64_t size_ = 0;
    int64_t pos_ = 0;
};

// Where an extracted stream ended in its file, and how many bytes it held.
struct TStreamExtent {
    int64_t endPos = 0;  // the file position just after the stream
    uint32_t length = 0; // L
};

// Reads the stream at the file's position, writes its unscrambled bytes to `tempPath` (created
// anew) and leaves the file just after the stream. A count that runs past the end of the file
// is refused before anything is written, so hostile counts cost neither memory nor disk.
TResultOf<TStreamExtent> ExtractStream(TByteFile& file, uint8_t key, bool rotating,
                                       const std::string& tempPath);
// The same, refusing (before anything is written) a count above `maxLength`: the longest
// stream the caller can have a use for, so that one count cannot make it hold hundreds of
// megabytes.
TResultOf<TStreamExtent> ExtractStreamUpTo(TByteFile& file, uint8_t key, bool rotating,
                                           uint32_t maxLength, const std::string& tempPath);

} // namespace quorl
