/*
 * Makes the temporary save names of the tools and clears away what killed processes left. A tool's
 * name carries its process number, which IsDeadToolTemp reads back and ProcessAlive looks up.
 * SweepLeftovers walks the folders through ForEachName, hands save temporaries to
 * RecoverInterruptedSave and deletes other files by their name patterns.
 */
#include "saves/leftovers.h"

#include "saves/save_game.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quorl {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view INSTALL_PREFIX = ".quorl-install-";

// A killed process that its parent has not reaped yet (a zombie) counts as ended.
bool ProcessAlive(pid_t pid) {
    if (pid == ::getpid()) return true;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    if (::kill(pid, 0) != 0 && errno != EPERM) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // Without a readable state the process counts as alive, which keeps its files.
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')'); // the name may hold anything, even ") Z"
    // The state letter stands two places after the last bracket: in "12 (a) Z 1" the bracket is at
    // 5 and the Z at 7.
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

// The names of one folder (nothing when it cannot be read).
template <typename Fn>
void ForEachName(const std::string& folder, Fn&& fn) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        fn(it->path().filename().string(), it->path());
}

bool IsRegularFile(const fs::path& p) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is not a regular file and RemoveFile
    // leaves it.
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RemoveFile(const fs::path& p) {
    if (IsRegularFile(p)) ::unlink(p.c_str());
}

// True for an empty text, so the picture file's plain name, with no number after it, matches in
// SweepLeftovers too.
bool AllOf(std::string_view s, int (*pred)(int)) {
    for (const char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

// ".<name>.tmp" + 8 hex digits: a whole-file write of ours (WriteFileAtomic) cut short.
bool IsAtomicWriteTemp(std::string_view name, std::string_view ext) {
    // For ".a.sv1.tmp0123abcd" this finds 6: eight hex digits follow the marker and ".a.sv1"
    // before it ends with ".sv1".
    const size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name.front() != '.' || tmp == std::string_view::npos) return false;
    const std::string_view hex = name.substr(tmp + 4);
    return hex.size() == 8 && AllOf(hex, isxdigit) && name.substr(0, tmp).ends_with(ext);
}

// "<base>." + the six characters mkstemp puts in.
bool IsMkstempOf(std::string_view name, std::string_view base) {
    // Seven is the dot plus the six characters.
    return name.size() == base.size() + 7 && name.starts_with(base) && name[base.size()] == '.' &&
           AllOf(name.substr(base.size() + 1), isalnum);
}

} // namespace

std::string MakeToolSaveTemp(const std::string& folder) {
    const std::string dir = folder.empty() ? std::string(".") : folder;
    std::string pattern = (fs::path(dir) / ("." + std::string(TOOL_TEMP_PREFIX) +
                                            std::to_string(::getpid()) + "-XXXXXX.svt"))
                              .string();
    // The 4 is the length of ".svt", which must stay behind the X's. The call writes the unique
    // name into the pattern itself, so that is what gets returned.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

bool IsDeadToolTemp(std::string_view name) {
    if (name.starts_with('.')) name.remove_prefix(1);
    if (!name.starts_with(TOOL_TEMP_PREFIX)) return false;
    name.remove_prefix(TOOL_TEMP_PREFIX.size());
    size_t digits = 0;
    // Nine digits at most keep the number within 32 bits; a tenth is then no separator and the
    // name is refused.
    while (digits < name.size() && digits < 9 &&
           std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    if (digits == 0 || digits == name.size() || (name[digits] != '-' && name[digits] != '.'))
        return false;
    const long pid = std::strtol(std::string(name.substr(0, digits)).c_str(), nullptr, 10);
    // Zero is refused because kill would take it as the caller's own process group.
    return pid > 0 && !ProcessAlive(static_cast<pid_t>(pid));
}

void SweepToolSaveTemps(const std::string& folder) {
    ForEachName(folder, [](const std::string& name, const fs::path& p) {
        if (name.starts_with('.') && name.ends_with(".svt") && IsDeadToolTemp(name) &&
            IsRegularFile(p))
            RecoverInterruptedSave(p.string());
    });
}

void SweepLeftovers(const FILE_NAMES& fn) {
    // Saves first: nothing may read a saved game before a cut-off tail is written back.
    if (!fn.sTempSaveFile.empty()) RecoverInterruptedSave(fn.sTempSaveFile);
    if (!fn.sSolveDir.empty()) {
        SweepToolSaveTemps(fn.sSolveDir);
        ForEachName(fn.sSolveDir, [](const std::string& name, const fs::path& p) {
            if (IsAtomicWriteTemp(name, ".sv1")) RemoveFile(p);
        });
    }
    if (!fn.sPlayerJigDir.empty())
        ForEachName(fn.sPlayerJigDir, [](const std::string& name, const fs::path& p) {
            if (name.starts_with(INSTALL_PREFIX) || IsAtomicWriteTemp(name, ".qrl")) RemoveFile(p);
        });
    if (!fn.sDataDir.empty()) {
        // Bare names, as ForEachName passes them. An empty one must be skipped below, since any
        // name starts with an empty text.
        const std::string tempPic = fs::path(fn.sTempPicFile).filename().string();
        const std::string metafile = fs::path(fn.sTempMetafile).filename().string();
        ForEachName(fn.sDataDir, [&](const std::string& name, const fs::path& p) {
            // The picture stream file, and the thumbnail workers' numbered copies of it.
            const bool picture = !tempPic.empty() && name.starts_with(tempPic) &&
                                 AllOf(std::string_view(name).substr(tempPic.size()), isdigit);
            if (picture || (!metafile.empty() && name == metafile) ||
                IsMkstempOf(name, "quorl.ini"))
                RemoveFile(p);
        });
        // Archives of a download that never finished.
        ForEachName(fn.sDataDir + "downloads",
                    [](const std::string&, const fs::path& p) { RemoveFile(p); });
    }
    // The tools' files and folders in the system's temporary folder, our own only.
    if (!fn.sTempDir.empty())
        ForEachName(fn.sTempDir, [](const std::string& name, const fs::path& p) {
            struct stat st {};
            // The system's temporary folder is shared, so the owner is compared as well as the
            // name.
            if (!name.starts_with(TOOL_TEMP_PREFIX) || ::lstat(p.c_str(), &st) != 0 ||
                st.st_uid != ::getuid() || !IsDeadToolTemp(name))
                return;
            std::error_code ec;
            // Takes a folder with its contents; an error is dropped so that the sweep goes on.
            fs::remove_all(p, ec);
        });
}

} // namespace quorl
