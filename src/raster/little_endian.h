// Little-endian integers in byte buffers: the byte order of every file format the game reads
// and writes (BMP, jigsaw and saved-game files, metafiles, the figure library). Callers check
// that `at` leaves room for the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

inline uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline int16_t ReadI16(std::span<const uint8_t> b, size_t at) {
    return static_cast<int16_t>(ReadU16(b, at));
}
inline uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline int32_t ReadI32(std::span<const uint8_t> b, size_t at) {
    return static_cast<int32_t>(ReadU32(b, at));
}

inline void WriteU16(std::span<uint8_t> b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteI16(std::span<uint8_t> b, size_t at, int16_t v) {
    WriteU16(b, at, static_cast<uint16_t>(v));
}
inline void WriteU32(std::span<uint8_t> b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void WriteI32(std::span<uint8_t> b, size_t at, int32_t v) {
    WriteU32(b, at, static_cast<uint32_t>(v));
}
inline void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace quorl
