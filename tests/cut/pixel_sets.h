// Sets of pixel positions, for checking outlines drawn by the cutters.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace quorl::test {

using TPixelSet = std::set<std::pair<int32_t, int32_t>>;

// Whether the pixels form one 8-connected line or patch.
inline bool EightConnected(const TPixelSet& px) {
    if (px.empty()) return false;
    TPixelSet seen{*px.begin()};
    std::vector<std::pair<int32_t, int32_t>> todo{*px.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (px.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                    todo.push_back({x + dx, y + dy});
    }
    return seen.size() == px.size();
}

} // namespace quorl::test
