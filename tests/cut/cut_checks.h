// Checks every cutter's result must pass, whatever its shapes: the cut picture partitions the
// jigsaw rectangle into the pieces, each piece is one connected region inside its box, listed
// neighbours really touch, and the frame and margin are where they belong.
#pragma once

#include "cut/levels.h"
#include "game/game_state.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

namespace quorl::test {

// Both checks are off by default because they hold only for some cutters.
struct TCutCheckOptions {
    // The grid cutter sets every box to exactly the bounding box of the piece's pixels.
    bool tightBoxes = false;
    // Figure pieces list every piece they touch, as long as both lists have room.
    bool figureContactsListed = false;
};

// Which piece owns each pixel of the picture area: the piece whose box holds the pixel and
// whose key the pixel carries; -1 for none, -2 for more than one.
inline std::vector<int32_t> PixelOwners(const TGameState& g) {
    // The result is row by row over ImageW x ImageH, without the margin. Key and box are both
    // needed: a pixel with the right key outside the piece's box isn't owned by it.
    const JIG_P& p = g.params.Cur;
    const TMyBitmap& cut = g.draw.CutPic;
    std::vector<int32_t> owner(static_cast<size_t>(p.ImageW) * static_cast<size_t>(p.ImageH), -1);
    for (int32_t i = 0; i < p.TotalTileNum; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        const TColor key = CutColor(j.MaskId);
        // A box may reach past the picture, so it is clipped first; x1 and y1 are exclusive.
        const int32_t x0 = std::max(j.BoxX, 0), y0 = std::max(j.BoxY, 0);
        const int32_t x1 = std::min(j.BoxX + j.BoxW, p.ImageW);
        const int32_t y1 = std::min(j.BoxY + j.BoxH, p.ImageH);
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                if (cut.GetPixel(x, y) != key) continue;
                int32_t& o = owner[static_cast<size_t>(y) * p.ImageW + x];
                // The first claim stores the index and any later one turns it into -2, which
                // stays: claims by pieces 3 and 7 give -1, 3, -2.
                o = o == -1 ? i : -2;
            }
        }
    }
    return owner;
}

// Smaller index first, so that (7, 3) and (3, 7) become the same entry in the sorted contact list.
inline std::pair<int32_t, int32_t> Ordered(int32_t a, int32_t b) {
    return {std::min(a, b), std::max(a, b)};
}

inline ::testing::AssertionResult CheckCut(const TGameState& g, TCutCheckOptions opt = {}) {
    const JIG_P& p = g.params.Cur;
    const TMyBitmap& cut = g.draw.CutPic;
    // Faults are collected so that one run shows several. All stages share the counter, and their
    // limits rise (5, 10, 20, 30, 40) so that a flood in an early stage leaves room for the later
    // ones.
    std::ostringstream err;
    int faults = 0;
    auto fault = [&]() -> std::ostringstream& {
        ++faults;
        return err;
    };
    // This returns at once because the pixel reads below rely on these dimensions.
    if (cut.Width() != p.ImageW + CUT_MARGIN || cut.Height() != p.ImageH + CUT_MARGIN ||
        cut.bytesPerPixel() != 3)
        return ::testing::AssertionFailure()
               << "cut picture is " << cut.Width() << " x " << cut.Height() << ", "
               << cut.bytesPerPixel() * 8 << " bits";
    const bool framed = p.BorderStyle == 1;
    // The frame is the last record. A framed 4 x 3 grid has TotalTileNum 13, frame index 12 and 12
    // pieces. Without a frame the index is -1, the same value that marks an unowned pixel.
    const int32_t frameIndex = framed ? p.TotalTileNum - 1 : -1;
    const int32_t pieces = framed ? p.TotalTileNum - 1 : p.TotalTileNum;
    if (pieces != p.TilePX * p.TilePY) fault() << "piece count " << pieces << "\n";

    // Margin black; frame area in the frame's colour; the rest owned by exactly one piece.
    for (int32_t y = 0; y < cut.Height(); ++y)
        for (int32_t x = 0; x < cut.Width(); ++x)
            if ((x >= p.ImageW || y >= p.ImageH) && cut.GetPixel(x, y) != 0 && faults < 5)
                fault() << "margin pixel (" << x << ", " << y << ") not black\n";
    const std::vector<int32_t> owner = PixelOwners(g);
    auto own = [&](int32_t x, int32_t y) { return owner[static_cast<size_t>(y) * p.ImageW + x]; };
    std::vector<int64_t> area(static_cast<size_t>(p.TotalTileNum), 0);
    for (int32_t y = 0; y < p.ImageH; ++y) {
        for (int32_t x = 0; x < p.ImageW; ++x) {
            // JigsR and JigsB are inclusive, unlike the box ends.
            const bool inside = x >= p.JigsL && x <= p.JigsR && y >= p.JigsT && y <= p.JigsB;
            const int32_t o = own(x, y);
            // Pixels claimed twice carry -2 and count for no piece.
            if (o >= 0) ++area[static_cast<size_t>(o)];
            if (inside && (o < 0 || o == frameIndex) && faults < 10)
                fault() << "pixel (" << x << ", " << y << ") colour " << std::hex
                        << cut.GetPixel(x, y) << std::dec << " owner " << o << "\n";
            // The test for o < 0 is needed without a frame: frameIndex is then -1, and an unowned
            // pixel would otherwise pass as frame.
            if (!inside && (o != frameIndex || o < 0) && faults < 10)
                fault() << "frame pixel (" << x << ", " << y << ") owner " << o << "\n";
        }
    }

    // Each piece: one 4-connected region, reached from any one of its pixels; tight boxes.
    std::vector<uint8_t> seen(owner.size(), 0);
    for (int32_t i = 0; i < p.TotalTileNum && faults < 20; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        // Without a pixel there is no place to start the fill, and sx and sy would stay -1 and
        // index outside the arrays.
        if (area[static_cast<size_t>(i)] == 0) {
            fault() << "piece " << i << " has no pixels\n";
            continue;
        }
        int32_t sx = -1, sy = -1, minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
        // Scanning the clipped box is enough, since PixelOwners gives a piece no pixel outside it.
        for (int32_t y = std::max(j.BoxY, 0); y < std::min(j.BoxY + j.BoxH, p.ImageH); ++y)
            for (int32_t x = std::max(j.BoxX, 0); x < std::min(j.BoxX + j.BoxW, p.ImageW); ++x)
                if (own(x, y) == i) {
                    if (sx < 0) sx = x, sy = y;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        int64_t reached = 0;
        std::vector<std::pair<int32_t, int32_t>> todo{{sx, sy}};
        // Pixels are marked when pushed, not when popped, so each enters the stack once and
        // reached counts it once. One seen array serves all pieces because a pixel has at most one
        // owner.
        seen[static_cast<size_t>(sy) * p.ImageW + sx] = 1;
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            ++reached;
            const std::pair<int32_t, int32_t> next[4] = {
                {x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= p.ImageW || ny >= p.ImageH) continue;
                const size_t at = static_cast<size_t>(ny) * p.ImageW + nx;
                if (seen[at] || owner[at] != i) continue;
                seen[at] = 1;
                todo.push_back({nx, ny});
            }
        }
        // A piece of 500 pixels with a loose island of 20 reaches 480 or 20, depending on which
        // part holds its first pixel.
        if (reached != area[static_cast<size_t>(i)])
            fault() << "piece " << i << " is in pieces: " << reached << " of "
                    << area[static_cast<size_t>(i)] << " pixels connected\n";
        // The last column is BoxX + BoxW - 1: a box at 10 of width 5 must have pixels in columns
        // 10 and 14. A box reaching outside the picture fails too, because the extremes come from
        // the clipped scan. The frame's box is checked separately below.
        if (opt.tightBoxes && i != frameIndex &&
            (minX != j.BoxX || minY != j.BoxY || maxX != j.BoxX + j.BoxW - 1 ||
             maxY != j.BoxY + j.BoxH - 1))
            fault() << "piece " << i << " box is not tight\n";
    }

    // Neighbours listed in Near touch (share a side of a pixel); the relation is mutual.
    std::vector<std::pair<int32_t, int32_t>> touching;
    // Skipping a repeat of the last pair only keeps the list short along a shared edge. The sort
    // and unique below remove the rest, and the binary search in touch depends on that sort.
    auto note = [&](int32_t a, int32_t b) {
        const auto pair = Ordered(a, b);
        if (touching.empty() || touching.back() != pair) touching.push_back(pair);
    };
    for (int32_t y = 0; y < p.ImageH; ++y) {
        for (int32_t x = 0; x < p.ImageW; ++x) {
            const int32_t a = own(x, y);
            if (a < 0) continue;
            // Looking right and down visits each shared pixel side once. Pieces that meet only at
            // a corner don't touch.
            if (x + 1 < p.ImageW && own(x + 1, y) >= 0 && own(x + 1, y) != a)
                note(a, own(x + 1, y));
            if (y + 1 < p.ImageH && own(x, y + 1) >= 0 && own(x, y + 1) != a)
                note(a, own(x, y + 1));
        }
    }
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
    auto touch = [&](int32_t a, int32_t b) {
        return std::binary_search(touching.begin(), touching.end(), Ordered(a, b));
    };
    for (int32_t i = 0; i < p.TotalTileNum && faults < 30; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        for (int s = 0; s < NEAR_SLOTS; ++s) {
            const int32_t n = j.Near[static_cast<size_t>(s)];
            // A negative entry is an empty slot.
            if (n < 0) continue;
            // The range test also protects the lookup of aJigs[n] below. The frame is not asked to
            // list a piece back, because its own slots must all be empty.
            if (n >= p.TotalTileNum || !touch(i, n))
                fault() << "piece " << i << " lists " << n << " but they do not touch\n";
            else if (n != frameIndex) {
                const auto& back = g.table.aJigs[static_cast<size_t>(n)].Near;
                if (std::find(back.begin(), back.end(), i) == back.end())
                    fault() << "piece " << n << " does not list " << i << " back\n";
            }
        }
    }

    if (opt.figureContactsListed) {
        auto lists = [&](int32_t a, int32_t b) {
            const auto& near = g.table.aJigs[static_cast<size_t>(a)].Near;
            return std::find(near.begin(), near.end(), b) != near.end();
        };
        // A list is full when no slot holds -1.
        auto full = [&](int32_t a) {
            const auto& near = g.table.aJigs[static_cast<size_t>(a)].Near;
            return std::find(near.begin(), near.end(), -1) == near.end();
        };
        for (const auto& [a, b] : touching) {
            if (a == frameIndex || b == frameIndex || faults >= 40) continue;
            const bool figure = g.table.aJigs[static_cast<size_t>(a)].IsFigure ||
                                g.table.aJigs[static_cast<size_t>(b)].IsFigure;
            // Each must list the other, but one full list excuses the pair in both directions,
            // since the cutter may have had no slot left for the contact.
            if (figure && !(lists(a, b) && lists(b, a)) && !full(a) && !full(b))
                fault() << "pieces " << a << " and " << b << " touch but are not neighbours\n";
        }
    }

    // The frame's box must span the whole picture even though its pixels lie only around the
    // pieces.
    if (framed) {
        const JIG_ITEM& f = g.table.aJigs[static_cast<size_t>(frameIndex)];
        if (f.BoxX != 0 || f.BoxY != 0 || f.BoxW != p.ImageW || f.BoxH != p.ImageH ||
            f.MaskId != FRAME_MASK_ID || f.Relief != 128)
            fault() << "frame piece record\n";
        for (int s = 0; s < NEAR_SLOTS; ++s)
            if (f.Near[static_cast<size_t>(s)] != -1) fault() << "frame piece has neighbours\n";
    }
    if (faults == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults << " faults:\n" << err.str();
}

// Bytes of the cut picture and of the piece records, for comparing cuts.
inline std::vector<uint8_t> CutBytes(const TGameState& g) {
    const TMyBitmap& cut = g.draw.CutPic;
    std::vector<uint8_t> out(cut.bits(), cut.bits() + cut.Size());
    // Only the first TotalTileNum records go in, so leftovers behind them can't make two equal
    // cuts differ. The parameters follow last, so cuts made with different settings differ even
    // when their pixels agree.
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i) {
        const auto b = g.table.aJigs[static_cast<size_t>(i)].ToBytes();
        out.insert(out.end(), b.begin(), b.end());
    }
    const auto b = g.params.Cur.ToBytes();
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// FNV-1a of CutBytes: a short fingerprint of a cut.
inline uint64_t CutFingerprint(const TGameState& g) {
    uint64_t h = 14695981039346656037ull;
    // The byte is mixed in before the multiplication, which is what makes this the 1a variant. The
    // product is meant to wrap at 64 bits, as unsigned arithmetic does.
    for (const uint8_t b : CutBytes(g))
        h = (h ^ b) * 1099511628211ull;
    return h;
}

} // namespace quorl::test
