#include "raster/zeroed_memory.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace quorl {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kSmallPage = 4096;
// Below this a block is left to the heap: a mapping of its own would cost more than it saves.
constexpr size_t kMapFrom = size_t{1} << 20;

} // namespace

void TZeroedFree::operator()(uint8_t* p) const noexcept {
    if (p == nullptr) return;
    if (mapped > 0)
        ::munmap(p, mapped);
    else
        std::free(p);
}

TZeroedBytes AllocateZeroed(size_t bytes) {
    if (bytes < kMapFrom) {
        auto* p = static_cast<uint8_t*>(std::calloc(bytes > 0 ? bytes : 1, 1));
        if (p == nullptr) throw std::bad_alloc();
        return TZeroedBytes(p, TZeroedFree{0});
    }
    // Mapped with a huge page to spare, then trimmed so that the block starts on a huge-page
    // boundary: only whole aligned 2 MiB ranges can be given huge pages. The end is rounded to
    // small pages only, so a block never holds more than it was asked for plus one of those.
    const size_t size = (bytes + kSmallPage - 1) / kSmallPage * kSmallPage;
    void* area = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    if (aligned > start) ::munmap(area, aligned - start);
    const size_t tail = kHugePage - (aligned - start);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* p = reinterpret_cast<uint8_t*>(aligned);
    // Only advice: without huge pages the block works all the same.
    ::madvise(p, size, MADV_HUGEPAGE);
    return TZeroedBytes(p, TZeroedFree{size});
}

} // namespace quorl
