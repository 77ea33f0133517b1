// Fitting a picture into a fixed-size preview box.
#include "raster/compositing.h"
#include "raster/image_io.h"

namespace quorl {

// Paints a picture, shrunk if needed and centred, into a preview, with an optional overlay and an
// optional full-size copy of the source. An empty source, or one not 3 or 4 bytes per pixel,
// counts as 0 x 0: the background and overlay are still drawn, and the copy becomes empty.
void FitThumb(TMyBitmap& target, int32_t w, int32_t h, const TMyBitmap* overlay, TMyBitmap* copy,
              TColor background, bool reset, const TMyBitmap& source) {
    const bool usable = source.Width() > 0 && source.Height() > 0 &&
                        (source.bytesPerPixel() == 3 || source.bytesPerPixel() == 4);
    const int64_t W = usable ? source.Width() : 0;
    const int64_t H = usable ? source.Height() : 0;

    // Only ever shrunk: fit the height first, then the width if it still sticks out.
    int64_t cx = W, cy = H;
    if (W > w || H > h) {
        // In 64 bits, so the products cannot overflow. A 400 x 200 picture in a 180 x 135 box
        // first gets 270 x 135, then 180 x 90.
        cx = h * W / H;
        cy = h;
        if (cx > w) {
            cx = w;
            cy = w * H / W;
        }
    }

    if (reset && !target.Create24(w, h)) return;
    FillBox(target, 0, 0, target.Width(), target.Height(), background);

    const auto left = static_cast<int32_t>((w - cx) / 2);
    const auto top = static_cast<int32_t>((h - cy) / 2);
    const auto boxW = static_cast<int32_t>(cx);
    const auto boxH = static_cast<int32_t>(cy);
    // A very thin picture can round down to nothing: 1000 x 1 in 180 x 135 gives a height of 0.
    if (boxW > 0 && boxH > 0) {
        if (W > 180 || H > 135) {
            // The scaler works on 24-bit pictures only.
            TMyBitmap opaque;
            const TMyBitmap* from = &source;
            if (source.bytesPerPixel() != 3) {
                opaque.CopyFromBitmap(source);
                from = &opaque;
            }
            TMyBitmap fitted;
            if (fitted.Create24(boxW, boxH)) {
                ScaleBilinear(fitted, *from);
                CopyBlock(target, left, top, boxW, boxH, fitted, 0, 0);
            }
        } else {
            CopyBlock(target, left, top, boxW, boxH, source, 0, 0);
        }
    }

    if (overlay != nullptr && overlay->Width() > 0) {
        // One pixel up and left of the picture, but not past the edge.
        const int32_t ox = left > 0 ? left - 1 : left;
        const int32_t oy = top > 0 ? top - 1 : top;
        CopyBlock(target, ox, oy, overlay->Width(), overlay->Height(), *overlay, 0, 0);
    }

    if (copy != nullptr) {
        if (usable)
            copy->CopyFromBitmap(source);
        else
            static_cast<void>(copy->Create24(0, 0)); // empty: cannot fail
    }
}

} // namespace quorl
