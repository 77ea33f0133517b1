// Small helpers for the file tests: a private temporary folder and test pictures.
#pragma once

#include "raster/my_bitmap.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorl::test {

// The folder lives as long as the object and goes with everything in it. Copying is ruled out
// because the first copy destroyed would delete the folder under the other.
class TTempDir {
public:
    TTempDir() {
        // The running test gives the folder its name, so objects can only be made inside a test;
        // outside one gtest returns null here. Parameterised tests have slashes in their names,
        // which makes the path several folders deep.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("quorl_files_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                 info->name());
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TTempDir() {
        // The error-code form does not throw; an exception leaving a destructor would end the
        // whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    // A path inside the folder (not created).
    [[nodiscard]] std::string operator/(const std::string& name) const {
        return (path_ / name).string();
    }
    [[nodiscard]] std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // An ofstream does not create missing folders, so the parents are made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::string ReadText(const std::string& path) {
    // A missing file reads as an empty string, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A smooth picture (JPEG keeps it close) with a few distinct colours per corner.
inline void MakeGradient(TMyBitmap& s, int32_t w, int32_t h, int bytesPerPixel = 3) {
    ASSERT_TRUE(bytesPerPixel == 4 ? s.Create32(w, h) : s.Create24(w, h));
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = s.RowPtr(y);
        for (int32_t x = 0; x < w; ++x, p += bytesPerPixel) {
            // Runs from 0 to 255 across the width: with w = 300 the last x gives 299 * 255 / 299 =
            // 255. MaxOf keeps the divisor at 1 for a single column.
            p[0] = static_cast<uint8_t>(x * 255 / MaxOf(w - 1, 1));
            p[1] = static_cast<uint8_t>(y * 255 / MaxOf(h - 1, 1));
            p[2] = static_cast<uint8_t>(128);
            if (bytesPerPixel == 4) p[3] = 255;
        }
    }
}

// Mean absolute difference per colour channel of two surfaces of the same size (24 or 32-bit).
inline double MeanDifference(const TMyBitmap& a, const TMyBitmap& b) {
    double sum = 0;
    for (int32_t y = 0; y < a.Height(); ++y) {
        const uint8_t* p = a.RowPtr(y);
        const uint8_t* q = b.RowPtr(y);
        // Each pointer steps by its own pixel size, so a 24-bit surface can be compared with a
        // 32-bit one; alpha is left out.
        for (int32_t x = 0; x < a.Width(); ++x, p += a.bytesPerPixel(), q += b.bytesPerPixel())
            for (int c = 0; c < 3; ++c)
                sum += std::abs(p[c] - q[c]);
    }
    return sum / (3.0 * a.Width() * a.Height());
}

} // namespace quorl::test
