// PNG reading and writing through libpng.
//
// libpng reports errors by longjmp. The functions that call setjmp keep only plain data in their
// own frame (no objects with destructors), so a jump never skips a destructor; everything that
// owns memory lives in the caller's frame.
#include "raster/image_io.h"
#include "raster/image_limits.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <png.h>

namespace quorl {
namespace {

// Serves as both the error pointer and the I/O pointer of one decode. It lives in LoadPng's frame,
// so the message is still readable after the jump. pos never exceeds size.
struct PngReadState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char message[192] = {};
};

// The vector belongs to EncodePng; this only points at it.
struct PngWriteState {
    std::vector<uint8_t>* out = nullptr;
    char message[192] = {};
};

void CopyMessage(char (&dst)[192], const char* text) {
    std::strncpy(dst, text != nullptr ? text : "unknown error", sizeof dst - 1);
    // strncpy adds no terminator when the text fills the space, so text over 191 characters is cut
    // and closed here.
    dst[sizeof dst - 1] = '\0';
}

// libpng requires its error handler not to return. The text is copied first, then the jump lands
// at the setjmp in DecodePng, which frees the libpng structs.
[[noreturn]] void OnReadError(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    CopyMessage(state->message, text);
    png_longjmp(png, 1);
}

[[noreturn]] void OnWriteError(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    CopyMessage(state->message, text);
    png_longjmp(png, 1);
}

// Harmless oddities (unknown chunks, odd gamma values) must neither stop decoding nor clutter
// the terminal.
void OnWarning(png_structp, png_const_charp) {}

// libpng expects exactly `length` bytes from this callback, so a short supply has to end in an
// error rather than a partial copy.
void ReadFromMemory(png_structp png, png_bytep dst, png_size_t length) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to pos, which could overflow. With size 100 and
    // pos 90, a request for 20 exceeds the remaining 10 and fails.
    if (length > state->size - state->pos) png_error(png, "PNG data is truncated");
    std::memcpy(dst, state->data + state->pos, length);
    state->pos += length;
}

void WriteToVector(png_structp png, png_bytep src, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    // The flag carries the failure out of the handler: no exception may travel through libpng's C
    // frames, and png_error must not jump out of a catch block before the exception object is
    // released.
    bool ok = true;
    try {
        state->out->insert(state->out->end(), src, src + length);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

// The vector needs no flushing, but passing null would make libpng fall back to its own flush for
// a FILE.
void FlushNothing(png_structp) {}

// Decodes into `out`; on failure `out` may hold a half-filled picture the caller throws away.
bool DecodePng(PngReadState& state, TMyBitmap& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnReadError, OnWarning);
    if (png == nullptr) {
        CopyMessage(state.message, "cannot start the PNG decoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        CopyMessage(state.message, "cannot start the PNG decoder");
        return false;
    }
    // Once every row is in, a fault in the trailing chunks no longer spoils the picture.
    volatile bool rowsDone = false;
    // Every png_error below comes back here a second time. rowsDone is volatile because a plain
    // local changed after setjmp has no dependable value after the jump; png and info are set
    // before it and stay unchanged until they are destroyed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return rowsDone;
    }
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_set_read_fn(png, &state, ReadFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // The limits given to libpng bound each side alone, while this also bounds the area: 32767 x
    // 32767 passes there and is refused here.
    if (!PictureSizeAllowed(width, height)) png_error(png, "picture too large");
    // Deflate never packs more than 1032 bytes into one, so a header promising far more rows
    // than the file could hold is refused before anything is allocated for them.
    const double rawBytes = (static_cast<double>(png_get_rowbytes(png, info)) + 1) * height;
    if (rawBytes > 1040.0 * static_cast<double>(state.size) + 4096)
        png_error(png, "PNG data is too short for the picture size it declares");
    // These conversions bring every colour type to 8-bit samples in three or four channels. A
    // 2-bit grey picture with a tRNS chunk, for instance, is widened to 8 bits, gains alpha and
    // then becomes four channels.
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Surfaces store blue first; alpha stays last.
    png_set_bgr(png);
    // Has to be requested before png_read_update_info. It gives 1 pass for a plain picture and 7
    // for an interlaced one.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Only after the update do these queries describe the converted rows instead of the file's
    // own.
    const int channels = png_get_channels(png, info);
    if ((channels != 3 && channels != 4) || png_get_bit_depth(png, info) != 8)
        png_error(png, "unsupported PNG pixel layout");
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(height);
    if (!PictureFitsInMemory(w, h, channels)) png_error(png, "picture too large");
    // As in WriteToVector, the outcome leaves the try block in flags, so the jump happens once the
    // handler and the temporary TResult are gone.
    bool allocated = true;
    bool made = false;
    try {
        made = static_cast<bool>(channels == 4 ? out.Create32(w, h) : out.Create24(w, h));
    } catch (...) {
        allocated = false;
    }
    if (!allocated) png_error(png, "out of memory");
    if (!made) png_error(png, "picture too large");
    // png_read_row writes this many bytes straight into the surface, so a longer row would run
    // over its neighbour.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * channels)
        png_error(png, "unexpected PNG row size");

    // Each pass visits all rows again with the same memory, because libpng merges the new pixels
    // into those left by earlier passes.
    for (int pass = 0; pass < passes; ++pass)
        for (int32_t y = 0; y < h; ++y)
            png_read_row(png, out.RowPtr(y), nullptr);
    // Must be set before png_read_end: an error there jumps back to the setjmp, which then still
    // reports success.
    rowsDone = true;
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Relies on EncodePng having checked for positive sides and 3 or 4 bytes per pixel. After a
// failure the vector may hold part of a file, which EncodePng clears.
bool EncodePngInto(PngWriteState& state, const TMyBitmap& source) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnWriteError, OnWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &state, WriteToVector, FlushNothing);
    const int colorType =
        source.bytesPerPixel() == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.Width()),
                 static_cast<png_uint_32>(source.Height()), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int32_t y = 0; y < source.Height(); ++y)
        png_write_row(png, source.RowPtr(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// The state and the surface live here because a jump inside DecodePng would skip their destructors
// there.
TResultOf<TMyBitmap> LoadPng(std::span<const uint8_t> data) {
    PngReadState state;
    state.data = data.data();
    state.size = data.size();
    TMyBitmap decoded;
    if (!DecodePng(state, decoded)) return TResult::Failure(std::string("PNG: ") + state.message);
    return decoded;
}

// An empty vector is the only sign of failure, whether the source is empty, holds palette indices
// or could not be encoded.
std::vector<uint8_t> EncodePng(const TMyBitmap& source) {
    std::vector<uint8_t> out;
    if (source.Width() <= 0 || source.Height() <= 0) return out;
    if (source.bytesPerPixel() != 3 && source.bytesPerPixel() != 4) return out;
    PngWriteState state;
    state.out = &out;
    if (!EncodePngInto(state, source)) out.clear();
    return out;
}

} // namespace quorl
