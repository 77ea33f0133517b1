// Feeds arbitrary bytes to the saved-game reader as a ".sv1" file in the three ways the game reads
// one (header, thumbnail, whole game), then lets the fast path look at it as the game just loaded.
#include "game/game_state.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct TFuzzFiles {
    std::string folder, game;
    TFuzzFiles() {
        std::error_code ec;
        // Memory-backed when possible: every input is written and read back.
        const std::filesystem::path base = std::filesystem::exists("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        folder = (base / ("quorl-fuzz-saved-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder, ec);
        game = folder + "/input.sv1";
    }
    ~TFuzzFiles() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzFiles files;
    std::FILE* f = std::fopen(files.game.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    quorl::TGameState g;
    quorl::TSavedExtras x;
    if (!quorl::ReadSavedGameHeader(files.game)) return 0;
    if (quorl::ReadSavedGame(g, files.game, x)) {
        (void)quorl::UpdateTail(g, x, files.game, files.folder + "/quorl.svt");
        quorl::RecoverInterruptedSave(files.folder + "/quorl.svt");
        g.CountJigsIn(0);
    }
    return 0;
}
