/*
 * Loads a table of Enhanced Metafile silhouettes into memory and edits single drawings in place
 * before they are played back. Loading runs from LoadFigures through LoadFigureFile to
 * ParseFigureLibrary, which keeps an entry only if its drawing can be walked to the end, and
 * copies that drawing out of the file's bytes. Recolor, Mirror and Turn then overwrite fields
 * inside the records and never change a drawing's length. Mirror and Turn share one point walker
 * and take the drawing's size from its header, so a change made after a turn works in the turned
 * box. MakeSolid works on the mask of a played-back drawing instead of its records.
 */
#include "figures/figures.h"

#include "base/text_and_files.h"
#include "metafile/emf_records.h"
#include "metafile/emf_render.h"
#include "raster/image_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>

namespace quorl {

namespace {

constexpr double kPi = std::numbers::pi;

// Rounds halves to even like every conversion of the cutters, held within [lo, hi] so that
// points of a hostile drawing cannot overflow.
int32_t RoundInto(double v, int32_t lo, int32_t hi) {
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(std::clamp(v, double(lo), double(hi))));
}

// The drawing's size in pixels from its inclusive bounds; false for a size that no drawing of
// ours has.
bool DrawingSize(const TEmfHeader& h, int32_t& w, int32_t& hgt) {
    // The subtraction is done in 64 bits because bounds near both ends of int32_t would overflow
    // 32. Both edges count, so 0..99 gives 100. On false, w and hgt are left as they were.
    const int64_t ww = int64_t{h.bounds.right} - h.bounds.left + 1;
    const int64_t hh = int64_t{h.bounds.bottom} - h.bounds.top + 1;
    if (ww < 1 || hh < 1 || ww > 32767 || hh > 32767) return false;
    w = static_cast<int32_t>(ww);
    hgt = static_cast<int32_t>(hh);
    return true;
}

// Calls fn(x, y) with every point of the point records and stores what it leaves in x and y
// (16-bit points held within their range).
template <class Fn>
void ForEachPoint(std::span<uint8_t> emf, Fn&& fn) {
    // The callback gets 64-bit coordinates, so sums such as w - x - 1 cannot overflow whatever the
    // record holds. A point takes 4 bytes in the 16-bit lists and 8 in the 32-bit ones, and the
    // result goes back to the same place.
    WalkEmf(emf, [&](const TEmfRecord& r) {
        TEmfPoints list;
        if (EmfPointList(emf, r, list)) {
            for (size_t i = 0; i < list.count; ++i) {
                if (list.small) {
                    const size_t at = list.first + 4 * i;
                    int64_t x = ReadI16(emf, at), y = ReadI16(emf, at + 2);
                    fn(x, y);
                    WriteI16(emf, at, static_cast<int16_t>(std::clamp<int64_t>(x, -32768, 32767)));
                    WriteI16(emf, at + 2,
                             static_cast<int16_t>(std::clamp<int64_t>(y, -32768, 32767)));
                } else {
                    const size_t at = list.first + 8 * i;
                    int64_t x = ReadI32(emf, at), y = ReadI32(emf, at + 4);
                    fn(x, y);
                    WriteI32(emf, at,
                             static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)));
                    WriteI32(emf, at + 4,
                             static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
                }
            }
        } else if ((r.type == EMR_MOVETOEX || r.type == EMR_LINETO) && r.size >= EMF_POINT + 8) {
            // Move-to and line-to hold a single 32-bit point and no list; the size test above
            // makes sure its 8 bytes lie inside the record.
            int64_t x = ReadI32(emf, r.at + EMF_POINT), y = ReadI32(emf, r.at + EMF_POINT + 4);
            fn(x, y);
            WriteI32(emf, r.at + EMF_POINT,
                     static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)));
            WriteI32(emf, r.at + EMF_POINT + 4,
                     static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
        }
        return true;
    });
}

// The turn of one point about (cx, cy), shifted by (ox, oy).
struct TTurn {
    double cos = 1, sin = 0;
    int32_t cx = 0, cy = 0, ox = 0, oy = 0;

    // The middle is a whole pixel position, w / 2 and h / 2 rounded down. The shift stays 0 until
    // Turn sets it.
    TTurn(int32_t w, int32_t h, int32_t degrees)
        : cos(std::cos(degrees * kPi / 180)), sin(std::sin(degrees * kPi / 180)), cx(w / 2),
          cy(h / 2) {}

    void Apply(int64_t& x, int64_t& y) const {
        // Works in half pixels from the middle, so that pixel centres are turned and not their
        // corners. With w = 4 and cx = 2, x = 0 gives l = -3; a half turn makes it 3, and (3 - 1)
        // / 2 + 2 = 3, the opposite edge pixel.
        const double l = 2.0 * static_cast<double>(x - cx) + 1,
                     m = 2.0 * static_cast<double>(y - cy) + 1;
        const double tx = (l * cos - m * sin - 1) / 2 + cx + ox;
        const double ty = (l * sin + m * cos - 1) / 2 + cy + oy;
        x = RoundInto(tx, INT32_MIN, INT32_MAX);
        y = RoundInto(ty, INT32_MIN, INT32_MAX);
    }

    // The extent of the turned corners of 0..w - 1 by 0..h - 1, plus one.
    void Size(int32_t w, int32_t h, int32_t& tw, int32_t& th) const {
        // The corners go through Apply, rounding included, so the extent matches where Turn puts
        // real points. A shift moves all four alike and does not change the result.
        int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
        const int64_t xs[2] = {0, w - 1}, ys[2] = {0, h - 1};
        for (const int64_t cyy : ys) {
            for (const int64_t cxx : xs) {
                int64_t x = cxx, y = cyy;
                Apply(x, y);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        // Corners held at the ends of int32_t can lie further apart than an int32_t can hold,
        // hence the cap.
        tw = static_cast<int32_t>(std::min<int64_t>(maxX - minX + 1, INT32_MAX));
        th = static_cast<int32_t>(std::min<int64_t>(maxY - minY + 1, INT32_MAX));
    }
};

// Writes an inclusive rectangle starting at 0, 0, the inverse of DrawingSize: a width of 100 is
// stored as a right edge of 99.
void WriteRect(std::span<uint8_t> b, size_t at, int32_t w, int32_t h) {
    WriteI32(b, at, 0);
    WriteI32(b, at + 4, 0);
    WriteI32(b, at + 8, w - 1);
    WriteI32(b, at + 12, h - 1);
}

// Whether a drawing can be used: a valid header of a sensible size and records that all fit.
bool UsableDrawing(std::span<const uint8_t> drawing) {
    TEmfHeader h;
    int32_t w = 0, hh = 0;
    if (!ReadEmfHeader(drawing, h) || !DrawingSize(h, w, hh)) return false;
    return WalkEmf(drawing, [](const TEmfRecord&) { return true; }) == TEmfWalk::End;
}

} // namespace

TResultOf<TFigureLoaded, TFigureLoad> ParseFigureLibrary(std::span<const uint8_t> bytes) {
    const TFailure<TFigureLoad> invalid{TFigureLoad::Invalid, INVALID_FIGURES_TEXT};
    if (bytes.size() < FIGURE_TABLE ||
        std::memcmp(bytes.data(), FIGURE_SIGNATURE, FIGURE_SIGNATURE_SIZE) != 0)
        return invalid;
    // The size test above must come first, or the subtraction below would wrap for a short file.
    // Dividing the remaining bytes, instead of multiplying n, avoids overflow: 92 bytes leave 80
    // after the table start, room for at most 2 entries.
    const int32_t n = ReadI32(bytes, FIGURE_SIGNATURE_SIZE);
    if (n < 0 || static_cast<uint64_t>(n) > (bytes.size() - FIGURE_TABLE) / FIG_REC_SIZE)
        return invalid;

    TFigureLoaded result;
    TFigureLibrary& loaded = result.library;
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = FIGURE_TABLE + static_cast<size_t>(i) * FIG_REC_SIZE;
        FIG_REC rec;
        rec.DataPos = ReadU32(bytes, at);
        rec.DataSize = ReadU32(bytes, at + 4);
        rec.FigW = ReadI32(bytes, at + 8);
        rec.FigH = ReadI32(bytes, at + 12);
        rec.FlipV = bytes[at + 32];
        rec.FlipH = bytes[at + 33];
        // DataPos is compared first so that the subtraction cannot wrap; adding the two 32-bit
        // fields could wrap and let a bad entry pass.
        const bool fits = rec.DataPos <= bytes.size() && rec.DataSize <= bytes.size() - rec.DataPos;
        const bool sized = rec.FigW >= 1 && rec.FigH >= 1 && rec.FigW <= MAX_FIGURE_SIDE &&
                           rec.FigH <= MAX_FIGURE_SIDE;
        // The order matters: subspan is undefined for a range outside the file, so the fit is
        // tested before the drawing is looked at.
        if (!fits || !sized || rec.DataSize > MAX_FIGURE_DRAWING ||
            !UsableDrawing(bytes.subspan(rec.DataPos, rec.DataSize))) {
            ++result.skipped;
            continue;
        }
        // Each figure owns a copy of its drawing, so the library outlives the file's bytes.
        const auto drawing = bytes.subspan(rec.DataPos, rec.DataSize);
        loaded.figures.push_back({rec, {drawing.begin(), drawing.end()}});
    }
    // A table of 0 entries is a valid empty library; only a table whose entries were all left out
    // is invalid.
    if (n > 0 && loaded.figures.empty()) return invalid;
    return result;
}

TResultOf<TFigureLoaded, TFigureLoad> LoadFigureFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is tested before reading, so an oversized file is never brought into memory. If the
    // size cannot be found, the read below is still tried and reports its own error.
    if (!ec && size > MAX_FIGURE_FILE)
        return TFailure<TFigureLoad>{TFigureLoad::Invalid, INVALID_FIGURES_TEXT};
    TResultOf<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) return TFailure<TFigureLoad>{TFigureLoad::ReadError, std::move(bytes.message)};
    return ParseFigureLibrary(*bytes);
}

TResultOf<TFigureLibrary> LoadFigures(const std::string& programFolder, IPlayerUi& ui) {
    // An empty folder gets no slash, which would turn the bare file name into a path from the
    // root.
    std::string path = programFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += FIGURE_FILE;
    TResultOf<TFigureLoaded, TFigureLoad> r = LoadFigureFile(path);
    if (r) return std::move(r->library);
    if (r.kind == TFigureLoad::ReadError) return TResult::Failure(std::move(r.message));
    ui.PlainMessage(INVALID_FIGURES_TEXT);
    return TFigureLibrary{};
}

// The library is made on the first call and lives until the program ends, so the reference can be
// kept.
const TFigureLibrary& NoFigures() {
    static const TFigureLibrary none;
    return none;
}

void Recolor(std::span<uint8_t> drawing, TColor c) {
    WalkEmf(drawing, [&](const TEmfRecord& r) {
        // Offsets of the colour field from the start of the record, counting its 8 bytes of type
        // and size.
        size_t field = 0;
        switch (r.type) {
        case EMR_SETPIXELV:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTFLOODFILL:
            field = 16;
            break;
        case EMR_SETTEXTCOLOR:
        case EMR_SETBKCOLOR:
            field = 8;
            break;
        case EMR_CREATEPEN:
            field = 24;
            break;
        case EMR_EXTCREATEPEN:
            field = 40;
            break;
        default:
            return true;
        }
        // A record too short to hold the field is skipped, since the write would otherwise run
        // into the next record.
        if (field + 4 <= r.size) WriteI32(drawing, r.at + field, c);
        return true;
    });
}

bool Mirror(std::span<uint8_t> drawing, bool leftRight, bool topBottom) {
    TEmfHeader h;
    int32_t w = 0, hh = 0;
    // The header is checked even when no flip is asked for, so false always means an unusable
    // header.
    if (!ReadEmfHeader(drawing, h) || !DrawingSize(h, w, hh)) return false;
    if (!leftRight && !topBottom) return true;
    // With w = 100, x = 0 becomes 99 and 99 becomes 0. Mirroring twice restores the points within
    // the box, and the bounds need no change.
    ForEachPoint(drawing, [&](int64_t& x, int64_t& y) {
        if (leftRight) x = w - x - 1;
        if (topBottom) y = hh - y - 1;
    });
    return true;
}

void MakeSolid(TEmfMask& m) {
    const int32_t w = m.w, h = m.h;
    if (w == 0 || h == 0) return;
    // The 4-connected region of the start's value, as a list of pixels; `border` tells whether
    // it reaches the mask's edge.
    std::vector<uint8_t> seen(m.cover.size(), 0);
    // Both lists are reused from one flood to the next; region holds the result until the next
    // call clears it.
    std::vector<size_t> region, todo;
    auto flood = [&](size_t start, bool& border) {
        const uint8_t v = m.cover[start];
        region.clear();
        todo.assign(1, start);
        // Pixels are marked when they are put on the list, not when taken off, so none enters
        // twice. The explicit list also keeps a large region from exhausting the call stack.
        seen[start] = 1;
        border = false;
        while (!todo.empty()) {
            const size_t at = todo.back();
            todo.pop_back();
            region.push_back(at);
            // The cover is stored row by row: with w = 10, index 37 is x = 7, y = 3.
            const int32_t x = static_cast<int32_t>(at % w), y = static_cast<int32_t>(at / w);
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) border = true;
            auto visit = [&](int32_t nx, int32_t ny) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
                const size_t n = static_cast<size_t>(ny) * w + nx;
                if (seen[n] || m.cover[n] != v) return;
                seen[n] = 1;
                todo.push_back(n);
            };
            visit(x - 1, y), visit(x + 1, y), visit(x, y - 1), visit(x, y + 1);
        }
    };
    // The largest covered part, the first found among equals.
    std::vector<size_t> best;
    bool border = false;
    for (size_t at = 0; at < m.cover.size(); ++at) {
        if (m.cover[at] == 0 || seen[at]) continue;
        flood(at, border);
        // Swapping avoids a copy; the old best left in region is cleared by the next flood.
        if (region.size() > best.size()) best.swap(region);
    }
    // The smaller parts must be gone before pockets are sought, so that their pixels count as
    // uncovered.
    std::fill(m.cover.begin(), m.cover.end(), uint8_t{0});
    for (const size_t at : best)
        m.cover[at] = 1;
    // Pockets: uncovered regions cut off from the border.
    std::fill(seen.begin(), seen.end(), uint8_t{0});
    // The marks of the first pass had to be cleared, or removed parts would block this one. In a 3
    // x 3 mask with only the centre uncovered, the centre does not touch the edge and is covered;
    // a gap that meets the outside only diagonally is also a pocket.
    for (size_t at = 0; at < m.cover.size(); ++at) {
        if (m.cover[at] != 0 || seen[at]) continue;
        flood(at, border);
        if (!border)
            for (const size_t p : region)
                m.cover[p] = 1;
    }
}

void TurnedSize(int32_t w, int32_t h, int32_t degrees, int32_t& turnedW, int32_t& turnedH) {
    // Gives the size Turn will write for the same box: 100 x 50 turned by 90 degrees is 50 x 100.
    TTurn(w, h, degrees).Size(w, h, turnedW, turnedH);
}

bool Turn(std::span<uint8_t> drawing, int32_t degrees) {
    TEmfHeader h;
    int32_t w = 0, hh = 0;
    if (!ReadEmfHeader(drawing, h) || !DrawingSize(h, w, hh)) return false;
    TTurn turn(w, hh, degrees);
    int32_t tw = 0, th = 0;
    turn.Size(w, hh, tw, th);
    // The physical size turns alike, about its own middle.
    const int64_t pw = int64_t{h.frame.right} - h.frame.left + 1,
                  ph = int64_t{h.frame.bottom} - h.frame.top + 1;
    // The frame has its own units and size, so its extent is worked out separately. A frame that
    // is empty or too large stays as it was, and only the points and bounds turn.
    int32_t tpw = 0, tph = 0;
    const bool physical = pw >= 1 && ph >= 1 && pw <= INT32_MAX && ph <= INT32_MAX;
    if (physical) {
        TTurn(static_cast<int32_t>(pw), static_cast<int32_t>(ph), degrees)
            .Size(static_cast<int32_t>(pw), static_cast<int32_t>(ph), tpw, tph);
    }
    // Moves the turned box back to start near 0, 0. For 100 x 50 at 90 degrees the corners span x
    // 25..74 and y -25..74; the shifts -25 and 25 bring them to 0..49 and 0..99.
    turn.ox = (tw - w) / 2;
    turn.oy = (th - hh) / 2;
    ForEachPoint(drawing, [&](int64_t& x, int64_t& y) { turn.Apply(x, y); });
    WriteRect(drawing, EMF_HDR_BOUNDS, tw, th);
    if (physical) WriteRect(drawing, EMF_HDR_FRAME, tpw, tph);
    return true;
}

} // namespace quorl
