// Feeds arbitrary bytes to the archive installer as a downloaded archive. Whatever it holds,
// the only file that may appear is the asked jigsaw "fuzz.qrl" in the jigsaw folder, and nothing
// may appear outside it.
#include "download/installer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TFuzzFolders {
    fs::path base, jigsaws, archive;
    TFuzzFolders() {
        std::error_code ec;
        const fs::path root =
            fs::exists("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        base = root / ("quorl-install-fuzz-" + std::to_string(::getpid()));
        jigsaws = base / "deep" / "jigsaws";
        archive = base / "download.arc";
        fs::create_directories(jigsaws, ec);
    }
    ~TFuzzFolders() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzFolders f;
    std::FILE* out = std::fopen(f.archive.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    quorl::TInstallLimits limits;
    limits.maxUnpacked = 4 << 20;
    quorl::InstallArchive(f.archive.string(), f.jigsaws.string(), "fuzz", limits);

    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(f.base, ec)) {
        if (e.path() == f.archive || e.path() == f.base / "deep" || e.path() == f.jigsaws) continue;
        if (e.path().parent_path() != f.jigsaws || e.is_symlink() ||
            e.path().filename() != "fuzz.qrl")
            std::abort();
    }
    fs::remove_all(f.jigsaws, ec);
    fs::create_directories(f.jigsaws, ec);
    return 0;
}
