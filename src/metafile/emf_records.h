// The part of the Enhanced Metafile format the figure drawings use: record types, the byte
// offsets of the fields we read or change, little-endian access, and a walk over the records
// that stops at the first record whose length does not fit.
//
// Every record starts with its type and its size in bytes (both u32); the size covers the
// whole record and is a multiple of 4. Points are PointL (two i32) or PointS (two i16).
#pragma once

#include "raster/little_endian.h"

#include <cstdint>
#include <span>

namespace quorl {

// Record types, as the format names them.
enum TEmrType : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_EXTFLOODFILL = 53,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_EXTCREATEPEN = 95,
};

// The header record: Bounds (RectL, inclusive, logical units), Frame (RectL, inclusive,
// hundredths of a millimetre), the signature " EMF", version, file size, record count, handle
// count, description, palette, and the reference device's size in pixels and millimetres.
inline constexpr size_t EMF_HDR_BOUNDS = 8;
inline constexpr size_t EMF_HDR_FRAME = 24;
inline constexpr size_t EMF_HDR_SIGNATURE = 40;
inline constexpr size_t EMF_HDR_VERSION = 44;
inline constexpr size_t EMF_HDR_BYTES = 48;
inline constexpr size_t EMF_HDR_RECORDS = 52;
inline constexpr size_t EMF_HDR_HANDLES = 56;
inline constexpr size_t EMF_HDR_DESCRIPTION = 60; // count, then offset
inline constexpr size_t EMF_HDR_PALETTE = 68;
inline constexpr size_t EMF_HDR_DEVICE = 72;
inline constexpr size_t EMF_HDR_MILLIMETERS = 80;
inline constexpr size_t EMF_HEADER_SIZE = 88;
inline constexpr uint32_t EMF_SIGNATURE = 0x464D4520; // " EMF"
inline constexpr uint32_t EMF_VERSION = 0x00010000;

// Polyline, polygon and Bézier records: Bounds (RectL), the point count, then the points.
inline constexpr size_t EMF_POLY_COUNT = 24;
inline constexpr size_t EMF_POLY_POINTS = 28;
// Move-to and line-to: one PointL after the record header.
inline constexpr size_t EMF_POINT = 8;

// Objects: the pen's and the brush's style, the pen's width (a PointL whose x counts).
inline constexpr size_t EMF_PEN_STYLE = 12;
inline constexpr size_t EMF_PEN_WIDTH = 16;
inline constexpr size_t EMF_BRUSH_STYLE = 12;
inline constexpr size_t EMF_EXTPEN_STYLE = 28;
inline constexpr size_t EMF_EXTPEN_WIDTH = 32;
inline constexpr uint32_t EMF_PS_NULL = 5;
inline constexpr uint32_t EMF_PS_STYLE_MASK = 0x0F;
inline constexpr uint32_t EMF_BS_NULL = 1;
// Stock objects carry the high bit in their handle.
inline constexpr uint32_t EMF_STOCK = 0x80000000;
inline constexpr uint32_t EMF_NULL_BRUSH = 5;
inline constexpr uint32_t EMF_WHITE_PEN = 6;
inline constexpr uint32_t EMF_BLACK_PEN = 7;
inline constexpr uint32_t EMF_NULL_PEN = 8;
inline constexpr uint32_t EMF_ALTERNATE = 1;
inline constexpr uint32_t EMF_WINDING = 2;

// One record of a drawing: where it starts and how long it is.
struct TEmfRecord {
    uint32_t type = 0;
    size_t at = 0;
    size_t size = 0;
};

enum class TEmfWalk {
    End,    // reached the end-of-file record or the end of the data
    Broken, // a record's length is below 8, not a multiple of 4, or runs past the data
    Stopped // the visitor asked to stop
};

// Calls fn(record) for every record in order; fn returns false to stop. The end-of-file
// record is visited too.
template <class Fn>
TEmfWalk WalkEmf(std::span<const uint8_t> emf, Fn&& fn) {
    size_t at = 0;
    while (at < emf.size()) {
        if (emf.size() - at < 8) return TEmfWalk::Broken;
        const uint32_t type = ReadU32(emf, at), size = ReadU32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || size > emf.size() - at) return TEmfWalk::Broken;
        if (!fn(TEmfRecord{type, at, size})) return TEmfWalk::Stopped;
        if (type == EMR_EOF) return TEmfWalk::End;
        at += size;
    }
    return TEmfWalk::End;
}

// The point list of a polyline, polygon or Bézier record: count, size per point, and whether
// the points are 16-bit. False for other types and for a count that does not fit the record.
struct TEmfPoints {
    size_t first = 0; // offset of the first point within the drawing
    size_t count = 0;
    bool small = false; // PointS
};
inline bool IsPolyRecord(uint32_t type) {
    return (type >= EMR_POLYBEZIER && type <= EMR_POLYBEZIERTO) ||
           (type >= EMR_POLYBEZIER16 && type <= EMR_POLYBEZIERTO16);
}
inline bool EmfPointList(std::span<const uint8_t> emf, const TEmfRecord& r, TEmfPoints& pts) {
    if (!IsPolyRecord(r.type) || r.size < EMF_POLY_POINTS) return false;
    const uint32_t count = ReadU32(emf, r.at + EMF_POLY_COUNT);
    pts.small = r.type >= EMR_POLYBEZIER16;
    const size_t each = pts.small ? 4 : 8;
    if (count > (r.size - EMF_POLY_POINTS) / each) return false;
    pts.first = r.at + EMF_POLY_POINTS;
    pts.count = count;
    return true;
}

} // namespace quorl
