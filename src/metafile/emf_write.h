// Writes Enhanced Metafile drawings record by record: the figure library's generator draws its
// silhouettes with it, and the tests build drawings with it.
#pragma once

#include "metafile/emf_records.h"
#include "raster/my_bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

struct TEmfPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TEmfPoint&, const TEmfPoint&) = default;
};

class TEmfWriter {
public:
    // A w x h drawing: Bounds 0..w - 1 by 0..h - 1, and a reference device on which one pixel
    // is one hundredth of a millimetre, so that the Frame has the same numbers as the Bounds.
    TEmfWriter(int32_t w, int32_t h);

    void CreatePen(uint32_t handle, uint32_t style, int32_t width, TColor c);
    void ExtCreatePen(uint32_t handle, uint32_t style, int32_t width, TColor c);
    void CreateBrush(uint32_t handle, uint32_t style, TColor c);
    void SelectObject(uint32_t handle);
    void DeleteObject(uint32_t handle);
    void SetPolyFillMode(uint32_t mode);
    void SetColor(uint32_t type, TColor c); // text or background colour
    void SetPixel(TEmfPoint p, TColor c);
    void FloodFill(TEmfPoint p, TColor c);

    // Point records; `type` is one of the polyline, polygon and Bézier types, 32-bit or 16-bit
    // (16-bit points are stored as given, truncated to 16 bits).
    void Poly(uint32_t type, std::span<const TEmfPoint> pts);
    void MoveTo(TEmfPoint p);
    void LineTo(TEmfPoint p);
    void BeginPath();
    void EndPath();
    void CloseFigure();
    void FillPath();
    void StrokeAndFillPath();
    void StrokePath();
    // Any record: the type and the bytes after the 8-byte record header (padded to 4).
    void Raw(uint32_t type, std::span<const uint8_t> body);

    // The drawing with its end-of-file record, the header's totals filled in.
    [[nodiscard]] std::vector<uint8_t> Finish() const;

private:
    size_t Begin(uint32_t type, size_t size);
    void Put32(size_t at, uint32_t v) { WriteU32(bytes_, at, v); }

    std::vector<uint8_t> bytes_;
    uint32_t records_ = 1;
    uint16_t handles_ = 1;
};

} // namespace quorl
