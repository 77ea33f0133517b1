#include "effects/wood_map.h"

#include "game/piece_box.h"

#include <algorithm>
#include <vector>

namespace quorl {
namespace {

// A horizontal run of one piece's pixels: row y, columns x0..x1.
struct TRun {
    int32_t y, x0, x1;
};

// The piece's pixels in its box (cut back to the surface), as runs from the top row down.
void CollectRuns(const TMyBitmap& cut, const TJigBox& box, uint8_t key, std::vector<TRun>& runs) {
    runs.clear();
    const int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int32_t x1 = std::min(box.x + box.w, cut.Width), y1 = std::min(box.y + box.h, cut.Height);
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* p = cut.RowPtr(y) + static_cast<ptrdiff_t>(x0) * 3;
        int32_t x = x0;
        while (x < x1) {
            while (x < x1 && p[0] != key) {
                ++x;
                p += 3;
            }
            if (x == x1) break;
            const int32_t start = x;
            while (x < x1 && p[0] == key) {
                ++x;
                p += 3;
            }
            runs.push_back({y, start, x - 1});
        }
    }
}

} // namespace

int32_t WoodClassOf(const TGameState& g, int32_t index) {
    if (g.IsFramed() && index == g.PieceCount() - 1) return FRAME_WOOD_CLASS;
    const int32_t cols = std::max(g.Cur.TilePX, 1);
    return (index / cols) % 3 * 3 + index % cols % 3;
}

void BuildWoodMap(TGameState& g, int32_t r, int32_t depth) {
    const TMyBitmap& cut = g.CutPic[static_cast<size_t>(r)];
    TWoodMap& map = g.WoodMap[static_cast<size_t>(r)];
    if (map.Empty() || map.Width != cut.Width || map.Height != cut.Height)
        map.Create(cut.Width, cut.Height);
    if (map.Empty()) return;

    std::vector<TRun> runs;
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
        j.WoodClass = WoodClassOf(g, i);
        j.WoodBit = 1 << j.WoodClass;
        const int32_t shift = 3 * j.WoodClass;
        const uint32_t bit = static_cast<uint32_t>(j.WoodBit);
        CollectRuns(cut, JigBoxIn(g.Cur, j, r), j.MaskId, runs);
        // Deepest first, so that where the shifted copies overlap the nearest one stays.
        for (int32_t a = depth; a >= 0; --a) {
            const uint32_t field = static_cast<uint32_t>(a) << shift;
            const uint32_t keep = ~(uint32_t{7} << shift);
            for (const TRun& run : runs) {
                const int32_t y = run.y + a;
                if (y >= map.Height) continue;
                const int32_t xEnd = std::min(run.x1 + a, map.Width - 1);
                if (run.x0 + a > xEnd) continue;
                uint8_t* p = map.PixelPtr(run.x0 + a, y);
                for (int32_t x = run.x0 + a; x <= xEnd; ++x, p += WOOD_PIXEL_BYTES) {
                    SetWoodMask(p, WoodMaskAt(p) | bit);
                    SetWoodDepths(p, (WoodDepthsAt(p) & keep) | field);
                }
            }
        }
    }
}

std::vector<int32_t> ShadeContacts(const TGameState& g, int32_t i) {
    const int32_t n = g.PieceCount();
    const auto valid = [&](int32_t j) { return j >= 0 && j < n && j != i; };
    const auto& near = g.aJigs[static_cast<size_t>(i)].Near;
    std::vector<int32_t> contacts;
    for (const int16_t j : near)
        if (valid(j)) contacts.push_back(j);
    const size_t direct = contacts.size();
    for (size_t k = 0; k < direct; ++k)
        for (const int16_t j : g.aJigs[static_cast<size_t>(contacts[k])].Near)
            if (valid(j) && std::find(contacts.begin(), contacts.end(), j) == contacts.end())
                contacts.push_back(j);
    return contacts;
}

void UnshadeWith(TGameState& g, int32_t r, int32_t depth, int32_t i, int32_t group,
                 int32_t minIndex) {
    TWoodMap& map = g.WoodMap[static_cast<size_t>(r)];
    if (map.Empty()) return;
    const JIG_ITEM& a = g.aJigs[static_cast<size_t>(i)];
    // The contacts that take part, with the area each can reach: its box widened by the depth
    // to the right and below.
    struct TOther {
        uint32_t bit;
        int32_t cls;
        TJigBox reach;
    };
    std::vector<TOther> others;
    for (const int32_t j : ShadeContacts(g, i)) {
        const JIG_ITEM& b = g.aJigs[static_cast<size_t>(j)];
        if (j < minIndex || b.Group != group) continue;
        TJigBox reach = JigBoxIn(g.Cur, b, r);
        reach.w += depth;
        reach.h += depth;
        others.push_back({static_cast<uint32_t>(b.WoodBit), b.WoodClass, reach});
    }
    if (others.empty()) return;

    const uint32_t bitA = static_cast<uint32_t>(a.WoodBit);
    const int32_t shiftA = 3 * a.WoodClass;
    const TJigBox box = JigBoxIn(g.Cur, a, r);
    const int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int32_t x1 = std::min(box.x + box.w + depth, map.Width);
    const int32_t y1 = std::min(box.y + box.h + depth, map.Height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* p = map.PixelPtr(x0, y);
        for (int32_t x = x0; x < x1; ++x, p += WOOD_PIXEL_BYTES) {
            const uint32_t mask = WoodMaskAt(p);
            if (!(mask & bitA) || mask == bitA) continue;
            uint32_t depths = WoodDepthsAt(p);
            const uint32_t before = depths;
            for (const TOther& b : others) {
                if (!(mask & b.bit) || !b.reach.Contains(x, y)) continue;
                const int32_t da = WoodDepthOf(depths, a.WoodClass);
                const int32_t db = WoodDepthOf(depths, b.cls);
                // The nearer reach stays: a piece's own pixels (depth 0) before any shadow,
                // a nearer shadow before a farther one; equal depths both stay.
                if (da > 0 && (db == 0 || db < da))
                    depths &= ~(uint32_t{7} << shiftA);
                else if ((da > 0 && db > da) || (da == 0 && db > 0))
                    depths &= ~(uint32_t{7} << (3 * b.cls));
            }
            if (depths != before) SetWoodDepths(p, depths);
        }
    }
}

void UnshadeJoined(TGameState& g, int32_t r, int32_t depth) {
    if (g.WoodMap[static_cast<size_t>(r)].Empty()) return;
    const int32_t n = g.PieceCount();
    for (int32_t i = 0; i < n; ++i) {
        const JIG_ITEM& a = g.aJigs[static_cast<size_t>(i)];
        const bool joined = std::any_of(a.Near.begin(), a.Near.end(), [&](int16_t j) {
            return j >= 0 && j < n && g.aJigs[static_cast<size_t>(j)].Group == a.Group;
        });
        // Each pair once, from its lower index.
        if (joined) UnshadeWith(g, r, depth, i, a.Group, i);
    }
}

} // namespace quorl
