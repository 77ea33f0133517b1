/*
 * Turns a game in progress into one run of bytes and back, and refuses input whose fields do not
 * fit together. Writing goes through ForEachSavedHeadPart, which hands out the header and the
 * streams in file order, and BuildSavedTail, which adds the unscrambled rest. Reading follows the
 * same order: ReadUpToThumb and then ReadGameBody fill a TStaged, and the file position left by
 * the first is where the second starts. The parameters are checked early because they set the
 * limits for the picture and table sizes that follow. ReadSavedGame moves the staged data into the
 * live game only at its end, so a refused file changes nothing.
 */
#include "saves/saved_game_file.h"

#include "game/file_keys.h"
#include "game/shape_styles.h"
#include "game/stream.h"
#include "raster/image_io.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quorl {
namespace {

constexpr uint8_t UTF8_BOM[] = {0xEF, 0xBB, 0xBF};
constexpr int32_t MAX_LEVEL = 13;
// Pixels by which the area of the pieces is inset on each side when BorderStyle is 1;
// CheckSavedParams derives the expected rectangle from it.
constexpr int32_t FRAME_WIDTH = 20;
// Mouse buttons 0..2 and modifier sets of Shift, Alt and Ctrl in the PLAY_P bytes.
constexpr uint8_t MAX_BUTTON = 2;
constexpr uint8_t MAX_MODIFIERS = 7;

// Writes the low byte first whatever the machine's own order, so 56010 (0xDACA) becomes CA DA 00
// 00. The detour through uint32_t keeps the shifts well defined for negative values such as a
// weight piece of -1.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Inverse of PutI32. There is no bounds check, so the caller must hold at least at + 4 bytes. The
// top byte is widened to unsigned first because shifting a byte of 128 or more by 24 would not fit
// a signed int.
int32_t GetI32(std::span<const uint8_t> b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                (uint32_t(b[at + 3]) << 24));
}

// The text is stored with a UTF-8 byte order mark in front, so an empty info text still makes a
// stream of three bytes.
std::vector<uint8_t> InfoBytes(const std::string& info) {
    std::vector<uint8_t> bytes(std::size(UTF8_BOM) + info.size());
    std::copy(std::begin(UTF8_BOM), std::end(UTF8_BOM), bytes.begin());
    std::copy(info.begin(), info.end(), bytes.begin() + std::ssize(UTF8_BOM));
    return bytes;
}

using TReadStep = TResultOf<void, TReadFailure>;

TFailure<TReadFailure> Refuse(TReadFailure kind, std::string why) {
    return {kind, std::move(why)};
}
// The prefix is what lets the window tell a damaged file from one that is no saved game. A cut
// picture that cannot be created goes through Refuse instead and keeps its bare message.
TFailure<TReadFailure> Damaged(std::string why) {
    return Refuse(TReadFailure::Failed, std::string(SAVED_DAMAGED_PREFIX) + std::move(why));
}

// Both ends are included. The 64-bit parameters let callers pass 32-bit fields without a narrowing
// that could bring a bad value back into range.
bool InRange(int64_t v, int64_t low, int64_t high) {
    return v >= low && v <= high;
}

// Reads through a TByteFile with the error kept in one place.
struct TCursor {
    TByteFile& f;
    std::string error;
    // Reduces a result to a bool so that reads can be chained with ||. The chain stops at the
    // first failure, so `error` holds that failure's message; it means nothing after a successful
    // read.
    bool Keep(TResult r) {
        if (!r) error = std::move(r.message);
        return r.ok;
    }
    bool Bytes(std::span<uint8_t> out) { return Keep(f.Read(out)); }
    // `v` is written only on success; on failure it keeps the caller's value and the reason is in
    // `error`.
    bool U32(uint32_t& v) {
        TResultOf<uint32_t> r = f.ReadU32();
        if (!r) {
            error = std::move(r.message);
            return false;
        }
        v = *r;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    // A plain-keyed stream into memory; its count is checked against the file first.
    bool Stream(uint8_t key, std::vector<uint8_t>& out) {
        uint32_t n = 0;
        if (!U32(n)) return false;
        // Must come before the resize: the count is a raw 32-bit field, and a damaged one could
        // ask for up to 4 GB.
        if (n > f.Remaining()) {
            error = "a stream of " + std::to_string(n) + " bytes runs past the end of the file";
            return false;
        }
        out.resize(n);
        if (!Keep(f.Read(out))) return false;
        // The same call with the same arguments scrambles the bytes in BuildSavedHead, so the two
        // have to change together.
        Scramble(out, key, false);
        return true;
    }
    // Steps over a stream without reading it.
    bool SkipStream() {
        uint32_t n = 0;
        if (!U32(n)) return false;
        return Keep(f.Seek(f.Pos() + n));
    }
};

// The size a BMP file announces, read before decoding so that a few hostile header bytes cannot
// make the decoder reserve gigabytes.
bool PeekBmpSize(std::span<const uint8_t> bmp, int32_t& w, int32_t& h) {
    // 26 bytes reach just past the height field: the width is at 18 to 21 and the height at 22 to
    // 25.
    if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    w = GetI32(bmp, 18);
    h = GetI32(bmp, 22);
    // A negative height marks a BMP stored top row first, so only its size counts here. INT32_MIN
    // has no positive counterpart and stays negative, which the range check in LoadStoredBmp then
    // refuses.
    if (h < 0 && h != INT32_MIN) h = -h;
    return true;
}

// Decodes a picture only after its announced sides lie within 1..maxW and 1..maxH. Only 24-bit
// results pass, since ReadGameBody copies rows at three bytes per pixel.
TResultOf<TMyBitmap> LoadStoredBmp(std::span<const uint8_t> bmp, int32_t maxW, int32_t maxH) {
    int32_t w = 0, h = 0;
    if (!PeekBmpSize(bmp, w, h)) return TResult::Failure("not a BMP picture");
    if (!InRange(w, 1, maxW) || !InRange(h, 1, maxH))
        return TResult::Failure("picture of " + std::to_string(w) + " x " + std::to_string(h) +
                                " pixels");
    TMyBitmap pic = QUORL_TRY(LoadBmp(bmp));
    if (pic.bytesPerPixel() != 3) return TResult::Failure("not a 24-bit picture");
    return pic;
}

// The fixed fields between the magic and the thumbnail; Name is held without its terminator.
struct THeader {
    int32_t Seed = 0;
    int32_t TailPos = 0;
    std::string Name;
    JIG_P Params;
};

// Expects the cursor right after the magic and leaves it at the thumbnail stream. Params have
// passed CheckSavedParams on success, and the later steps rely on that when they size buffers from
// them.
TReadStep ReadHeader(TCursor& c, THeader& h) {
    int32_t n = 0;
    if (!c.I32(h.Seed) || !c.I32(h.TailPos) || !c.I32(n)) return Damaged(c.error);
    // The length counts the terminator, so 1 is an empty name and 0 cannot occur. Checking it
    // first also bounds the buffer below.
    if (!InRange(n, 1, SAVED_MAX_NAME)) return Damaged("name length " + std::to_string(n));
    std::vector<uint8_t> name(static_cast<size_t>(n));
    if (!c.Bytes(name)) return Damaged(c.error);
    if (name.back() != 0) return Damaged("the jigsaw name is not terminated");
    // The name ends at the first zero, so bytes between an earlier zero and the final one are
    // dropped.
    h.Name.assign(name.begin(), std::find(name.begin(), name.end(), uint8_t{0}));
    JIG_P::Bytes params{};
    if (!c.Bytes(params)) return Damaged(c.error);
    h.Params = JIG_P::FromBytes(params);
    if (std::string why = CheckSavedParams(h.Params); !why.empty()) return Damaged(why);
    return TReadStep::Success();
}

// Returns the first reason why record `i` cannot belong to a jigsaw with parameters `p`, or an
// empty string. `p` must already have passed CheckSavedParams.
std::string CheckPiece(const JIG_P& p, const JIG_ITEM& j, int32_t i) {
    const auto at = [i](const std::string& what) {
        return "piece " + std::to_string(i) + ": " + what;
    };
    if (j.Win > 5) return at("window " + std::to_string(j.Win));
    // Orientations are 0 to 3, but a game without rotation admits only 0.
    if (j.Rot > 3 || (p.Rotate == 0 && j.Rot != 0))
        return at("orientation " + std::to_string(j.Rot));
    if (j.Selected > 1 || j.IsFigure > 1) return at("a flag that is neither 0 nor 1");
    if (!InRange(j.X, -SAVED_MAX_COORD, SAVED_MAX_COORD) ||
        !InRange(j.Y, -SAVED_MAX_COORD, SAVED_MAX_COORD))
        return at("position off the table");
    // Groups are stacking places, 0 .. pieces - 1, as play keeps them; larger numbers would
    // break the raising of groups and overflow the stacking arithmetic.
    if (!InRange(j.Group, 0, p.TotalTileNum - 1)) return at("group " + std::to_string(j.Group));
    // The sums are made in 64 bits because BoxX and BoxW come straight from the file: 2147483647 +
    // 1 would overflow an int32_t and could slip past the comparison. A box needs at least one
    // pixel each way, while the cell below may be empty.
    const bool boxInside = j.BoxX >= 0 && j.BoxY >= 0 && j.BoxW >= 1 && j.BoxH >= 1 &&
                           int64_t{j.BoxX} + j.BoxW <= p.ImageW &&
                           int64_t{j.BoxY} + j.BoxH <= p.ImageH;
    if (!boxInside) return at("box outside the picture");
    const bool cellInside = j.CellX >= 0 && j.CellY >= 0 && j.CellW >= 0 && j.CellH >= 0 &&
                            int64_t{j.CellX} + j.CellW <= p.ImageW &&
                            int64_t{j.CellY} + j.CellH <= p.ImageH;
    if (!cellInside) return at("cell outside the picture");
    // -1 is the one value outside the table that passes. Any other entry has to index an existing
    // piece, and not the piece itself.
    for (const int16_t near : j.Near)
        if (near != -1 && (near < 0 || near >= p.TotalTileNum || near == i))
            return at("neighbour " + std::to_string(near));
    return {};
}

// Checks the play data after the whole tail has been read. The first six PlayP bytes are three
// pairs of button and modifier set, the last two are on/off options.
std::string CheckPlay(const TSavedPlay& play, const JIG_P& p) {
    const auto& b = play.PlayP;
    for (int k = 0; k < 6; k += 2)
        if (b[static_cast<size_t>(k)] > MAX_BUTTON || b[static_cast<size_t>(k) + 1] > MAX_MODIFIERS)
            return "mouse scheme byte out of range";
    if (b[6] > 1 || b[7] > 1) return "play option neither 0 nor 1";
    for (const TSavedPocket& k : play.Pockets) {
        // The right and bottom edges are measured against the left and top ones, so a frame may be
        // empty but not inverted.
        const bool ok = k.Visible <= 1 && InRange(k.FrameL, -SAVED_MAX_COORD, SAVED_MAX_COORD) &&
                        InRange(k.FrameT, -SAVED_MAX_COORD, SAVED_MAX_COORD) &&
                        InRange(k.FrameR, k.FrameL, SAVED_MAX_COORD) &&
                        InRange(k.FrameB, k.FrameT, SAVED_MAX_COORD) &&
                        InRange(k.OriginX, -SAVED_MAX_COORD, SAVED_MAX_COORD) &&
                        InRange(k.OriginY, -SAVED_MAX_COORD, SAVED_MAX_COORD);
        if (!ok) return "pocket record out of range";
    }
    // -1 means no weight piece; otherwise it must index the piece table, the frame piece included.
    if (!InRange(play.WeightPiece, -1, p.TotalTileNum - 1))
        return "weight piece " + std::to_string(play.WeightPiece);
    return {};
}

// Needs the first 44 bytes of the tail. The offsets mirror the write order in BuildSavedTail: two
// settings (0 and 4), lBkg (8), six window values (12 to 35), then the PlayP bytes from 36.
void ParseTailHead(std::span<const uint8_t> b, TSavedPlay& play) {
    play.BkgSettings = {GetI32(b, 0), GetI32(b, 4)};
    play.lBkg = GetI32(b, 8);
    for (size_t k = 0; k < play.WinBkg.size(); ++k)
        play.WinBkg[k] = GetI32(b, 12 + 4 * k);
    std::copy_n(b.begin() + SAVED_BKG_BYTES, SAVED_PLAY_BYTES, play.PlayP.begin());
}

// Two single bytes and six 32-bit values fill the 26 bytes with no padding: 2 + 6 x 4. The order
// must match the pocket loop in BuildSavedTail.
TSavedPocket ParsePocket(std::span<const uint8_t> b) {
    TSavedPocket k;
    k.Marker = b[0];
    k.Visible = b[1];
    k.FrameL = GetI32(b, 2);
    k.FrameT = GetI32(b, 6);
    k.FrameR = GetI32(b, 10);
    k.FrameB = GetI32(b, 14);
    k.OriginX = GetI32(b, 18);
    k.OriginY = GetI32(b, 22);
    return k;
}

// The loaded game before it replaces the current one.
struct TStaged {
    // Filled by ReadUpToThumb (h and thumb) and ReadGameBody (the rest). Until ReadSavedGame moves
    // the members out, dropping this object is all it takes to abandon a load.
    THeader h;
    TMyBitmap thumb, picture, cut;
    std::string info;
    std::vector<JIG_ITEM> jigs;
    TSavedPlay play;
    bool hasWeight = false;
};

// Reads everything after the thumbnail, so ReadUpToThumb must have run on the same file and filled
// s.h. A failure may leave `s` half filled, which is harmless to the game because nothing here
// touches it.
TReadStep ReadGameBody(TCursor& c, TStaged& s) {
    const JIG_P& p = s.h.Params;
    std::vector<uint8_t> bytes;

    if (!c.Stream(SOLVE_PICTURE_KEY, bytes)) return Damaged(c.error);
    TResultOf<TMyBitmap> picture = LoadStoredBmp(bytes, p.ImageW, p.ImageH);
    if (!picture) return Damaged("picture: " + picture.message);
    s.picture = std::move(*picture);
    // LoadStoredBmp only sets an upper limit; the piece boxes were measured against ImageW and
    // ImageH, so the sides must match exactly.
    if (s.picture.Width() != p.ImageW || s.picture.Height() != p.ImageH)
        return Damaged("the picture is not " + std::to_string(p.ImageW) + " x " +
                       std::to_string(p.ImageH) + " pixels");

    if (!c.Stream(SOLVE_CUT_KEY, bytes)) return Damaged(c.error);
    TResultOf<TMyBitmap> stored =
        LoadStoredBmp(bytes, p.ImageW + CUT_MARGIN, p.ImageH + CUT_MARGIN);
    if (!stored) return Damaged("cut picture: " + stored.message);
    TMyBitmap& cut = *stored;
    // Anything from the bare picture size up to the size with the margin is accepted. Unless both
    // sides include the full margin, only the top left ImageW x ImageH pixels are kept.
    if (cut.Width() < p.ImageW || cut.Height() < p.ImageH)
        return Damaged("the cut picture is smaller than the picture");
    if (cut.Width() == p.ImageW + CUT_MARGIN && cut.Height() == p.ImageH + CUT_MARGIN) {
        s.cut = std::move(cut);
    } else {
        // Older files kept the cut picture without its margin: the margin comes back black.
        if (TResult made = s.cut.Create24(p.ImageW + CUT_MARGIN, p.ImageH + CUT_MARGIN); !made)
            return Refuse(TReadFailure::Failed, std::move(made.message));
        for (int32_t y = 0; y < p.ImageH; ++y)
            std::copy_n(cut.RowPtr(y), size_t{3} * static_cast<size_t>(p.ImageW), s.cut.RowPtr(y));
    }
    bytes.clear();

    std::vector<uint8_t> info;
    if (!c.Stream(SOLVE_INFO_KEY, info)) return Damaged(c.error);
    s.info = InfoTextFromBytes(info);
    // The streams have variable lengths, so this comparison proves that their counts and the
    // header agree before the tail is taken apart by fixed offsets.
    if (c.f.Pos() != s.h.TailPos) return Damaged("the tail does not start where the header says");

    std::array<uint8_t, SAVED_BKG_BYTES + SAVED_PLAY_BYTES> head{};
    if (!c.Bytes(head)) return Damaged(c.error);
    ParseTailHead(head, s.play);

    const int32_t n = p.TotalTileNum;
    // Done before the table is allocated, so a short file is refused without reserving room for
    // its pieces.
    if (c.f.Remaining() < int64_t{n} * int64_t{JIG_ITEM::kBytes})
        return Damaged("the piece table is cut short");
    std::vector<uint8_t> table(static_cast<size_t>(n) * JIG_ITEM::kBytes);
    if (!c.Bytes(table)) return Damaged(c.error);
    // One entry more than the file holds: records 0 to n - 1 are filled below and the last entry
    // keeps its default values.
    s.jigs.resize(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i < n; ++i) {
        const auto rec = std::span(table)
                             .subspan(static_cast<size_t>(i) * JIG_ITEM::kBytes)
                             .first<JIG_ITEM::kBytes>();
        JIG_ITEM& j = s.jigs[static_cast<size_t>(i)];
        j = JIG_ITEM::FromBytes(rec);
        if (std::string w = CheckPiece(p, j, i); !w.empty()) return Damaged(w);
    }
    // With a border the frame is the last record: a 10 x 10 grid has 101 records and the frame is
    // number 100. It must be unturned and its box must cover the whole picture.
    if (p.BorderStyle == 1) {
        const JIG_ITEM& f = s.jigs[static_cast<size_t>(n - 1)];
        if (f.MaskId != FRAME_MASK_ID || f.Rot != 0 || f.BoxX != 0 || f.BoxY != 0 ||
            f.BoxW != p.ImageW || f.BoxH != p.ImageH)
            return Damaged("the frame piece is not the whole picture");
    }

    // The origins of records with a nonzero Marker are cleared before CheckPlay runs, so whatever
    // numbers they held cannot get the file refused.
    for (TSavedPocket& k : s.play.Pockets) {
        std::array<uint8_t, SAVED_POCKET_BYTES> rec{};
        if (!c.Bytes(rec)) return Damaged(c.error);
        k = ParsePocket(rec);
        // A pocket record that is not marked keeps its frame but not its view origin.
        if (k.Marker != 0) k.OriginX = k.OriginY = 0;
    }

    // Stays -1 when the file ends after the pockets or the block there starts with another marker;
    // neither case is an error.
    s.play.WeightPiece = -1;
    if (c.f.Remaining() >= static_cast<int64_t>(SAVED_EXT_BYTES)) {
        std::array<uint8_t, SAVED_EXT_BYTES> ext{};
        if (!c.Bytes(ext)) return Damaged(c.error);
        if (GetI32(ext, 0) == SAVED_EXT_MARKER) {
            s.play.WeightPiece = GetI32(ext, 4);
            s.hasWeight = true;
        }
    }
    // Has to wait until here because the weight piece comes last in the file.
    if (std::string w = CheckPlay(s.play, p); !w.empty()) return Damaged(w);
    return TReadStep::Success();
}

} // namespace

// Returns the first reason found, or an empty string. The order matters: the sides are bounded
// before they are multiplied, and the piece counts are tied to the grid before anything is sized
// from them.
std::string CheckSavedParams(const JIG_P& p) {
    const auto bad = [](const char* what, int64_t v) {
        return std::string(what) + " " + std::to_string(v);
    };
    if (!InRange(p.ImageW, 1, MAX_JIGSAW_SIDE) || !InRange(p.ImageH, 1, MAX_JIGSAW_SIDE) ||
        int64_t{p.ImageW} * p.ImageH > MAX_JIGSAW_PIXELS)
        return "picture size " + std::to_string(p.ImageW) + " x " + std::to_string(p.ImageH);
    if (!InRange(p.TilePX, 1, MAX_PIECES) || !InRange(p.TilePY, 1, MAX_PIECES))
        return "grid " + std::to_string(p.TilePX) + " x " + std::to_string(p.TilePY);
    // The product is taken in 64 bits and must equal the stored count: a 12 x 8 grid needs a
    // TileNum of 96.
    if (int64_t{p.TilePX} * p.TilePY != p.TileNum || !InRange(p.TileNum, 1, MAX_PIECES))
        return bad("piece count", p.TileNum);
    // The frame counts as one more record, so those 96 pieces need a table of 97 with BorderStyle
    // 1 and of 96 otherwise.
    if (p.TotalTileNum != p.TileNum + (p.BorderStyle == 1 ? 1 : 0))
        return bad("piece table size", p.TotalTileNum);
    if (!InRange(p.Level, 0, MAX_LEVEL)) return bad("level", p.Level);
    if (p.Rotate > 1) return bad("rotation", p.Rotate);
    if (p.ShapeStyle > MAX_SHAPE_STYLE) return bad("shape style", p.ShapeStyle);
    for (const int32_t v : {p.MaskS, p.TileS, p.TabS, p.SnapS})
        if (!InRange(v, 0, MAX_JIGSAW_SIDE)) return bad("grid size", v);
    // Right and bottom are the last pixels inside the area. An 800 x 600 picture with a border
    // gives 20, 20, 779, 579; without one it gives 0, 0, 799, 599.
    const int32_t edge = p.BorderStyle == 1 ? FRAME_WIDTH : 0;
    if (p.JigsL != edge || p.JigsT != edge || p.JigsR != p.ImageW - edge - 1 ||
        p.JigsB != p.ImageH - edge - 1)
        return "the area of the pieces does not match the picture";
    return {};
}

// Size of a tail as BuildSavedTail writes it, extension included: for 100 pieces 44 + 11200 + 104
// + 264 = 11612 bytes. Take off SAVED_EXT_BYTES for the shortest tail the reader accepts.
int64_t SavedTailBytes(int32_t pieces) {
    return int64_t{SAVED_BKG_BYTES + SAVED_PLAY_BYTES} + int64_t{pieces} * JIG_ITEM::kBytes +
           int64_t{SAVED_POCKETS} * SAVED_POCKET_BYTES + SAVED_EXT_BYTES;
}

// Writes the fields in the order in which ParseTailHead, JIG_ITEM::FromBytes and ParsePocket take
// them apart; a change here needs the same change there and in SavedTailBytes.
std::vector<uint8_t> BuildSavedTail(const TGameState& g, const TSavedPlay& play) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(SavedTailBytes(g.PieceCount())));
    for (const int32_t v : play.BkgSettings)
        PutI32(out, v);
    PutI32(out, play.lBkg);
    for (const int32_t v : play.WinBkg)
        PutI32(out, v);
    out.insert(out.end(), play.PlayP.begin(), play.PlayP.end());
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM::Bytes b = g.table.aJigs[static_cast<size_t>(i)].ToBytes();
        out.insert(out.end(), b.begin(), b.end());
    }
    for (const TSavedPocket& k : play.Pockets) {
        out.push_back(k.Marker);
        out.push_back(k.Visible);
        for (const int32_t v : {k.FrameL, k.FrameT, k.FrameR, k.FrameB, k.OriginX, k.OriginY})
            PutI32(out, v);
    }
    PutI32(out, SAVED_EXT_MARKER);
    PutI32(out, play.WeightPiece);
    // The marker and the weight piece took 8 bytes, and 256 zeros fill the record. Without them
    // the reader would find fewer than SAVED_EXT_BYTES left and ignore the weight piece.
    out.resize(out.size() + SAVED_EXT_BYTES - 8, 0);
    return out;
}

// All four streams are encoded before the first part goes out, because the header comes first and
// its tail position depends on their sizes. The first part is the complete header, then each
// stream follows as a count with key 0 and its bytes with their own key.
bool ForEachSavedHeadPart(const TGameState& g, const TSavedExtras& x, const TSavedHeadPart& part) {
    const std::vector<uint8_t> thumb = EncodeBmp24(x.Thumb);
    const std::vector<uint8_t> picture = EncodeBmp24(g.draw.Picture[0]);
    const std::vector<uint8_t> cut = EncodeBmp24(g.draw.CutPic[0]);
    const std::vector<uint8_t> info = InfoBytes(x.Info);
    // Holds pointers to the vectors above so that the encoded pictures are not copied; those
    // vectors must outlive both loops.
    const std::array<std::pair<const std::vector<uint8_t>*, uint8_t>, 4> streams = {{
        {&thumb, PREVIEW_KEY},
        {&picture, SOLVE_PICTURE_KEY},
        {&cut, SOLVE_CUT_KEY},
        {&info, SOLVE_INFO_KEY},
    }};

    std::vector<uint8_t> head;
    head.insert(head.end(), SAVED_MAGIC.begin(), SAVED_MAGIC.end());
    PutI32(head, g.params.Cur.GameSeed);
    PutI32(head, 0); // the tail position, filled in below
    PutI32(head, static_cast<int32_t>(g.table.sJigName.size() + 1));
    head.insert(head.end(), g.table.sJigName.begin(), g.table.sJigName.end());
    head.push_back(0);
    const JIG_P::Bytes params = g.params.Cur.ToBytes();
    head.insert(head.end(), params.begin(), params.end());
    // Each stream adds a 4-byte count to its bytes. With the name "Cat" the header takes 11 + 12 +
    // 4 + 120 = 147 bytes, so streams of 1000 bytes in total put the tail at 147 + 16 + 1000 =
    // 1163.
    size_t tailPos = head.size();
    for (const auto& [bytes, key] : streams)
        tailPos += 4 + bytes->size();
    for (int i = 0; i < 4; ++i)
        head[static_cast<size_t>(SAVED_TAIL_POS_OFFSET) + static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(tailPos) >> (8 * i));
    if (!part(head, 0)) return false;
    for (const auto& [bytes, key] : streams) {
        std::vector<uint8_t> count;
        PutI32(count, static_cast<int32_t>(bytes->size()));
        if (!part(count, 0) || !part(*bytes, key)) return false;
    }
    return true;
}

// Collects the parts in one buffer and scrambles each in place after copying it, so the callback's
// input stays untouched. The callback never returns false, so the walk runs to its end and its
// result can be ignored.
std::vector<uint8_t> BuildSavedHead(const TGameState& g, const TSavedExtras& x) {
    std::vector<uint8_t> out;
    ForEachSavedHeadPart(g, x, [&](std::span<const uint8_t> plain, uint8_t key) {
        if (out.empty()) // the tail follows: room for the whole file at once
            out.reserve(static_cast<size_t>(GetI32(plain, SAVED_TAIL_POS_OFFSET)) +
                        static_cast<size_t>(SavedTailBytes(g.PieceCount())));
        // Scrambling starts at this part's own first byte; starting earlier would scramble the
        // parts before it a second time.
        const size_t start = out.size();
        out.insert(out.end(), plain.begin(), plain.end());
        Scramble(std::span(out).subspan(start), key, false);
        return true;
    });
    return out;
}

// The tail has to follow the head with nothing between them, since the head already names its own
// end as the tail position.
std::vector<uint8_t> BuildSavedGame(const TGameState& g, const TSavedExtras& x) {
    std::vector<uint8_t> out = BuildSavedHead(g, x);
    const std::vector<uint8_t> tail = BuildSavedTail(g, x.Play);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

namespace {

// Opens the saved game at `path` and reads it up to the end of the thumbnail into `s`.
TReadStep ReadUpToThumb(TByteFile& file, const std::string& path, TStaged& s) {
    // A file that cannot be opened or has the wrong magic is NotJigsaw; from the header on, each
    // refusal is reported as damage.
    if (TResult r = file.Open(path); !r) return Refuse(TReadFailure::NotJigsaw, r.message);
    TCursor c{file, {}};
    std::array<uint8_t, SAVED_MAGIC.size()> magic{};
    if (!c.Bytes(magic) || !std::equal(magic.begin(), magic.end(), SAVED_MAGIC.begin()))
        return Refuse(TReadFailure::NotJigsaw, std::string(SAVED_NOT_A_GAME));

    QUORL_TRY(ReadHeader(c, s.h));
    const int64_t tailPos = s.h.TailPos;
    // Worked out in 64 bits, so a huge tail position cannot wrap around. For 100 pieces and a tail
    // at 1163 the file needs at least 1163 + 11348 = 12511 bytes. Checking this first refuses a
    // truncated file before a picture is decoded.
    const int64_t tailBytes = SavedTailBytes(s.h.Params.TotalTileNum);
    // The tail must fit, with or without the extension record.
    if (tailPos < file.Pos() || tailPos + tailBytes - int64_t{SAVED_EXT_BYTES} > file.Size())
        return Damaged("tail position " + std::to_string(tailPos));

    std::vector<uint8_t> thumbBytes;
    if (!c.Stream(PREVIEW_KEY, thumbBytes)) return Damaged(c.error);
    TResultOf<TMyBitmap> thumb =
        LoadStoredBmp(thumbBytes, SAVED_MAX_THUMB_SIDE, SAVED_MAX_THUMB_SIDE);
    if (!thumb) return Damaged("thumbnail: " + thumb.message);
    s.thumb = std::move(*thumb);
    return TReadStep::Success();
}

// The header's parameters as the open dialog keeps them: one side, after the thumbnail.
JIG_P PendingParams(const THeader& h, int64_t afterThumb) {
    // Works on a copy, so the header in TStaged keeps the values read from the file.
    JIG_P params = h.Params;
    params.SideNum = 1;
    params.SideIndex = 0;
    params.SideOffset[1] = static_cast<int32_t>(afterThumb);
    return params;
}

// hasWeight is set only by ReadGameBody, so after a mere header read the result says false.
TSavedRead ReadFacts(const TStaged& s) {
    return {s.h.Name, s.h.Seed, s.h.TailPos, s.hasWeight};
}

} // namespace

TResultOf<TSavedHeader, TReadFailure> ReadSavedGameHeader(const std::string& path) {
    TByteFile file;
    TStaged s;
    QUORL_TRY(ReadUpToThumb(file, path, s));
    TSavedHeader header;
    // file.Pos() must be taken right after ReadUpToThumb, while the file still stands at the end
    // of the thumbnail stream.
    header.Params = PendingParams(s.h, file.Pos());
    header.Thumb = std::move(s.thumb);
    header.Read = ReadFacts(s);
    return header;
}

// Works in two stages: everything is read and checked into `s`, then moved into `g` and `x`. Each
// refusal returns during the first stage.
TResultOf<TSavedRead, TReadFailure> ReadSavedGame(TGameState& g, const std::string& path,
                                                  TSavedExtras& x) {
    TByteFile file;
    TStaged s;
    QUORL_TRY(ReadUpToThumb(file, path, s));
    // Kept now because ReadGameBody moves the file position on to the tail.
    const int64_t afterThumb = file.Pos();
    try {
        // A new cursor is enough to carry on, as the position lives in the file object and not in
        // the cursor.
        TCursor c{file, {}};
        QUORL_TRY(ReadGameBody(c, s));
    } catch (const std::exception& e) { // out of memory for the pictures
        return Refuse(TReadFailure::Failed, e.what());
    }

    // Every check has passed: the loaded game replaces the current one.
    const JIG_P params = PendingParams(s.h, afterThumb);
    // From here on `g` and `x` change step by step with no way back. A new check belongs above
    // this point, or a refusal would leave a mixture of two games.
    g.params.Pending = params;
    g.params.Cur = params;
    g.table.aJigs = std::move(s.jigs);
    // Runs after the parameters and the piece records are in place, so the geometry is worked out
    // from the loaded game and not from the one it replaces.
    for (int32_t i = 0; i < g.PieceCount(); ++i)
        g.UpdateJigGeometry(i);
    g.draw.Picture[0] = std::move(s.picture);
    g.draw.CutPic[0] = std::move(s.cut);
    // Entries 1 to 3 still belong to the previous game, as do the wood maps below. Dropping them
    // keeps its images from being used with the new pieces.
    for (size_t r = 1; r < 4; ++r) {
        g.draw.Picture[r].Release();
        g.draw.CutPic[r].Release();
    }
    for (TWoodMap& m : g.draw.WoodMap)
        m = TWoodMap{};
    g.SortOrder();
    // Copied and not moved, because ReadFacts still takes the name from `s` for the result.
    g.table.sJigName = s.h.Name;
    x.Thumb = std::move(s.thumb);
    x.Info = std::move(s.info);
    x.Play = s.play;
    return ReadFacts(s);
}

} // namespace quorl
