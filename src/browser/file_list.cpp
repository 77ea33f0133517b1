/*
 * Lists a folder's files of one extension, deletes listed files and checks the names typed for
 * saves. The deleting functions also keep the application flags in step: when the file named in
 * sSolve goes, that entry is cleared and the flags are marked as changed. Outcomes come back as
 * values, and nothing is shown to the player here.
 */
#include "browser/file_list.h"

#include "base/text_and_files.h"
#include "game/file_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quorl {

std::optional<std::vector<TListedFile>> ListFiles(const std::string& folder, std::string_view ext,
                                                  const TCaptionLess& less) {
    // File names are appended straight to `dir`, so it has to end in a separator.
    const std::string dir = EnsureBackslash(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    // No value means the folder could not be opened; a folder without matching files gives an
    // empty list.
    if (!d) return std::nullopt;
    std::vector<TListedFile> out;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string_view name = e->d_name;
        // The match is case-sensitive and needs a character before the extension, so neither
        // "A.QRL" nor a bare ".qrl" is listed for ".qrl".
        if (ext.empty() || name.size() <= ext.size() || !name.ends_with(ext)) continue;
        // Hidden files are not the player's: our own temporary files (an install or save cut
        // short) and whatever else keeps out of sight.
        if (name.front() == '.') continue;
        // The extension runs from the last dot: "a.b.qrl" has ".qrl", "x.qrl.bak" has none.
        const std::string_view caption = name.substr(0, name.size() - ext.size());
        TListedFile f{dir + std::string(name), std::string(name), std::string(caption)};
        struct stat st {};
        // stat follows links: a link to a regular file is listed, a broken one is skipped.
        if (::stat(f.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Nanoseconds since the epoch, widened before the multiplication: 2 s and 5 ns give
        // 2'000'000'005.
        f.stamp = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
        out.push_back(std::move(f));
    }
    auto byCaption = [&](const TListedFile& a, const TListedFile& b) {
        if (less) {
            if (less(a.caption, b.caption)) return true;
            if (less(b.caption, a.caption)) return false;
        }
        return a.name < b.name; // equal for the collator: keep a fixed order
    };
    std::sort(out.begin(), out.end(), byCaption);
    return out;
}

std::string FolderForFile(std::string_view fileName, const std::string& jigDir,
                          const std::string& solveDir) {
    return fileName.ends_with(".sv1") ? solveDir : jigDir;
}

TDeleteResult DeleteListedFile(TAppFlags& flags, const std::string& path) {
    struct stat st {};
    // lstat looks at the entry itself, so a broken link is still found, and unlink then removes
    // the link, not its target.
    if (::lstat(path.c_str(), &st) != 0) return TDeleteResult::Missing;
    if (S_ISDIR(st.st_mode)) return TDeleteResult::Refused;
    if (::unlink(path.c_str()) != 0)
        return errno == ENOENT ? TDeleteResult::Missing : TDeleteResult::Refused;
    // Reached only after the file is gone, so a refused deletion leaves the flags alone.
    if (!flags.sSolve.empty() && flags.sSolve == path) {
        flags.sSolve.clear();
        flags.MarkChanged();
    }
    return TDeleteResult::Deleted;
}

// Stops at the first refusal: if the second of three files is refused, `deleted` is 1, `refused`
// has the second's name and the third is untouched. Files already missing are passed over
// uncounted.
TDeleteAllResult DeleteAll(TAppFlags& flags, const std::vector<TListedFile>& files,
                           const std::function<bool(const TListedFile&)>& keep) {
    TDeleteAllResult r;
    for (const TListedFile& f : files) {
        if (keep && keep(f)) continue;
        switch (DeleteListedFile(flags, f.path)) {
        case TDeleteResult::Deleted:
            ++r.deleted;
            break;
        case TDeleteResult::Refused:
            r.refused = f.name;
            return r;
        case TDeleteResult::Missing:
            break;
        }
    }
    return r;
}

// Gives either a name or the key of a message, never both. " Level 1.5.sv1 " becomes "Level 1.5".
TSaveName CheckSaveName(std::string_view typed) {
    const std::string t(Trim(typed));
    if (t.empty()) return {{}, "MS_EnterFileName"};
    const bool bad = std::any_of(t.begin(), t.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == '?' || u < 0x20 || u == 0x7f;
    });
    if (bad || t == "." || t == "..") return {{}, "MS_InvalidFileName"};
    // Only our own extension comes off: "Level 1.5" stays a name of its own.
    std::string name = t;
    if (EndsWithNoCase(name, ".sv1")) name.resize(name.size() - 4);
    // Checked again, because taking off the extension can bare a new case: "Game .sv1" leaves a
    // trailing space, ".sv1" leaves nothing and "...sv1" leaves "..".
    name = std::string(Trim(name));
    if (name.empty()) return {{}, "MS_EnterFileName"};
    if (name == "." || name == "..") return {{}, "MS_InvalidFileName"};
    return {name, {}};
}

} // namespace quorl
