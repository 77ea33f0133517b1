/*
 * Decodes JPEG data into 24-bit bitmaps, letting libjpeg shrink the picture as it decodes. The
 * file variant reads the bytes and hands them to the memory variant, which moves the finished
 * bitmap to the caller only on success. Failures during the decode, whether raised by libjpeg or
 * by the size checks, jump back to one cleanup point.
 */
#include "browser/thumb_decode.h"

// clang-format off
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include "base/text_and_files.h"
#include "raster/image_io.h"
#include "raster/image_limits.h"

#include <csetjmp>
#include <vector>

namespace quorl {
namespace {

// The manager must stay the first member: the error handler gets only its address and casts that
// to the whole struct.
struct ScaledError {
    jpeg_error_mgr mgr{};
    std::jmp_buf jump{};
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ScaledError*>(cinfo->err)->jump, 1);
}
// Warnings, such as for data that ends early, are dropped and decoding goes on.
void OnMessage(j_common_ptr, int) {}

// Keeps only plain data in the frame that calls setjmp.
bool Decode(ScaledError& err, std::span<const uint8_t> data, int32_t maxW, int32_t maxH,
            TMyBitmap& out) {
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    err.mgr.emit_message = OnMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Even a reduced decode keeps whole-picture buffers for some files: check the full size.
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) longjmp(err.jump, 1);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        longjmp(err.jump, 1); // rare; the full decoder handles them
    cinfo.out_color_space = JCS_EXT_BGR;
    cinfo.scale_num = 1;
    cinfo.scale_denom =
        static_cast<unsigned>(JpegReduction(static_cast<int32_t>(cinfo.image_width),
                                            static_cast<int32_t>(cinfo.image_height), maxW, maxH));
    cinfo.dct_method = JDCT_IFAST;
    // Gives the reduced size before jpeg_start_decompress allocates for it, so the check below can
    // still refuse.
    jpeg_calc_output_dimensions(&cinfo);
    const auto w = static_cast<int32_t>(cinfo.output_width);
    const auto h = static_cast<int32_t>(cinfo.output_height);
    if (!PictureFitsInMemory(w, h, 3)) longjmp(err.jump, 1);
    jpeg_start_decompress(&cinfo);
    if (!out.Create24(w, h)) longjmp(err.jump, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.RowPtr(static_cast<int32_t>(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) longjmp(err.jump, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

// For 1000 x 750 and limits of 180 x 135, 500 x 375 and 250 x 187 still cover the limits but 125 x
// 93 does not, so the result is 4.
int JpegReduction(int32_t w, int32_t h, int32_t maxW, int32_t maxH) {
    int d = 1;
    while (d < 8 && w / (d * 2) >= maxW && h / (d * 2) >= maxH)
        d *= 2;
    return d;
}

bool LoadJpegScaled(TMyBitmap& target, std::span<const uint8_t> data, int32_t maxW, int32_t maxH) {
    ScaledError err;
    // Owned by this frame, not Decode's, so a longjmp skips no destructor of it.
    TMyBitmap out;
    if (!Decode(err, data, maxW, maxH, out)) return false;
    target = std::move(out);
    return true;
}

bool LoadJpegFileScaled(TMyBitmap& target, const std::string& path, int32_t maxW, int32_t maxH) {
    const TResultOf<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    return bytes && LoadJpegScaled(target, *bytes, maxW, maxH);
}

} // namespace quorl
