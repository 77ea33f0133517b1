// Shared pieces of the download tests: a small real jigsaw and a look at a folder's files.
#pragma once

#include "game/file_test_support.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"

#include <filesystem>
#include <map>
#include <string>

namespace quorl::test {

// The bytes of a small but complete jigsaw file (made once).
inline const std::string& SmallJigsaw() {
    static const std::string bytes = [] {
        TMyBitmap picture;
        MakeGradient(picture, 64, 48);
        const std::vector<uint8_t> jpeg = EncodeJpeg(picture, 90);
        const TResultOf<TJigsawParts> parts = MakeJigsawParts(jpeg, "A test picture", "test");
        if (!parts) return std::string();
        const std::vector<uint8_t> file = EncodeJigsaw(*parts);
        return std::string(file.begin(), file.end());
    }();
    return bytes;
}

// Every file below `folder` (relative name → contents; symlinks as "-> target").
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::end(it); ++it) {
        const fs::path rel = fs::relative(it->path(), folder);
        if (it->is_symlink())
            files[rel.string()] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            files[rel.string()] = ReadText(it->path().string());
        else
            files[rel.string()] = "<dir>";
    }
    return files;
}

} // namespace quorl::test
