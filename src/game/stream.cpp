#include "game/stream.h"

#include "raster/little_endian.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace quorl {
namespace {

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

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
        k = static_cast<uint8_t>((k >> 1) | ((k & 1) << 7));
    }
    key = k;
}

void AppendStream(std::vector<uint8_t>& out, std::span<const uint8_t> data, uint8_t key,
                  bool rotating) {
    AppendU32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), data.begin(), data.end());
    Scramble(std::span(out).subspan(start), key, rotating);
}

bool TByteFile::Open(const std::string& path, std::string* error) {
    Close();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail(error, SystemError("cannot open", path));
    file_.reset(f);
    if (std::fseek(f, 0, SEEK_END) != 0) return Fail(error, SystemError("cannot read", path));
    const long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        Close();
        return Fail(error, SystemError("cannot read", path));
    }
    size_ = size;
    pos_ = 0;
    return true;
}

bool TByteFile::Seek(int64_t pos, std::string* error) {
    if (!file_) return Fail(error, "file not open");
    if (pos < 0 || pos > size_) return Fail(error, "seek beyond end of file");
    if (std::fseek(file_.get(), static_cast<long>(pos), SEEK_SET) != 0)
        return Fail(error, std::string("seek failed: ") + std::strerror(errno));
    pos_ = pos;
    return true;
}

bool TByteFile::Read(std::span<uint8_t> bytes, std::string* error) {
    if (!file_) return Fail(error, "file not open");
    if (static_cast<int64_t>(bytes.size()) > Remaining())
        return Fail(error, "read beyond end of file");
    if (std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        return Fail(error, "read error");
    pos_ += static_cast<int64_t>(bytes.size());
    return true;
}

bool TByteFile::ReadU32(uint32_t& value, std::string* error) {
    uint8_t b[4];
    if (!Read(b, error)) return false;
    value = quorl::ReadU32(b, 0);
    return true;
}

bool ExtractStream(TByteFile& file, uint8_t key, bool rotating, const std::string& tempPath,
                   int64_t& endPos, uint32_t& length, std::string* error) {
    return ExtractStreamUpTo(file, key, rotating, std::numeric_limits<uint32_t>::max(), tempPath,
                             endPos, length, error);
}

bool ExtractStreamUpTo(TByteFile& file, uint8_t key, bool rotating, uint32_t maxLength,
                       const std::string& tempPath, int64_t& endPos, uint32_t& length,
                       std::string* error) {
    uint32_t n = 0;
    if (!file.ReadU32(n, error)) return false;
    if (n > maxLength)
        return Fail(error, "stream of " + std::to_string(n) + " bytes is longer than the " +
                               std::to_string(maxLength) + " bytes it can need");
    if (n > file.Remaining())
        return Fail(error,
                    "stream of " + std::to_string(n) + " bytes runs past the end of the file");

    std::FILE* out = std::fopen(tempPath.c_str(), "wb");
    if (!out) return Fail(error, SystemError("cannot create", tempPath));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(out, std::fclose);

    std::vector<uint8_t> buffer(std::min(n, STREAM_CHUNK));
    uint32_t left = n;
    while (left > 0) {
        const std::span chunk = std::span(buffer).first(std::min(left, STREAM_CHUNK));
        if (!file.Read(chunk, error)) return false;
        Scramble(chunk, key, rotating);
        if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size())
            return Fail(error, SystemError("cannot write", tempPath));
        left -= static_cast<uint32_t>(chunk.size());
    }
    if (std::fclose(closer.release()) != 0)
        return Fail(error, SystemError("cannot write", tempPath));
    endPos = file.Pos();
    length = n;
    return true;
}

} // namespace quorl
