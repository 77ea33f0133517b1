#include "browser/thumb_queue.h"

namespace quorl {

TThumbBox ThumbBox(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return {};
    int32_t bw = w, bh = h;
    if (w > THUMB_W || h > THUMB_H) {
        bw = static_cast<int32_t>(int64_t{w} * THUMB_H / h);
        if (bw > THUMB_W) {
            bh = static_cast<int32_t>(int64_t{h} * THUMB_W / w);
            bw = THUMB_W;
        } else {
            bh = THUMB_H;
        }
    }
    return {(THUMB_W - bw) / 2, (THUMB_H - bh) / 2, bw, bh};
}

void TThumbCursor::Reset(int32_t jigCount, int32_t gameCount) {
    counts_[0] = jigCount;
    counts_[1] = gameCount;
    list_ = 0;
    index_ = 0;
}

bool TThumbCursor::Done() const {
    return list_ > 1 || (list_ == 1 && index_ >= counts_[1]) ||
           (list_ == 0 && index_ >= counts_[0] && counts_[1] == 0);
}

std::optional<TThumbCursor::Item> TThumbCursor::Next() {
    while (list_ <= 1) {
        if (index_ < counts_[list_]) return Item{list_, index_++};
        ++list_;
        index_ = 0;
    }
    return std::nullopt;
}

int32_t TThumbIndex::Find(const std::string& path) const {
    const auto it = byPath_.find(path);
    return it == byPath_.end() ? 0 : it->second;
}

void TThumbIndex::Add(const std::string& path, int32_t image) {
    byPath_[path] = image;
}

void TThumbIndex::Forget(const std::string& path) {
    byPath_.erase(path);
}

} // namespace quorl
