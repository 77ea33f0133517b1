// The thumbnail cache's bookkeeping: the list thumbnails' size and which file each belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quorl {

inline constexpr int32_t THUMB_W = 180;
inline constexpr int32_t THUMB_H = 135;

// Cached thumbnails by exact path ("Foo.qrl" and "foo.qrl" are two files), each with the
// modification stamp of the file it was made from. Image 0 is the placeholder.
class TThumbIndex {
public:
    // The image of `path` when it was made from the file as it is now (same stamp), else 0.
    [[nodiscard]] int32_t Find(const std::string& path, int64_t stamp) const;
    // The image slot of `path` whatever its stamp (a changed file's new thumbnail reuses it).
    [[nodiscard]] int32_t Slot(const std::string& path) const;
    void Add(const std::string& path, int32_t image, int64_t stamp);
    void Forget(const std::string& path);

private:
    struct Entry {
        int32_t image;
        int64_t stamp;
    };
    std::unordered_map<std::string, Entry> byPath_;
};

} // namespace quorl
