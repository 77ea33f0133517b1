// The files the open dialog lists and deletes: jigsaws and saved games of one folder.
#pragma once

#include "game/app_flags.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// One listed file. Names are raw bytes: a name that is not valid UTF-8 still has its path.
struct TListedFile {
    std::string path;    // folder + name, exactly as on disk
    std::string name;    // file name with extension
    std::string caption; // file name without extension
    int64_t stamp = 0;   // modification time in nanoseconds: a changed file needs a new thumbnail
};

// Orders two captions; the dialog passes a locale-aware, case-insensitive comparison.
using TCaptionLess = std::function<bool(const std::string&, const std::string&)>;

// The regular files (or links to them) of `folder` whose extension is exactly `ext` and whose
// name has something before it; hidden files (a name starting with ".") are left out. None when the
// folder does not exist or cannot be read. Sorted by caption with `less` (byte order when it is
// empty).
std::optional<std::vector<TListedFile>> ListFiles(const std::string& folder, std::string_view ext,
                                                  const TCaptionLess& less = {});

// The folder a chosen file name belongs to: saved games by their extension, jigsaws otherwise.
std::string FolderForFile(std::string_view fileName, const std::string& jigDir,
                          const std::string& solveDir);

enum class TDeleteResult { Missing, Refused, Deleted };

// Deletes exactly the file at `path` (a link itself, never a folder). When it was the saved game
// the table came from, the game is marked changed so it is offered for saving again.
TDeleteResult DeleteListedFile(TAppFlags& flags, const std::string& path);

// What became of deleting several files: the first one the platform refused stops the run. A
// plain record, not a TResultOf: a refused run still deleted what came before the refusal.
struct TDeleteAllResult {
    int deleted = 0;
    std::string refused; // name of the file that could not be deleted, empty when none
};

// Deletes each file through DeleteListedFile, leaving out those `keep` says to keep.
TDeleteAllResult DeleteAll(TAppFlags& flags, const std::vector<TListedFile>& files,
                           const std::function<bool(const TListedFile&)>& keep = {});

// A name typed for saving, checked before anything is stripped.
struct TSaveName {
    std::string name;     // without folder and ".sv1"; empty when refused
    std::string errorKey; // "MS_EnterFileName" or "MS_InvalidFileName"; empty when accepted
};
TSaveName CheckSaveName(std::string_view typed);

} // namespace quorl
