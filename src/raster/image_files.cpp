// Recognising picture data, loading it by kind, and whole-file reading and writing.
#include "base/file_descriptor.h"
#include "base/text_and_files.h"
#include "raster/image_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quorl {
namespace {

std::string SystemReason(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// A single write may take fewer bytes than asked, so the loop resumes at `done`: if 4096 of 10000
// bytes go out, the next call offers the remaining 5904. An empty span succeeds without a call. On
// false, errno still holds the reason, which the caller must read before another call changes it.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written; nothing was consumed, so the same
            // range is offered again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

TPictureKind SniffPictureBytes(std::span<const uint8_t> data) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return TPictureKind::Jpeg;
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') return TPictureKind::Bmp;
    // The four shared bytes match both GIF87a and GIF89a.
    if (data.size() >= 4 && std::memcmp(data.data(), "GIF8", 4) == 0) return TPictureKind::Gif;
    if (data.size() >= 8 && std::memcmp(data.data(), kPng, 8) == 0) return TPictureKind::Png;
    return TPictureKind::Unknown;
}

TResultOf<TMyBitmap> LoadPicture(std::span<const uint8_t> data) {
    switch (SniffPictureBytes(data)) {
    case TPictureKind::Jpeg:
        return LoadJpeg(data);
    case TPictureKind::Bmp:
        return LoadBmp(data);
    case TPictureKind::Png:
        return LoadPng(data);
    case TPictureKind::Gif:
        return TResult::Failure("GIF pictures are not supported");
    case TPictureKind::Unknown:
        break;
    }
    return TResult::Failure("not a picture in a known format");
}

TResultOf<TMyBitmap> LoadPictureFile(const std::string& path) {
    const std::vector<uint8_t> bytes = QUORL_TRY(ReadFileBytes(path));
    TResultOf<TMyBitmap> loaded = LoadPicture(bytes);
    // The decoders see only bytes, so the path is added to the reason here.
    if (!loaded) return TResult::Failure(path + ": " + loaded.message);
    return loaded;
}

TResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    // The temporary sits beside the target so that the final rename stays on one file system.
    const std::filesystem::path target(path);
    // A bare name such as "a.png" has no parent path, so the temporary goes into the current
    // directory; "out/a.png" gives "out/.a.png.tmp" plus eight hex digits.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::random_device entropy;
    std::string tempPath;
    int rawFd = -1;
    for (int attempt = 0; attempt < 16 && rawFd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(entropy()));
        tempPath = (folder / ("." + target.filename().string() + ".tmp" + suffix)).string();
        // O_EXCL: never write through a file or link someone else put there.
        rawFd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name collision is worth another random suffix; any other error would repeat, so
        // it ends the loop at once.
        if (rawFd < 0 && errno != EEXIST) break;
    }
    if (rawFd < 0)
        return TResult::Failure(SystemReason("cannot create a file in", folder.string(), errno));

    TFileDescriptor fd(rawFd);
    int err = 0;
    // The data must reach the disk before the rename, or a crash could leave the target name on
    // incomplete contents. A failed write skips the fsync, so errno belongs to the call that
    // failed.
    if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) err = errno;
    // Closing can report a late write error, so it is checked before the rename; an earlier error
    // is kept as the reason.
    if (!fd.Close() && err == 0) err = errno;
    if (err == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0) err = errno;
    // `err` was saved beforehand, so the unlink cannot change the reported reason. The old target
    // is untouched, since only a successful rename replaces it.
    if (err != 0) {
        ::unlink(tempPath.c_str());
        return TResult::Failure(SystemReason("cannot write", path, err));
    }
    return TResult::Success();
}

TResult SavePng(const TMyBitmap& source, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodePng(source);
    // Stopping here keeps an existing file from being replaced by an empty one.
    if (bytes.empty()) return TResult::Failure("cannot encode the picture as PNG: " + path);
    return WriteFileAtomic(path, bytes);
}

TResult SaveBmp24(const TMyBitmap& source, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeBmp24(source);
    // The encoder returns nothing for an empty surface or one that is not 3 or 4 bytes per pixel,
    // such as palette indices.
    if (bytes.empty()) return TResult::Failure("cannot encode the picture as BMP: " + path);
    return WriteFileAtomic(path, bytes);
}

} // namespace quorl
