#include "cut/cut_picture.h"

#include "cut/levels.h"
#include "raster/compositing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quorl {

namespace {

// A 24-bit pixel as a colour value (0x00BBGGRR), straight from memory.
inline TColor At(const uint8_t* p) {
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

inline void Put(uint8_t* p, TColor c) {
    p[0] = static_cast<uint8_t>(c >> 16);
    p[1] = static_cast<uint8_t>(c >> 8);
    p[2] = static_cast<uint8_t>(c);
}

} // namespace

void NewWorkSurface(TCutJob& cx) {
    const JIG_P& p = cx.pieces.Cur;
    TMyBitmap& s = cx.work;
    if (!s.Create24(p.ImageW + CUT_MARGIN, p.ImageH + CUT_MARGIN) || s.Width() == 0) return;
    // Fresh surfaces are zeroed, so the margin is already black; only the picture area turns
    // white.
    const size_t rowBytes = static_cast<size_t>(s.Width()) * 3;
    const size_t whiteBytes = static_cast<size_t>(p.ImageW) * 3;
    for (int32_t y = 0; y < s.Height(); ++y) {
        uint8_t* row = s.RowPtr(y);
        if (y < p.ImageH) {
            std::memset(row, 0xFF, whiteBytes);
            std::memset(row + whiteBytes, 0, rowBytes - whiteBytes);
        } else {
            std::memset(row, 0, rowBytes);
        }
    }
}

void FillPiece(TCutJob& cx, int32_t index, bool trackBounds) {
    JIG_ITEM& j = cx.pieces.aJigs[static_cast<size_t>(index)];
    TPlainRect r;
    FloodFill(cx.work, j.SiteX, j.SiteY, CutColor(j.MaskId), trackBounds, r);
    if (trackBounds) GrowBox(j, r);
}

void GrowBox(JIG_ITEM& j, const TPlainRect& r) {
    if (r.left > r.right) return;
    const int32_t right = std::max(j.BoxX + j.BoxW - 1, r.right);
    const int32_t bottom = std::max(j.BoxY + j.BoxH - 1, r.bottom);
    j.BoxX = std::min(j.BoxX, r.left);
    j.BoxY = std::min(j.BoxY, r.top);
    j.BoxW = right - j.BoxX + 1;
    j.BoxH = bottom - j.BoxY + 1;
}

void FillFrame(TCutJob& cx) {
    if (!cx.pieces.IsFramed()) return;
    FloodFill(cx.work, 0, 0, CutColor(FRAME_MASK_ID));
}

TPlainRect AbsorbPockets(TCutJob& cx, TPlainRect rect, TColor c) {
    TPlainRect found{10000, 10000, -10000, -10000};
    const JIG_P& p = cx.pieces.Cur;
    const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int32_t right = std::min(rect.right, p.ImageW - 1);
    const int32_t bottom = std::min(rect.bottom, p.ImageH - 1);
    if (left > right || top > bottom) return found;
    TMyBitmap& s = cx.work;
    const ptrdiff_t stride = s.stride();
    const auto cb = static_cast<uint8_t>(c >> 16), cg = static_cast<uint8_t>(c >> 8),
               cr = static_cast<uint8_t>(c);
    for (int32_t y = top; y <= bottom; ++y) {
        const bool innerRow = y != top && y != bottom;
        int32_t first = -1, last = -1;
        uint8_t* px = s.PixelPtr(left, y);
        auto isC = [&](const uint8_t* q) { return q[0] == cb && q[1] == cg && q[2] == cr; };
        // Without a 0xFF byte the row has no white pixel, so nothing changes while it is
        // scanned: only its first and last pixel of colour c matter.
        if (!std::memchr(px, 0xFF, static_cast<size_t>(right - left + 1) * 3)) {
            int32_t x = left;
            while (x <= right && !isC(px + 3 * static_cast<ptrdiff_t>(x - left)))
                ++x;
            if (x <= right) {
                first = x;
                for (x = right; !isC(px + 3 * static_cast<ptrdiff_t>(x - left)); --x) {
                }
                last = x;
                found.left = std::min(found.left, first);
                found.right = std::max(found.right, last);
                found.top = std::min(found.top, y);
                found.bottom = y;
            }
            continue;
        }
        for (int32_t x = left; x <= right; ++x, px += 3) {
            if (isC(px)) {
                if (first < 0) first = x;
                last = x;
                continue;
            }
            // Most pixels belong to other pieces: their blue byte (the key) is never 255.
            if (px[0] != 0xFF || px[1] != 0xFF || px[2] != 0xFF) continue;
            if (!innerRow || x == left || x == right) continue;
            // Rows are stored bottom-up: the row above lies one stride further on.
            const bool l = At(px - 3) == c, r = At(px + 3) == c;
            const bool u = At(px + stride) == c, dn = At(px - stride) == c;
            if (l && r && u && dn)
                Put(px, c);
            else if (l || r || u || dn)
                FloodFill(s, x, y, c);
        }
        if (first >= 0) {
            found.left = std::min(found.left, first);
            found.right = std::max(found.right, last);
            found.top = std::min(found.top, y);
            found.bottom = y;
        }
    }
    return found;
}

namespace {

// Pixel access for the tidying passes, which read and write single pixels in no fixed pattern.
struct TPixels {
    TMyBitmap& s;
    TColor operator()(int32_t x, int32_t y) const { return At(s.PixelPtr(x, y)); }
    void Set(int32_t x, int32_t y, TColor c) const { Put(s.PixelPtr(x, y), c); }
};

// One outermost row (or, with `columns`, column) b with its inner neighbour a, swept from
// `lo` to `hi` and back: one-pixel notches and bumps along the border are evened out.
void TidyBorderLine(const TPixels& px, bool columns, int32_t b, int32_t a, int32_t lo, int32_t hi) {
    auto P = [&](int32_t along, int32_t across) {
        return columns ? px(across, along) : px(along, across);
    };
    auto set = [&](int32_t along, TColor c) {
        if (columns)
            px.Set(b, along, c);
        else
            px.Set(along, b, c);
    };
    for (int32_t t = lo; t <= hi; ++t) {
        if (P(t, b) == P(t + 1, b) && P(t - 1, b) == P(t, a) && P(t, a) == P(t + 1, a))
            set(t, P(t - 1, b));
    }
    for (int32_t t = hi; t >= lo; --t) {
        if (P(t, b) == P(t - 1, b) && P(t - 1, a) == P(t, a) && P(t, a) == P(t + 1, b))
            set(t, P(t - 1, a));
    }
}

} // namespace

void TidyEdges(TCutJob& cx) {
    const JIG_P& p = cx.pieces.Cur;
    const TPixels px{cx.work};
    const int32_t l = p.JigsL, t = p.JigsT, r = p.JigsR, b = p.JigsB;
    if (r - l < 2 || b - t < 2) return;
    TidyBorderLine(px, false, t, t + 1, l + 1, r - 1);
    TidyBorderLine(px, false, b, b - 1, l + 1, r - 1);
    TidyBorderLine(px, true, l, l + 1, t + 1, b - 1);
    TidyBorderLine(px, true, r, r - 1, t + 1, b - 1);

    // The ring of the eight neighbours clockwise from the top-left, as indices into q.
    static constexpr int kRing[8] = {0, 1, 2, 5, 8, 7, 6, 3};
    const int32_t stride = cx.work.stride();
    TColor q[9];
    for (int32_t y = t + 1; y < b; ++y) {
        const uint8_t* row = cx.work.PixelPtr(l + 1, y);
        for (int32_t x = l + 1; x < r; ++x, row += 3) {
            // Most pixels share their colour with both horizontal neighbours: they stay.
            const TColor own = At(row);
            if (At(row - 3) == own && At(row + 3) == own) continue;
            for (int k = 0; k < 9; ++k) // rows above lie one stride further on in memory
                q[k] = At(row + (k % 3 - 1) * 3 + (1 - k / 3) * stride);
            int same = 0;
            for (int k = 0; k < 9; ++k)
                same += k != 4 && q[k] == q[4];
            if (same >= 2) continue;
            bool changed = false;
            for (int k = 0; k < 8 && !changed; ++k) {
                const TColor c0 = q[kRing[k]];
                if (c0 == q[kRing[(k + 1) % 8]] && c0 == q[kRing[(k + 2) % 8]]) {
                    px.Set(x, y, c0);
                    changed = true;
                }
            }
            for (int k = 0; k < 8 && !changed; ++k) {
                const TColor c0 = q[kRing[k]];
                if (c0 == q[kRing[(k + 1) % 8]]) {
                    px.Set(x, y, c0);
                    changed = true;
                }
            }
        }
    }
}

void AddFramePiece(TCutJob& cx) {
    JIG_P& p = cx.pieces.Cur;
    if (!cx.pieces.IsFramed()) return;
    auto& jigs = cx.pieces.aJigs;
    const auto index = static_cast<size_t>(p.TotalTileNum);
    if (jigs.size() <= index) jigs.resize(index + 1);
    JIG_ITEM& f = jigs[index];
    f = JIG_ITEM{};
    f.BoxX = f.BoxY = 0;
    f.BoxW = p.ImageW;
    f.BoxH = p.ImageH;
    f.MaskId = FRAME_MASK_ID;
    f.Relief = 128;
    f.Near.fill(-1);
    ++p.TotalTileNum;
}

void PublishCut(TCutJob& job, TDrawState& draw) {
    // Moving hands over exactly the pixels a copy would, without copying them.
    draw.CutPic[0] = std::move(job.work);
    job.work.Zero();
}

TUiText PaintErrorText() {
    return {"Main Form", "MS_PaintError", {}};
}

void AddPaintError(TCutJob& cx, int32_t index, int32_t x, int32_t y, TCutMessage second) {
    char first[96];
    std::snprintf(first, sizeof first, "PaintError: Ind = %d, CellX = %d, CellY = %d", index, x, y);
    cx.messages.emplace_back(std::string(first));
    cx.messages.push_back(std::move(second));
}

void ShowCutMessages(IPlayerUi& ui, const std::vector<TCutMessage>& messages) {
    for (const TCutMessage& m : messages) {
        if (const auto* plain = std::get_if<std::string>(&m))
            ui.PlainMessage(*plain);
        else
            ui.MessageBox(std::get<TUiText>(m), TMsgIcon::Warning, TMsgButtons::Ok);
    }
}

} // namespace quorl
