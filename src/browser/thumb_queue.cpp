#include "browser/thumb_queue.h"

namespace quorl {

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
