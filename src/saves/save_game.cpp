#include "saves/save_game.h"

#include "base/text_and_files.h"
#include "game/stream.h"
#include "raster/image_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorl {
namespace {

std::string Reason(const std::string& what, const std::string& path, int err) {
    return what + " '" + path + "': " + std::strerror(err);
}

// The error number of the step that failed; a short write without one counts as a full disk.
int ErrnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    // Closes now; false (errno set) when the close reports an error.
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAllAt(int fd, std::span<const uint8_t> bytes, int64_t pos) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
        pos += n;
    }
    return true;
}

bool ReadAllAt(int fd, std::span<uint8_t> bytes, int64_t pos) {
    while (!bytes.empty()) {
        const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
        pos += n;
    }
    return true;
}

int32_t I32At(std::span<const uint8_t> b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                (uint32_t(b[at + 3]) << 24));
}

// The system's error number of a failed write: the player is told a full disk, a missing
// permission, ... each in words of their own (SystemReasonText).
enum class TSystemError : int {};

TFailure<TSystemError> SystemFailure(const std::string& what, const std::string& path, int err) {
    return {TSystemError{err}, Reason(what, path, err)};
}

// Writes `bytes` to a new `path` (replacing what was there) and forces them to disk.
TResultOf<void, TSystemError> WriteDurable(const std::string& path,
                                           std::span<const uint8_t> bytes) {
    TFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) return SystemFailure("cannot create", path, errno);
    errno = 0;
    if (!WriteAllAt(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0 || !fd.Close())
        return SystemFailure("cannot write", path, ErrnoOr(ENOSPC));
    return TResultOf<void, TSystemError>::Success();
}

// After a rename the folder entry must reach the disk too, or a power cut may bring back the
// old name.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    TFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// The parameters that identify a game: everything but the file bookkeeping.
JIG_P Identity(JIG_P p) {
    p.SideNum = p.SideIndex = 0;
    p.SideOffset = {};
    return p;
}

// Where the tail of a file that holds this very game lies; false when the file holds another
// game or is not laid out as this writer lays it out. Seed, name and parameters are not enough:
// a jigsaw rebuilt from another picture of the same size, started with the same seed and
// choices, matches them all, so the head must also be the one this game writes.
bool MatchesGame(int fd, const TGameState& g, const TSavedExtras& x, int64_t tailBytes,
                 int64_t& tailPos) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    const int64_t size = st.st_size;

    // Magic, seed, tail position, name length.
    std::array<uint8_t, 23> head{};
    if (size < static_cast<int64_t>(head.size()) || !ReadAllAt(fd, head, 0)) return false;
    if (!std::equal(SAVED_MAGIC.begin(), SAVED_MAGIC.end(), head.begin()) ||
        I32At(head, 11) != g.params.Cur.GameSeed)
        return false;
    tailPos = I32At(head, 15);
    const int32_t nameLen = I32At(head, 19);
    if (nameLen != static_cast<int64_t>(g.table.sJigName.size()) + 1) return false;

    std::vector<uint8_t> rest(static_cast<size_t>(nameLen) + JIG_P::kBytes);
    int64_t pos = static_cast<int64_t>(head.size());
    if (pos + static_cast<int64_t>(rest.size()) > size || !ReadAllAt(fd, rest, pos)) return false;
    if (!std::equal(g.table.sJigName.begin(), g.table.sJigName.end(), rest.begin()) ||
        rest[g.table.sJigName.size()] != 0)
        return false;
    const auto params =
        std::span<const uint8_t>(rest).subspan(static_cast<size_t>(nameLen)).first<JIG_P::kBytes>();
    if (Identity(JIG_P::FromBytes(params)) != Identity(g.params.Cur)) return false;
    pos += static_cast<int64_t>(rest.size());

    // The tail starts right after the four streams and reaches exactly to the end of the file.
    for (int k = 0; k < 4; ++k) {
        std::array<uint8_t, 4> count{};
        if (pos + 4 > size || !ReadAllAt(fd, count, pos)) return false;
        pos += 4 + static_cast<int64_t>(static_cast<uint32_t>(I32At(count, 0)));
    }
    if (tailPos != pos || tailPos + tailBytes != size) return false;
    // Compared part by part through a small buffer: the head of a big game is many megabytes,
    // and another game's file mostly differs within the first few kilobytes.
    std::vector<uint8_t> buffer(size_t{1} << 18);
    int64_t at = 0;
    const bool same = ForEachSavedHeadPart(g, x, [&](std::span<const uint8_t> plain, uint8_t key) {
        while (!plain.empty()) {
            const size_t n = std::min(plain.size(), buffer.size());
            const std::span<uint8_t> chunk(buffer.data(), n);
            if (at + static_cast<int64_t>(n) > tailPos || !ReadAllAt(fd, chunk, at)) return false;
            uint8_t k = key;
            Scramble(chunk, k, false);
            if (!std::equal(chunk.begin(), chunk.end(), plain.begin())) return false;
            plain = plain.subspan(n);
            at += static_cast<int64_t>(n);
        }
        return true;
    });
    return same && at == tailPos;
}

// The tail journal: a tail rewritten in place can be cut off halfway by a crash, so the new
// tail first goes, complete and flushed, to the temporary save file; a start-up after a crash
// finishes the job from there (RecoverInterruptedSave).
//   "QUORLTAIL1" | file size i64 | tail position i64 | path length i32 | path
//   | tail length i32 | tail | FNV-1a of everything before, u32
constexpr std::string_view JOURNAL_MAGIC = "QUORLTAIL1";

uint32_t Fnv1a(std::span<const uint8_t> bytes) {
    uint32_t h = 2166136261u;
    for (const uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

void PutLE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t GetLE(std::span<const uint8_t> b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t{b[at + static_cast<size_t>(i)]} << (8 * i);
    return v;
}

} // namespace

std::vector<uint8_t> BuildTailJournal(const std::string& path, int64_t size, int64_t tailPos,
                                      std::span<const uint8_t> tail) {
    std::vector<uint8_t> j(JOURNAL_MAGIC.begin(), JOURNAL_MAGIC.end());
    PutLE(j, static_cast<uint64_t>(size), 8);
    PutLE(j, static_cast<uint64_t>(tailPos), 8);
    PutLE(j, path.size(), 4);
    j.insert(j.end(), path.begin(), path.end());
    PutLE(j, tail.size(), 4);
    j.insert(j.end(), tail.begin(), tail.end());
    PutLE(j, Fnv1a(j), 4);
    return j;
}

namespace {

std::string FolderOf(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return p.parent_path().lexically_normal().string();
}

// Runs while a save or load is under way; a second one refuses to start.
class TFileOp {
public:
    explicit TFileOp(TAppFlags& flags) : flags_(flags) { ++flags_.iFileOpDepth; }
    ~TFileOp() { --flags_.iFileOpDepth; }
    TFileOp(const TFileOp&) = delete;
    TFileOp& operator=(const TFileOp&) = delete;

private:
    TAppFlags& flags_;
};

TUiText ProgressText(const char* key) {
    return {"Main Form", key, {}};
}

// After a user save to `path`: the auto-save file gets the same state, in place when it holds
// this game, else as a whole copy of `bytes` (or of `path` when no bytes are at hand).
struct TAutoSaveKept {
    bool rewritten = false; // the auto-save file was written as a whole
    bool current = true;    // it holds the state just saved (or there is none to keep)
};
TAutoSaveKept KeepAutoSaveCurrent(TSaveContext& cx, const std::string& path,
                                  std::span<const uint8_t> bytes) {
    if (cx.autoSaveFile.empty() || EqualsNoCase(path, cx.autoSaveFile)) return {};
    const TResultOf<void, TTailFailure> tail =
        UpdateTail(cx.g, cx.extras, cx.autoSaveFile, cx.tempFile);
    if (tail) return {};
    std::vector<uint8_t> copy;
    if (bytes.empty()) {
        TResultOf<std::vector<uint8_t>> read = ReadFileBytes(path);
        if (!read) return {false, false};
        copy = std::move(*read);
        bytes = copy;
    }
    // A failure here costs nothing the player asked for: the save itself has succeeded. The
    // auto-save stays due, so its own timer tries again (and tells the player if it fails).
    const bool copied = WriteFileAtomic(cx.autoSaveFile, bytes).ok;
    // A tail journal of a failed in-place update is void once the whole file is new; left
    // behind, it would hold off the auto-save until the next start.
    if (copied && tail.kind == TTailFailure::Failed) ::unlink(cx.tempFile.c_str());
    return {copied, copied};
}

} // namespace

TResultOf<void, TTailFailure> UpdateTail(const TGameState& g, const TSavedExtras& x,
                                         const std::string& path, const std::string& journal) {
    using TTailResult = TResultOf<void, TTailFailure>;
    TFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) return TTailResult::Failure(TTailFailure::OtherGame, "cannot open " + path);
    const std::vector<uint8_t> tail = BuildSavedTail(g, x.Play);
    const auto tailBytes = static_cast<int64_t>(tail.size());
    int64_t tailPos = 0;
    if (!MatchesGame(fd.get(), g, x, tailBytes, tailPos))
        return TTailResult::Failure(TTailFailure::OtherGame, path + " holds another game");

    if (auto written =
            WriteDurable(journal, BuildTailJournal(path, tailPos + tailBytes, tailPos, tail));
        !written) {
        ::unlink(journal.c_str());
        return TTailResult::Failure(TTailFailure::Failed, std::move(written.message));
    }
    errno = 0;
    if (!WriteAllAt(fd.get(), tail, tailPos) || ::fdatasync(fd.get()) != 0) {
        // The journal stays: the next start finishes the tail from it.
        return TTailResult::Failure(TTailFailure::Failed,
                                    Reason("cannot write", path, ErrnoOr(ENOSPC)));
    }
    ::unlink(journal.c_str());
    return TTailResult::Success();
}

bool RecoverInterruptedSave(const std::string& journal) {
    TResultOf<std::vector<uint8_t>> read = ReadFileBytes(journal);
    const std::vector<uint8_t> j = read ? std::move(*read) : std::vector<uint8_t>{};
    bool replayed = false;
    if (j.size() >= JOURNAL_MAGIC.size() + 28 &&
        std::equal(JOURNAL_MAGIC.begin(), JOURNAL_MAGIC.end(), j.begin()) &&
        GetLE(j, j.size() - 4, 4) == Fnv1a(std::span(j).first(j.size() - 4))) {
        size_t at = JOURNAL_MAGIC.size();
        const auto size = static_cast<int64_t>(GetLE(j, at, 8));
        const auto tailPos = static_cast<int64_t>(GetLE(j, at + 8, 8));
        const auto pathLen = static_cast<size_t>(GetLE(j, at + 16, 4));
        at += 20;
        if (pathLen + 8 <= j.size() - at) {
            const std::string path(j.begin() + static_cast<ptrdiff_t>(at),
                                   j.begin() + static_cast<ptrdiff_t>(at + pathLen));
            at += pathLen;
            const auto tailLen = static_cast<size_t>(GetLE(j, at, 4));
            at += 4;
            // Only a saved game beside the journal, of the size and tail position it names.
            if (tailLen == j.size() - 4 - at && FolderOf(path) == FolderOf(journal)) {
                TFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
                struct stat st {};
                std::array<uint8_t, 19> head{};
                if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
                    st.st_size == size && ReadAllAt(fd.get(), head, 0) &&
                    std::equal(SAVED_MAGIC.begin(), SAVED_MAGIC.end(), head.begin()) &&
                    I32At(head, 15) == tailPos && tailPos + static_cast<int64_t>(tailLen) == size) {
                    replayed = WriteAllAt(fd.get(), std::span(j).subspan(at, tailLen), tailPos) &&
                               ::fdatasync(fd.get()) == 0;
                }
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove(journal, ec);
    return replayed;
}

TUiText SystemReasonText(int err) {
    const char* key = nullptr;
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        key = "MS_ErrDiskFull";
        break;
    case EACCES:
    case EPERM:
        key = "MS_ErrNoPermission";
        break;
    case EROFS:
        key = "MS_ErrReadOnly";
        break;
    case EIO:
        key = "MS_ErrIo";
        break;
    case ENOENT:
    case ENOTDIR:
        key = "MS_ErrNoFolder";
        break;
    case ENAMETOOLONG:
        key = "MS_ErrNameTooLong";
        break;
    default:
        return {"Main Form", "MS_ErrSystem", {std::strerror(err)}};
    }
    return {"Main Form", key, {}};
}

void ReportSaveFailure(IPlayerUi& ui, const TSaveFailure& f, bool autoSave) {
    ui.MessageBox({"Main Form",
                   autoSave ? "MS_CantAutoSave" : "MS_CantSaveGame",
                   {f.path, ui.LookUp(SystemReasonText(f.err))}},
                  TMsgIcon::Warning, TMsgButtons::Ok);
}

bool SaveGame(TSaveContext& cx, const std::string& path, bool autoSave, TSaveFailure* failure) {
    const TGameState& g = cx.g;
    TAppFlags& flags = cx.flags;
    if (flags.iFileOpDepth > 0) return false;
    TFileOp op(flags);
    TBusyGuard busy(flags);
    IPlayerUi& ui = cx.ui;
    ui.ShowProgress(ProgressText(autoSave ? "Prog_AutoSaveSolve" : "Prog_SaveSolve"), 1);
    const auto finish = [&](bool ok) {
        ui.HideProgress();
        if (ok) {
            flags.bAutoDirty = false;
            if (!autoSave) flags.bModified = false;
        }
        return ok;
    };
    // One message per failed save, after the progress panel is gone.
    const auto fail = [&](int err) {
        finish(false);
        const TSaveFailure f{path, err};
        if (failure)
            *failure = f;
        else
            ReportSaveFailure(ui, f, autoSave);
        return false;
    };

    if (UpdateTail(g, cx.extras, path, cx.tempFile)) {
        ui.StepProgress(1);
        const TAutoSaveKept kept = autoSave ? TAutoSaveKept{} : KeepAutoSaveCurrent(cx, path, {});
        if (cx.refreshThumb && kept.rewritten) cx.refreshThumb(cx.autoSaveFile);
        finish(true);
        flags.bAutoDirty = !kept.current;
        return true;
    }
    // A failed fast path is not reported: the whole file follows, and only its failure counts.

    ui.ShowProgress(ProgressText("Prog_SaveSolve"), 4);
    const std::vector<uint8_t> bytes = BuildSavedGame(g, cx.extras);
    ui.StepProgress(1);
    if (const auto written = WriteDurable(cx.tempFile, bytes); !written) {
        ::unlink(cx.tempFile.c_str());
        return fail(static_cast<int>(written.kind));
    }
    ui.StepProgress(2);
    // The temporary file replaces the target in one step: never delete the old file first.
    if (::rename(cx.tempFile.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(cx.tempFile.c_str());
        return fail(err);
    }
    SyncFolderOf(path);
    ui.StepProgress(3);
    // Only now: the auto-save file's tail update journals through the temporary file.
    const TAutoSaveKept kept = autoSave ? TAutoSaveKept{} : KeepAutoSaveCurrent(cx, path, bytes);
    ui.StepProgress(4);
    if (cx.refreshThumb) {
        if (!autoSave) cx.refreshThumb(path);
        if (kept.rewritten || autoSave) cx.refreshThumb(cx.autoSaveFile);
    }
    finish(true);
    flags.bAutoDirty = !kept.current;
    return true;
}

} // namespace quorl
