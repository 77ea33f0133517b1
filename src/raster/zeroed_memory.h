// Zero-filled memory for surfaces. Large blocks come straight from the system, whose fresh
// pages are zero already (so no second pass writes the zeros), and are marked for 2 MiB pages
// where the system allows them: the first touch of a big picture then takes one page fault per
// 2 MiB instead of one per 4 KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorl {

struct TZeroedFree {
    size_t mapped = 0; // bytes mapped from the system, 0 for a small block from the heap
    void operator()(uint8_t* p) const noexcept;
};
using TZeroedBytes = std::unique_ptr<uint8_t[], TZeroedFree>;

// `bytes` zero bytes; throws std::bad_alloc when there is no memory.
TZeroedBytes AllocateZeroed(size_t bytes);

} // namespace quorl
