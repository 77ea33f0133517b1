#include "download/installer.h"

#include "base/text_and_files.h"
#include "download/catalogue.h"
#include "game/game_state.h"
#include "game/jigsaw_file.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <stdio.h> // renameat2
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorl {

namespace {

struct TArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using TArchivePtr = std::unique_ptr<archive, TArchiveFree>;

// A file created with a random name in the jigsaw folder; removed unless released. It is
// created 0666 so the umask gives it the mode of the player's other files.
class TTempFile {
public:
    TTempFile(const std::string& folder, const char* suffix) {
        static constexpr char kChars[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device random;
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            std::string path = folder + ".quorl-install-";
            for (int i = 0; i < 6; ++i)
                path += kChars[random() % (sizeof kChars - 1)];
            path += suffix;
            fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                path_ = std::move(path);
            else if (errno != EEXIST)
                break;
        }
    }
    ~TTempFile() {
        Close();
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    bool Valid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }
    void Release() { path_.clear(); }

private:
    int fd_ = -1;
    std::string path_;
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

int64_t FreeBytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return -1;
    return int64_t(st.f_bavail) * int64_t(st.f_frsize);
}

bool EndsWithQrl(const std::string& lowerName) {
    return lowerName.size() > 4 && lowerName.ends_with(".qrl");
}

// Entry names as the archive stores them; path separators of either kind make a name unusable.
bool HasPathParts(const std::string& name) {
    return name.empty() || name.find('/') != std::string::npos ||
           name.find('\\') != std::string::npos || name == "." || name == "..";
}

// Which files of the folder carry `target` (a lower-case name) in some letter case.
struct TNameUse {
    bool exact = false;
    std::string otherCase; // a file named like the target in other letters, if any
};
TNameUse FindNameUse(const std::string& folder, const std::string& target) {
    TNameUse use;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (n == target)
            use.exact = true;
        else if (LowerAscii(n) == target)
            use.otherCase = n;
    }
    return use;
}

class TInstaller {
public:
    TInstaller(std::string folder, std::string target, const TInstallLimits& limits)
        : folder_(std::move(folder)), target_(std::move(target)), limits_(limits) {
        if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
        budget_ = limits_.maxUnpacked;
        if (limits_.checkFreeSpace) {
            const int64_t free = FreeBytes(folder_);
            if (free >= 0 && free < budget_) budget_ = free;
        }
    }

    TInstallReport Run(const std::string& archivePath) {
        TArchivePtr a(archive_read_new());
        if (!a) return Fail("MS_ArcNoMemory");
        archive_read_support_format_rar(a.get());
        archive_read_support_format_rar5(a.get());
        archive_read_support_format_zip(a.get());
        if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 20) != ARCHIVE_OK)
            return Fail("MS_ArcCannotOpen");
        // The first entry of the asked name is the jigsaw; the data of the others is skipped
        // unread, and reading stops there, so a long archive costs only its headers.
        for (;;) {
            archive_entry* entry = nullptr;
            const int r = archive_read_next_header(a.get(), &entry);
            if (r == ARCHIVE_EOF) return Fail("MS_ArcNoJigsaw", {target_});
            if (r < ARCHIVE_WARN) return Fail("MS_ArcBroken");
            const char* raw = archive_entry_pathname(entry);
            if (!raw || LowerAscii(raw) != target_) {
                ++report_.skipped;
                continue;
            }
            if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_symlink(entry) ||
                archive_entry_hardlink(entry))
                return Fail("MS_ArcNotPlain", {raw});
            const bool sizeKnown = archive_entry_size_is_set(entry);
            const int64_t declared = sizeKnown ? archive_entry_size(entry) : -1;
            if (declared > budget_) return Fail("MS_ArcTooLarge", {raw});
            return Write(a.get(), raw, declared);
        }
    }

private:
    TInstallReport Fail(std::string key, std::vector<std::string> args = {}) {
        report_.failure = {"Download", std::move(key), std::move(args)};
        report_.installed.clear();
        return std::move(report_);
    }

    // The system's reason, as far as the player can act on it: a full disk, or the folder.
    TInstallReport CannotWrite(const std::string& shown) {
        return Fail(errno == ENOSPC || errno == EDQUOT ? "MS_ArcDiskFull" : "MS_ArcCannotWrite",
                    {shown});
    }

    TInstallReport Write(archive* a, const std::string& shown, int64_t declared) {
        TTempFile temp(folder_, ".qrl");
        if (!temp.Valid()) return CannotWrite(shown);
        int64_t written = 0;
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            const int r = archive_read_data_block(a, &block, &size, &offset);
            if (r == ARCHIVE_EOF) break;
            if (r < ARCHIVE_WARN) return Fail("MS_ArcDamagedEntry", {shown});
            if (offset != written) // sparse data: jigsaws never have holes
                return Fail("MS_ArcDamagedEntry", {shown});
            if (int64_t(size) > budget_ - written) return Fail("MS_ArcTooLarge", {shown});
            if (!WriteAll(temp.Fd(), static_cast<const char*>(block), size))
                return CannotWrite(shown);
            written += int64_t(size);
        }
        report_.unpackedBytes = written;
        if (declared >= 0 && written != declared) return Fail("MS_ArcDamagedEntry", {shown});
        if (!temp.Close()) return CannotWrite(shown);
        // The stored data of some formats carries no check of its own; a jigsaw must read back.
        {
            TTempFile scratch(folder_, ".tmp");
            const TResultOf<TJigsawHeader, TReadFailure> check =
                scratch.Valid()
                    ? ReadJigsawHeader(scratch.Path(), temp.Path())
                    : TFailure<TReadFailure>{TReadFailure::Failed, "cannot create a scratch file"};
            if (!check) return Fail("MS_ArcNotJigsaw", {shown});
        }
        // The asked jigsaw itself may be replaced; a file of the same name in other letters is
        // somebody else's, and on a folder that ignores case a plain rename would replace it.
        const std::string final = folder_ + target_;
        const TNameUse use = FindNameUse(folder_, target_);
        const unsigned flags = use.exact ? 0 : RENAME_NOREPLACE;
        int moved = ::renameat2(AT_FDCWD, temp.Path().c_str(), AT_FDCWD, final.c_str(), flags);
        // Some file systems cannot refuse to replace; where no file could be hit, a plain
        // rename does as well.
        if (moved != 0 && errno == EINVAL && use.otherCase.empty())
            moved = ::rename(temp.Path().c_str(), final.c_str());
        if (moved != 0) {
            if (errno == EEXIST && !use.otherCase.empty())
                return Fail("MS_ArcOtherCase", {target_, use.otherCase});
            return CannotWrite(shown);
        }
        temp.Release();
        report_.installed = target_;
        return std::move(report_);
    }

    std::string folder_;
    std::string target_;
    TInstallLimits limits_;
    int64_t budget_ = 0;
    TInstallReport report_;
};

} // namespace

TUiText TInstallReport::Reason() const {
    if (!failure.key.empty()) return failure;
    if (installed.empty()) return {"Download", "MS_ArcNothing", {}};
    return {};
}

bool IsInstallableEntryName(const std::string& name) {
    if (HasPathParts(name)) return false;
    const std::string lower = LowerAscii(name);
    return EndsWithQrl(lower) && IsPlainJigsawName(lower);
}

TInstallReport InstallArchive(const std::string& archivePath, const std::string& jigsawFolder,
                              const std::string& name, const TInstallLimits& limits) {
    const std::string target = LowerAscii(name) + ".qrl";
    if (!IsInstallableEntryName(target)) {
        TInstallReport report;
        report.failure = {"Download", "MS_NameRefused", {}};
        return report;
    }
    return TInstaller(jigsawFolder, target, limits).Run(archivePath);
}

} // namespace quorl
