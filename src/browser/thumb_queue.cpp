/*
 * Looks up thumbnail images by path, where 0 means none and Find also gives 0 for a differing
 * stamp.
 */
#include "browser/thumb_queue.h"

namespace quorl {

int32_t TThumbIndex::Find(const std::string& path, int64_t stamp) const {
    const auto it = byPath_.find(path);
    return it == byPath_.end() || it->second.stamp != stamp ? 0 : it->second.image;
}

int32_t TThumbIndex::Slot(const std::string& path) const {
    const auto it = byPath_.find(path);
    return it == byPath_.end() ? 0 : it->second.image;
}

void TThumbIndex::Add(const std::string& path, int32_t image, int64_t stamp) {
    // Overwrites an earlier entry, so a path has one image at a time.
    byPath_[path] = {image, stamp};
}

void TThumbIndex::Forget(const std::string& path) {
    byPath_.erase(path);
}

} // namespace quorl
