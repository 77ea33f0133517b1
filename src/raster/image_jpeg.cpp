// JPEG reading and writing through libjpeg-turbo.
//
// libjpeg's default error handler ends the process; ours jumps back with the formatted message
// instead. As with libpng, the functions that call setjmp keep only plain data in their frame.
// clang-format off
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "raster/image_io.h"
#include "raster/image_limits.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace quorl {
namespace {

struct JpegError {
    jpeg_error_mgr mgr{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    // A premature end of data is only a warning to libjpeg (it pads the picture with grey);
    // while pixel rows are still missing we treat it as the failure it is.
    bool failOnEndOfData = true;
    // The data lacked its end marker and we supplied one: running into a marker in the middle
    // of the pixel data then means the file was cut short.
    bool endMarkerAdded = false;
};

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level >= 0) return; // trace output
    cinfo->err->num_warnings++;
    const int code = cinfo->err->msg_code;
    if (err->failOnEndOfData &&
        (code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && err->endMarkerAdded))) {
        std::strcpy(err->message, "JPEG data is truncated");
        std::longjmp(err->jump, 1);
    }
    // Other warnings (stray bytes between markers and the like) leave a usable picture.
}

void OnOutputMessage(j_common_ptr) {}

void InstallErrorHandler(JpegError& err) {
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnErrorExit;
    err.mgr.emit_message = OnEmitMessage;
    err.mgr.output_message = OnOutputMessage;
}

// CMYK pixels as libjpeg hands them out; Adobe's files store the inks inverted.
void CmykRowToBgr(const uint8_t* cmyk, uint8_t* bgr, int32_t width, bool inverted) {
    for (int32_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = static_cast<uint8_t>(y * k / 255);
        bgr[1] = static_cast<uint8_t>(m * k / 255);
        bgr[2] = static_cast<uint8_t>(c * k / 255);
    }
}

// Decodes into `out` (scratch holds one CMYK row when needed); on failure `out` may hold a
// half-filled picture the caller throws away.
bool DecodeJpeg(JpegError& err, std::span<const uint8_t> data, TMyBitmap& out, TMyBitmap& scratch) {
    jpeg_decompress_struct cinfo{};
    cinfo.err = &err.mgr;
    InstallErrorHandler(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        std::strcpy(err.message, "picture too large");
        std::longjmp(err.jump, 1);
    }

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
    const auto w = static_cast<int32_t>(cinfo.output_width);
    const auto h = static_cast<int32_t>(cinfo.output_height);
    if (!PictureFitsInMemory(w, h, 4)) {
        std::strcpy(err.message, "picture too large");
        std::longjmp(err.jump, 1);
    }
    jpeg_start_decompress(&cinfo);

    bool allocated = true;
    bool made = false;
    try {
        made = out.Create24(w, h) && (!cmyk || scratch.Create32(w, 1));
    } catch (...) {
        allocated = false;
    }
    if (!allocated || !made) {
        std::strcpy(err.message, allocated ? "picture too large" : "out of memory");
        std::longjmp(err.jump, 1);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        const auto y = static_cast<int32_t>(cinfo.output_scanline);
        JSAMPROW row = cmyk ? scratch.RowPtr(0) : out.RowPtr(y);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            std::strcpy(err.message, "JPEG decoding stopped early");
            std::longjmp(err.jump, 1);
        }
        if (cmyk) CmykRowToBgr(scratch.RowPtr(0), out.RowPtr(y), w, cinfo.saw_Adobe_marker);
    }
    // Every row is in: a missing end marker no longer matters.
    err.failOnEndOfData = false;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct JpegOutput {
    unsigned char* buffer = nullptr; // malloc'ed by libjpeg
    unsigned long size = 0;
};

bool EncodeJpegInto(JpegError& err, JpegOutput& output, const TMyBitmap& source, int quality) {
    jpeg_compress_struct cinfo{};
    cinfo.err = &err.mgr;
    InstallErrorHandler(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &output.buffer, &output.size);
    cinfo.image_width = static_cast<JDIMENSION>(source.Width());
    cinfo.image_height = static_cast<JDIMENSION>(source.Height());
    cinfo.input_components = source.bytesPerPixel();
    cinfo.in_color_space = source.bytesPerPixel() == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo); // YCbCr with a JFIF header, baseline Huffman coding
    cinfo.write_JFIF_header = TRUE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, but the compressor only reads the row.
        JSAMPROW row =
            const_cast<uint8_t*>(source.RowPtr(static_cast<int32_t>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

TResultOf<TMyBitmap> LoadJpeg(std::span<const uint8_t> data) {
    if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return TResult::Failure("JPEG: not a JPEG file");
    JpegError err;
    // Some writers leave out the final end marker; such a file is complete all the same.
    std::vector<uint8_t> completed;
    if (data[data.size() - 2] != 0xFF || data[data.size() - 1] != 0xD9) {
        completed.reserve(data.size() + 2);
        completed.assign(data.begin(), data.end());
        completed.push_back(0xFF);
        completed.push_back(0xD9);
        data = completed;
        err.endMarkerAdded = true;
    }
    TMyBitmap decoded, scratch;
    if (!DecodeJpeg(err, data, decoded, scratch))
        return TResult::Failure(std::string("JPEG: ") + err.message);
    return decoded;
}

std::vector<uint8_t> EncodeJpeg(const TMyBitmap& source, int quality) {
    std::vector<uint8_t> out;
    if (source.Width() <= 0 || source.Height() <= 0) return out;
    if (source.bytesPerPixel() != 3 && source.bytesPerPixel() != 4) return out;
    JpegError err;
    JpegOutput output;
    const bool ok = EncodeJpegInto(err, output, source, ClampRange(quality, 1, 100));
    if (ok && output.buffer != nullptr) out.assign(output.buffer, output.buffer + output.size);
    std::free(output.buffer);
    return out;
}

} // namespace quorl
