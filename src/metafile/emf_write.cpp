/*
 * Appends records to one growing byte buffer in the order the calls arrive, so an object has to be
 * created before it is selected and a path begun before it is ended. Begin reserves a zeroed
 * record and returns its offset, and the methods write their fields relative to that offset. The
 * running totals records_ and handles_ are kept along the way; Finish adds the end record and puts
 * the totals into the header of a copy.
 */
#include "metafile/emf_write.h"

#include <algorithm>

namespace quorl {

// Bounds and Frame have inclusive edges, so a drawing 100 wide stores 99 in both. The byte, record
// and handle totals stay zero here because they are known only in Finish.
TEmfWriter::TEmfWriter(int32_t w, int32_t h) {
    const size_t at = Begin(EMR_HEADER, EMF_HEADER_SIZE);
    WriteI32(bytes_, at + EMF_HDR_BOUNDS, 0);
    WriteI32(bytes_, at + EMF_HDR_BOUNDS + 4, 0);
    WriteI32(bytes_, at + EMF_HDR_BOUNDS + 8, w - 1);
    WriteI32(bytes_, at + EMF_HDR_BOUNDS + 12, h - 1);
    WriteI32(bytes_, at + EMF_HDR_FRAME, 0);
    WriteI32(bytes_, at + EMF_HDR_FRAME + 4, 0);
    WriteI32(bytes_, at + EMF_HDR_FRAME + 8, w - 1);
    WriteI32(bytes_, at + EMF_HDR_FRAME + 12, h - 1);
    Put32(at + EMF_HDR_SIGNATURE, EMF_SIGNATURE);
    Put32(at + EMF_HDR_VERSION, EMF_VERSION);
    // 10000 pixels on 100 mm: a pixel is 0.01 mm.
    WriteI32(bytes_, at + EMF_HDR_DEVICE, 10000);
    WriteI32(bytes_, at + EMF_HDR_DEVICE + 4, 10000);
    WriteI32(bytes_, at + EMF_HDR_MILLIMETERS, 100);
    WriteI32(bytes_, at + EMF_HDR_MILLIMETERS + 4, 100);
}

// Returns an offset and not a pointer, since a later resize can move the buffer. The size is
// stored as given, so callers round it up to a multiple of 4 beforehand; bytes they leave
// unwritten stay zero.
size_t TEmfWriter::Begin(uint32_t type, size_t size) {
    const size_t at = bytes_.size();
    bytes_.resize(at + size, 0);
    Put32(at, type);
    Put32(at + 4, static_cast<uint32_t>(size));
    // records_ starts at 1 for the header, so counting that record here would count it twice.
    if (type != EMR_HEADER) ++records_;
    return at;
}

void TEmfWriter::CreatePen(uint32_t handle, uint32_t style, int32_t width, TColor c) {
    const size_t at = Begin(EMR_CREATEPEN, 28);
    Put32(at + 8, handle);
    Put32(at + EMF_PEN_STYLE, style);
    WriteI32(bytes_, at + EMF_PEN_WIDTH, width);
    WriteI32(bytes_, at + 24, c);
    // The table size is the highest handle plus one, as entry 0 belongs to the metafile itself:
    // handles 1 and 3 give 4.
    handles_ = std::max<uint16_t>(handles_, static_cast<uint16_t>(handle + 1));
}

void TEmfWriter::ExtCreatePen(uint32_t handle, uint32_t style, int32_t width, TColor c) {
    const size_t at = Begin(EMR_EXTCREATEPEN, 52);
    Put32(at + 8, handle);
    Put32(at + 12, 52); // no bitmap: its offsets point at the record's end, sizes 0
    Put32(at + 20, 52);
    Put32(at + EMF_EXTPEN_STYLE, style);
    WriteI32(bytes_, at + EMF_EXTPEN_WIDTH, width);
    WriteI32(bytes_, at + 40, c);
    handles_ = std::max<uint16_t>(handles_, static_cast<uint16_t>(handle + 1));
}

void TEmfWriter::CreateBrush(uint32_t handle, uint32_t style, TColor c) {
    const size_t at = Begin(EMR_CREATEBRUSHINDIRECT, 24);
    Put32(at + 8, handle);
    Put32(at + EMF_BRUSH_STYLE, style);
    WriteI32(bytes_, at + 16, c);
    handles_ = std::max<uint16_t>(handles_, static_cast<uint16_t>(handle + 1));
}

void TEmfWriter::SelectObject(uint32_t handle) {
    Put32(Begin(EMR_SELECTOBJECT, 12) + 8, handle);
}

void TEmfWriter::DeleteObject(uint32_t handle) {
    Put32(Begin(EMR_DELETEOBJECT, 12) + 8, handle);
}

void TEmfWriter::SetPolyFillMode(uint32_t mode) {
    Put32(Begin(EMR_SETPOLYFILLMODE, 12) + 8, mode);
}

void TEmfWriter::SetColor(uint32_t type, TColor c) {
    WriteI32(bytes_, Begin(type, 12) + 8, c);
}

void TEmfWriter::SetPixel(TEmfPoint p, TColor c) {
    const size_t at = Begin(EMR_SETPIXELV, 20);
    WriteI32(bytes_, at + 8, p.x);
    WriteI32(bytes_, at + 12, p.y);
    WriteI32(bytes_, at + 16, c);
}

void TEmfWriter::FloodFill(TEmfPoint p, TColor c) {
    const size_t at = Begin(EMR_EXTFLOODFILL, 24);
    WriteI32(bytes_, at + 8, p.x);
    WriteI32(bytes_, at + 12, p.y);
    WriteI32(bytes_, at + 16, c);
    Put32(at + 20, 1); // FLOODFILLSURFACE
}

void TEmfWriter::Poly(uint32_t type, std::span<const TEmfPoint> pts) {
    // The 16-bit types are numbered from EMR_POLYBEZIER16 upwards, so one comparison picks the
    // point size: three points take 12 bytes there and 24 otherwise.
    const bool small = type >= EMR_POLYBEZIER16;
    const size_t each = small ? 4 : 8;
    const size_t at = Begin(type, EMF_POLY_POINTS + ((pts.size() * each + 3) & ~size_t{3}));
    // Without points the bounds stay 0, 0, -1, -1, which is an empty rectangle when edges are
    // inclusive.
    int32_t l = 0, t = 0, r = -1, b = -1;
    if (!pts.empty()) {
        l = r = pts[0].x;
        t = b = pts[0].y;
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        l = std::min(l, pts[i].x), r = std::max(r, pts[i].x);
        t = std::min(t, pts[i].y), b = std::max(b, pts[i].y);
        const size_t p = at + EMF_POLY_POINTS + i * each;
        if (small) {
            WriteI16(bytes_, p, static_cast<int16_t>(pts[i].x));
            WriteI16(bytes_, p + 2, static_cast<int16_t>(pts[i].y));
        } else {
            WriteI32(bytes_, p, pts[i].x);
            WriteI32(bytes_, p + 4, pts[i].y);
        }
    }
    WriteI32(bytes_, at + 8, l);
    WriteI32(bytes_, at + 12, t);
    WriteI32(bytes_, at + 16, r);
    WriteI32(bytes_, at + 20, b);
    Put32(at + EMF_POLY_COUNT, static_cast<uint32_t>(pts.size()));
}

void TEmfWriter::MoveTo(TEmfPoint p) {
    const size_t at = Begin(EMR_MOVETOEX, 16);
    WriteI32(bytes_, at + EMF_POINT, p.x);
    WriteI32(bytes_, at + EMF_POINT + 4, p.y);
}

void TEmfWriter::LineTo(TEmfPoint p) {
    const size_t at = Begin(EMR_LINETO, 16);
    WriteI32(bytes_, at + EMF_POINT, p.x);
    WriteI32(bytes_, at + EMF_POINT + 4, p.y);
}

void TEmfWriter::BeginPath() {
    Begin(EMR_BEGINPATH, 8);
}
void TEmfWriter::EndPath() {
    Begin(EMR_ENDPATH, 8);
}
void TEmfWriter::CloseFigure() {
    Begin(EMR_CLOSEFIGURE, 8);
}
// The path records carry a bounds rectangle nobody reads.
void TEmfWriter::FillPath() {
    Begin(EMR_FILLPATH, 24);
}
void TEmfWriter::StrokeAndFillPath() {
    Begin(EMR_STROKEANDFILLPATH, 24);
}
void TEmfWriter::StrokePath() {
    Begin(EMR_STROKEPATH, 24);
}

void TEmfWriter::Raw(uint32_t type, std::span<const uint8_t> body) {
    // A body of 5 bytes takes 8, which makes a record of 16; the three padding bytes are the zeros
    // from Begin.
    const size_t at = Begin(type, 8 + ((body.size() + 3) & ~size_t{3}));
    std::copy(body.begin(), body.end(), bytes_.begin() + static_cast<ptrdiff_t>(at + 8));
}

// Works on a copy, so the writer can take more records and be finished again. The end record is
// written by hand because Begin would add it to bytes_.
std::vector<uint8_t> TEmfWriter::Finish() const {
    std::vector<uint8_t> out = bytes_;
    const size_t at = out.size();
    out.resize(at + 20, 0);
    WriteU32(out, at, EMR_EOF);
    WriteU32(out, at + 4, 20);
    WriteU32(out, at + 12, 16); // palette offset: no entries
    WriteU32(out, at + 16, 20); // the record's own size, last
    WriteU32(out, EMF_HDR_BYTES, static_cast<uint32_t>(out.size()));
    // The extra one is the end record: a header and two more records make records_ 3 and the
    // stored count 4.
    WriteU32(out, EMF_HDR_RECORDS, records_ + 1);
    WriteU16(out, EMF_HDR_HANDLES, handles_);
    return out;
}

} // namespace quorl
