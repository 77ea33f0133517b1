/*
 * Unpacks the jigsaws of an archive entry by entry; a bad entry is noted in the report and the
 * rest go on, unless the archive itself can no longer be read. Run walks the headers, Entry judges
 * type, name and declared size, and Write streams the data to a temporary file, reads it back as a
 * jigsaw and renames it into place. The entries share one byte budget, which shrinks with each one
 * read to its end.
 */
#include "download/core/installer.h"

#include "base/text_and_files.h"
#include "download/core/catalogue.h"
#include "game/game_state.h"
#include "game/jigsaw_file.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorl {

namespace {

struct TArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using TArchivePtr = std::unique_ptr<archive, TArchiveFree>;

// A file created with a random name in the jigsaw folder; removed unless released.
class TTempFile {
public:
    TTempFile(const std::string& folder, const char* suffix) {
        // mkostemps replaces the six X in place and needs the suffix length to find them. On
        // failure path_ stays empty, so the destructor removes nothing.
        std::string pattern = folder + ".quorl-install-XXXXXX" + suffix;
        fd_ = ::mkostemps(pattern.data(), int(std::strlen(suffix)), O_CLOEXEC);
        if (fd_ >= 0) path_ = std::move(pattern);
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
    // A second call does nothing and returns true, so the destructor may follow an explicit Close.
    // The result counts, because closing can report a write that failed late.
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

// write may take fewer bytes than asked, so the loop goes on with the rest; a call interrupted by
// a signal is repeated.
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

// Space open to ordinary users: 1000 blocks of 4096 bytes give 4096000. -1 means unknown, and the
// constructor then keeps the configured limit.
int64_t FreeBytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return -1;
    return int64_t(st.f_bavail) * int64_t(st.f_frsize);
}

// The length test refuses a bare ".qrl", which has no base name. The caller must pass the name in
// lower case.
bool EndsWithQrl(const std::string& lowerName) {
    return lowerName.size() > 4 && lowerName.ends_with(".qrl");
}

// Entry names as the archive stores them; path separators of either kind make a name unusable.
bool HasPathParts(const std::string& name) {
    return name.empty() || name.find('/') != std::string::npos ||
           name.find('\\') != std::string::npos || name == "." || name == "..";
}

class TInstaller {
public:
    TInstaller(std::string folder, const TInstallLimits& limits)
        : folder_(std::move(folder)), limits_(limits) {
        if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
        budget_ = limits_.maxUnpacked;
        if (limits_.checkFreeSpace) {
            const int64_t free = FreeBytes(folder_);
            if (free >= 0 && free < budget_) budget_ = free;
        }
    }

    // Call once per object, since the report is moved out at the end.
    TInstallReport Run(const std::string& archivePath) {
        TArchivePtr a(archive_read_new());
        if (!a) return Fail("out of memory"), std::move(report_);
        archive_read_support_format_rar(a.get());
        archive_read_support_format_rar5(a.get());
        archive_read_support_format_zip(a.get());
        if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 20) != ARCHIVE_OK) {
            Fail(std::string("cannot open the archive: ") + ErrorText(a.get()));
            return std::move(report_);
        }
        for (;;) {
            archive_entry* entry = nullptr;
            const int r = archive_read_next_header(a.get(), &entry);
            if (r == ARCHIVE_EOF) break;
            // Mere warnings pass and the entry is still tried; anything worse ends the run, while
            // jigsaws installed before it stay in the folder and in the report.
            if (r < ARCHIVE_WARN) {
                Fail(std::string("broken archive: ") + ErrorText(a.get()));
                break;
            }
            if (!Entry(a.get(), entry)) break;
        }
        return std::move(report_);
    }

private:
    static const char* ErrorText(archive* a) {
        const char* text = archive_error_string(a);
        return text ? text : "unknown error";
    }

    void Fail(std::string reason) { report_.failures.push_back(std::move(reason)); }

    // False when the archive cannot be read any further.
    bool Entry(archive* a, archive_entry* entry) {
        const char* raw = archive_entry_pathname(entry);
        const std::string name = raw ? raw : "";
        const std::string shown = "'" + name + "'";
        // A hard link can look like a regular file by its type, so the link fields are asked as
        // well.
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_symlink(entry) ||
            archive_entry_hardlink(entry)) {
            Fail(shown + ": not a plain file");
            return true;
        }
        if (HasPathParts(name)) {
            Fail(shown + ": names a path");
            return true;
        }
        // The lower-case name is both checked and used for the file, so "Cat.QRL" installs as
        // "cat.qrl", and a later entry with the same lower-case name replaces it.
        const std::string target = LowerAscii(name);
        if (!EndsWithQrl(target)) {
            ++report_.skipped;
            return true;
        }
        if (!IsPlainJigsawName(target)) {
            Fail(shown + ": not a plain jigsaw name");
            return true;
        }
        const bool sizeKnown = archive_entry_size_is_set(entry);
        const int64_t declared = sizeKnown ? archive_entry_size(entry) : -1;
        // An unknown size is -1 and passes here; Write then enforces the budget on the bytes that
        // really arrive.
        if (declared > budget_) {
            Fail(shown + ": too large to unpack");
            return true;
        }
        return Write(a, shown, target, declared);
    }

    // Returns false only on a fatal archive error. After other failures the next header call skips
    // what is left of this entry, and the temporary file goes with its object.
    bool Write(archive* a, const std::string& shown, const std::string& target, int64_t declared) {
        TTempFile temp(folder_, ".qrl");
        if (!temp.Valid()) {
            Fail(shown + ": cannot create a file in the jigsaw folder: " + std::strerror(errno));
            return true;
        }
        int64_t written = 0;
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            const int r = archive_read_data_block(a, &block, &size, &offset);
            if (r == ARCHIVE_EOF) break;
            if (r < ARCHIVE_WARN) {
                Fail(shown + ": " + ErrorText(a));
                return r != ARCHIVE_FATAL;
            }
            if (offset != written) { // sparse data: jigsaws never have holes
                Fail(shown + ": unexpected gap in the data");
                return true;
            }
            // Checked before the block is written, and as a subtraction so the sum cannot
            // overflow: with a budget of 100 and 60 written, a block of 50 exceeds the remaining
            // 40.
            if (int64_t(size) > budget_ - written) {
                Fail(shown + ": too large to unpack");
                return true;
            }
            if (!WriteAll(temp.Fd(), static_cast<const char*>(block), size)) {
                Fail(shown + ": cannot write: " + std::strerror(errno));
                return true;
            }
            written += int64_t(size);
        }
        // Charged before the checks below, so an entry refused as truncated or as no jigsaw still
        // uses up budget and counts as unpacked.
        budget_ -= written;
        report_.unpackedBytes += written;
        if (declared >= 0 && written != declared) {
            Fail(shown + ": truncated");
            return true;
        }
        // Closed before the file is read back by path, so a late write error shows up before the
        // check and the rename.
        if (!temp.Close()) {
            Fail(shown + ": cannot write: " + std::strerror(errno));
            return true;
        }
        // The stored data of some formats carries no check of its own; a jigsaw must read back.
        {
            // The scratch file lives only in this block and is gone before the rename.
            TTempFile scratch(folder_, ".tmp");
            TGameState g;
            TJigsawContent content;
            const TReadResult check =
                scratch.Valid()
                    ? ReadJigsaw(g, scratch.Path(), temp.Path(), JIG_READ_HEADER, content)
                    : TReadResult{TReadStatus::Failed, "cannot create a scratch file"};
            if (!check) {
                Fail(shown + ": not a jigsaw (" + check.message + ")");
                return true;
            }
        }
        const std::string final = folder_ + target;
        // Both names are in the same folder, so the rename replaces an older jigsaw in one step
        // and never leaves a half-written one.
        if (::rename(temp.Path().c_str(), final.c_str()) != 0) {
            Fail(shown + ": cannot install: " + std::strerror(errno));
            return true;
        }
        // The temporary name is gone after the rename, so the destructor must not try to remove
        // it.
        temp.Release();
        report_.installed.push_back(target);
        return true;
    }

    std::string folder_;
    TInstallLimits limits_;
    int64_t budget_ = 0;
    TInstallReport report_;
};

} // namespace

// A failure comes first even when other jigsaws were installed; the text is empty only when Ok()
// holds.
std::string TInstallReport::Reason() const {
    if (!failures.empty()) return failures.front();
    if (installed.empty()) return "the archive holds no jigsaw";
    return {};
}

// Applies the same name tests as Entry, without looking at type or size.
bool IsInstallableEntryName(const std::string& name) {
    if (HasPathParts(name)) return false;
    const std::string lower = LowerAscii(name);
    return EndsWithQrl(lower) && IsPlainJigsawName(lower);
}

TInstallReport InstallArchive(const std::string& archivePath, const std::string& jigsawFolder,
                              const TInstallLimits& limits) {
    return TInstaller(jigsawFolder, limits).Run(archivePath);
}

} // namespace quorl
