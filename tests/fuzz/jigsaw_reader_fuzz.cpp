// Feeds arbitrary bytes to the jigsaw reader as a ".qrl" file, in the order the game uses it: the
// header and preview first, then, when that worked, the info text and the picture.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_state.h"
#include "game/jigsaw_file.h"

namespace {

struct TFuzzFiles {
    std::string folder, jigsaw, temp;
    TFuzzFiles() {
        std::error_code ec;
        // Memory-backed when possible: every input is written and read back.
        const std::filesystem::path base = std::filesystem::exists("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        folder = (base / ("quorl-fuzz-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder, ec);
        jigsaw = folder + "/input.qrl";
        temp = folder + "/~ajtemp.bmp";
    }
    ~TFuzzFiles() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzFiles files;
    std::FILE* f = std::fopen(files.jigsaw.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    if (const auto header = quorl::ReadJigsawHeader(files.temp, files.jigsaw)) {
        quorl::JIG_P record;
        quorl::SetJigsawHeader(record, *header);
        (void)quorl::ReadJigsawPicture(record, files.temp, files.jigsaw);
    }
    quorl::InfoTextFromBytes({data, size});
    return 0;
}
