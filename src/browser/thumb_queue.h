// The thumbnail cache's bookkeeping: which list item gets its picture next, and the box a
// picture is fitted into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace quorl {

inline constexpr int32_t THUMB_W = 180;
inline constexpr int32_t THUMB_H = 135;

struct TThumbBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
};
// Where a w x h picture goes in a list thumbnail: fitted when larger, 1:1 otherwise, centred.
TThumbBox ThumbBox(int32_t w, int32_t h);

// Runs through the jigsaw list, then the saved-game list, one item at a time.
class TThumbCursor {
public:
    void Reset(int32_t jigCount, int32_t gameCount);
    struct Item {
        int list; // 0 jigsaws, 1 saved games
        int32_t index;
    };
    std::optional<Item> Next();
    [[nodiscard]] bool Done() const;

private:
    int32_t counts_[2] = {0, 0};
    int list_ = 0;
    int32_t index_ = 0;
};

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
