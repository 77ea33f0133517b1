// The table windows' backgrounds: a colour or one texture for each of the six game windows, the
// one texture picture that is loaded at a time, and the texture buttons of the colour picker.
#pragma once

#include "raster/my_bitmap.h"
#include "settings/color_chart.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorl {

inline constexpr int32_t GAME_WINDOW_COUNT = 6;
inline constexpr TColor DEFAULT_BACKGROUND = 0x989898;

// Stored in saved games as one block: the last value chosen for all windows, then each window's.
struct TBackgroundState {
    int32_t iCommon = DEFAULT_BACKGROUND;
    std::array<int32_t, GAME_WINDOW_COUNT> aWin{DEFAULT_BACKGROUND, DEFAULT_BACKGROUND,
                                                DEFAULT_BACKGROUND, DEFAULT_BACKGROUND,
                                                DEFAULT_BACKGROUND, DEFAULT_BACKGROUND};
    friend bool operator==(const TBackgroundState&, const TBackgroundState&) = default;
};

// The texture picture in use, made at the size of the largest table area, and the buttons.
class TTextureStore {
public:
    // `folder` is the background pictures folder, ending in "/".
    explicit TTextureStore(std::string folder = {}) : folder_(std::move(folder)) {}
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    [[nodiscard]] const std::string& Folder() const { return folder_; }

    // True when texture `v` is loaded at width x height (read and scaled when needed). False
    // for a colour, a missing file or a picture that does not decode.
    bool LoadTexture(int32_t v, int32_t width, int32_t height);
    [[nodiscard]] const TMyBitmap& Picture() const { return picture_; }
    [[nodiscard]] int32_t Tag() const { return tag_; }

    // Reads the eight button pictures; a missing or unreadable one stays empty.
    void LoadTextureButtons();
    [[nodiscard]] const std::array<TMyBitmap, TEXTURE_COUNT>& Buttons() const { return buttons_; }

    // The file name of texture `v` ("parquet-1600.jpg").
    static std::string TextureFile(int32_t v);
    // True the first time texture `v` failed to load (the player is told once, not at each try).
    bool TakeFirstFailure(int32_t v);

private:
    std::string folder_;
    TMyBitmap picture_;
    int32_t tag_ = 0;
    std::array<TMyBitmap, TEXTURE_COUNT> buttons_;
    std::array<bool, TEXTURE_COUNT> failedReported_{};
};

// Where the backgrounds meet the rest of the game: a texture is loaded at the size of the largest
// table area, and a failure is reported to the caller (who tells the player once).
struct TBackgroundJob {
    TTextureStore& store;
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    int32_t failedTexture = 0; // set to a texture that could not be loaded
};

// A texture that cannot be loaded becomes the default grey; the value is stored as the window's.
void SetWindowBackground(TBackgroundState& st, TBackgroundJob& job, int32_t window, int32_t value);
// One texture at a time: the first texture among the windows stays, other textures become grey,
// and a texture that cannot be loaded turns grey wherever it stands.
void ApplyAllBackgrounds(TBackgroundState& st, TBackgroundJob& job);
// The picker's choice for all windows (target -1) or one window (0..5).
void ApplyPickedBackground(TBackgroundState& st, TBackgroundJob& job, int32_t target,
                           int32_t value);

} // namespace quorl
