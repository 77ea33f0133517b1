/*
 * Keeps the window backgrounds in step with the one texture picture held in memory. The functions
 * that set a value ask the store to load it first when it is a texture; if that fails they use the
 * default grey and leave the texture's number in the job for the caller. Since a load replaces the
 * previous picture, ApplyAllBackgrounds cuts the windows down to one texture before loading.
 */
#include "settings/backgrounds.h"

#include "raster/compositing.h"
#include "raster/image_io.h"

#include <filesystem>

namespace quorl {

std::string TTextureStore::TextureFile(int32_t v) {
    if (!IsTexture(v)) return {};
    return std::string(TEXTURE_NAMES[v - FIRST_TEXTURE]) + "-1600.jpg";
}

bool TTextureStore::LoadTexture(int32_t v, int32_t width, int32_t height) {
    if (!IsTexture(v) || width <= 0 || height <= 0) return false;
    if (tag_ == v && picture_.Width() == width && picture_.Height() == height) return true;
    // Dropping the tag first means a failed load leaves no texture marked as loaded, even though
    // picture_ still holds the old pixels; 0 lies outside 10..17.
    tag_ = 0;
    const TResultOf<TMyBitmap> read = LoadPictureFile(folder_ + TextureFile(v));
    if (!read) return false;
    TMyBitmap pic;
    pic.CopyFromBitmap(*read); // 24-bit
    if (pic.Width() != width || pic.Height() != height) {
        TMyBitmap scaled;
        if (!scaled.Create24(width, height)) return false;
        ScaleBilinear(scaled, pic);
        pic = std::move(scaled);
    }
    picture_ = std::move(pic);
    tag_ = v;
    return true;
}

void TTextureStore::LoadTextureButtons() {
    for (int32_t i = 0; i < TEXTURE_COUNT; ++i) {
        buttons_[i].Zero();
        const std::string path = folder_ + std::string(TEXTURE_NAMES[i]) + "-but.jpg";
        std::error_code ec;
        // With an error_code, a failed check counts as a missing file instead of throwing.
        if (!std::filesystem::exists(path, ec)) continue;
        if (const TResultOf<TMyBitmap> read = LoadPictureFile(path))
            buttons_[i].CopyFromBitmap(*read);
    }
}

bool TTextureStore::TakeFirstFailure(int32_t v) {
    if (!IsTexture(v) || failedReported_[v - FIRST_TEXTURE]) return false;
    failedReported_[v - FIRST_TEXTURE] = true;
    return true;
}

void SetWindowBackground(TBackgroundState& st, TBackgroundJob& job, int32_t window, int32_t value) {
    if (window < 0 || window >= GAME_WINDOW_COUNT) return;
    if (IsTexture(value) && !job.store.LoadTexture(value, job.areaWidth, job.areaHeight)) {
        job.failedTexture = value;
        value = DEFAULT_BACKGROUND;
    }
    st.aWin[window] = value;
}

void ApplyAllBackgrounds(TBackgroundState& st, TBackgroundJob& job) {
    // 0 can mean "no texture yet" because texture numbers start at 10. Windows holding 11, grey,
    // 12, 11 keep both 11s, and 12 turns grey.
    int32_t kept = 0;
    for (int32_t& v : st.aWin) {
        if (!IsTexture(v)) continue;
        if (kept == 0)
            kept = v;
        else if (v != kept)
            v = DEFAULT_BACKGROUND;
    }
    if (kept != 0 && !job.store.LoadTexture(kept, job.areaWidth, job.areaHeight)) {
        job.failedTexture = kept;
        for (int32_t& v : st.aWin)
            if (v == kept) v = DEFAULT_BACKGROUND;
    }
    // The kept texture is loaded by now, so these calls return early from LoadTexture without
    // reading the file again.
    for (int32_t w = 0; w < GAME_WINDOW_COUNT; ++w)
        SetWindowBackground(st, job, w, st.aWin[w]);
}

void ApplyPickedBackground(TBackgroundState& st, TBackgroundJob& job, int32_t target,
                           int32_t value) {
    if (target == -1) {
        // Loading before the loop lets a failure turn all the windows and iCommon grey together.
        if (IsTexture(value) && !job.store.LoadTexture(value, job.areaWidth, job.areaHeight)) {
            job.failedTexture = value;
            value = DEFAULT_BACKGROUND;
        }
        for (int32_t w = 0; w < GAME_WINDOW_COUNT; ++w)
            SetWindowBackground(st, job, w, value);
        st.iCommon = value;
    } else if (target >= 0 && target < GAME_WINDOW_COUNT) {
        SetWindowBackground(st, job, target, value);
    }
}

} // namespace quorl
