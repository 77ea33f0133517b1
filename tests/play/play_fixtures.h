// Shared fixtures of the play tests: a small jigsaw file, an open dialog stand-in and a
// controller with the plain skins.
#pragma once

#include "game/file_test_support.h"
#include "game/jigsaw_writer.h"
#include "play/play_controller.h"
#include "raster/image_io.h"
#include "start/game_start.h"
#include "support/recording_ui.h"

#include <optional>
#include <string>
#include <utility>

namespace quorl::test {

// The open dialog and the saves of the Open command: what they answer, and what was asked.
class FakeFiles : public IGameFiles {
public:
    std::optional<TStartRequest> openAnswer; // the open dialog's next answer
    std::string saveAnswer;
    bool saveWorks = true; // what SaveGame answers
    std::vector<std::string> saved, opened;
    std::optional<TStartRequest> OpenDialog(const std::string& pre) override {
        opened.push_back(pre);
        return std::exchange(openAnswer, std::nullopt);
    }
    std::string SaveDialog() override { return saveAnswer; }
    bool SaveGame(const std::string& path) override {
        saved.push_back(path);
        return saveWorks;
    }
    bool ReadSavedHeader(const std::string&) override { return false; }
};

// A w x h jigsaw of a smooth picture at `path`.
inline void MakeTestJigsaw(const std::string& path, int32_t w, int32_t h) {
    TMyBitmap pic;
    MakeGradient(pic, w, h);
    // Some detail, so that pieces differ.
    for (int32_t y = 0; y < h; y += 7)
        for (int32_t x = 0; x < w; ++x)
            pic.SetPixel(x, y, 0x2060C0);
    const std::vector<uint8_t> bmp = EncodeBmp24(pic);
    const TResultOf<TJigsawParts> parts = MakeJigsawParts(bmp, "info", "test");
    ASSERT_TRUE(parts);
    ASSERT_TRUE(WriteJigsawFile(path, *parts));
}

// A controller on a play area of the given size, and a start job around it.
struct TTable {
    TGameState g;
    TAppFlags flags;
    RecordingUi ui;
    FakeFiles files;
    TPlayController play{g, flags, ui};
    TStartJob job{g, flags, ui, play, {}, {}, {}};

    TTable(int32_t fieldW, int32_t fieldH, const std::string& tempFile) {
        play.Resize(fieldW, fieldH);
        job.options.TempFile = tempFile;
    }
    TStartRequest request; // the last start's

    // The open dialog's part (with the seed box's number) and the start.
    bool Start(const std::string& path, const TLevelChoices& choices,
               std::optional<int32_t> seed = std::nullopt) {
        TResultOf<TStartRequest> prepared =
            PrepareJigsaw(job.options.TempFile, path, choices, g.table.FieldW, g.table.FieldH);
        if (!prepared) return false;
        request = std::move(*prepared);
        request.seed = seed;
        return StartGame(job, request);
    }
};

} // namespace quorl::test
