// The thumbnail cache's bookkeeping: the list thumbnails' size and which file each belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quorl {

inline constexpr int32_t THUMB_W = 180;
inline constexpr int32_t THUMB_H = 135;

// Cached thumbnails by exact path: "Foo.qrl" and "foo.qrl" are two files.
class TThumbIndex {
public:
    // 0 is the placeholder.
    [[nodiscard]] int32_t Find(const std::string& path) const;
    void Add(const std::string& path, int32_t image);
    void Forget(const std::string& path);

private:
    std::unordered_map<std::string, int32_t> byPath_;
};

} // namespace quorl
