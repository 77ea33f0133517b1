// Every folder and file name the game uses, computed once at start-up, and the copying of the
// shipped jigsaws, saved games and settings into the player's folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorl {

inline constexpr std::string_view PRODUCT_TITLE = "Quorl Jigsaw Zubrina";

// The per-user folders and the program folder as the platform reports them. The core takes them
// as plain paths, so tests can point them at temporary folders.
struct TPlatformFolders {
    std::string documents; // the player's documents folder
    std::string pictures;  // the player's pictures folder; empty when there is none
    std::string localData; // per-user application data (XDG data home)
    std::string temp;      // the system's temporary folder
    std::string program;   // the shipped data folder (see ProgramFolderBeside)
};

// The shipped data of a program in `exeDir`: <exeDir>/../share/quorl (the build tree and a
// `cmake --install` prefix), or <exeDir>/../share/games/quorl when only that exists (a games
// layout: programs in /usr/games, data in /usr/share/games/quorl).
std::string ProgramFolderBeside(std::string_view exeDir);
// The same for the running program (its executable as /proc/self/exe names it); "share/quorl"
// when that cannot be read.
std::string RunningProgramFolder();

// Folders always end in "/". The current jigsaw and saved game live in TAppFlags.
struct FILE_NAMES {
    std::string sBrowsedName; // jigsaw name from the saved game last shown in the open dialog
    std::string sJigExt;      // ".qrl"
    std::string sSolveExt;    // ".sv1"
    std::string sProgramDir;
    std::string sTempPicFile; // every stream of a jigsaw or saved game passes through it
    std::string sIniFile;
    std::string sTempSaveFile;
    std::string sAutoSaveFile;
    std::string sDocumentsDir;
    std::string sMakerDir;
    std::string sProductDocsDir;
    std::string sDataDir;
    std::string sPicturesDir;
    std::string sTempDir;
    std::string sCatalogueListFile;
    std::string sCatalogueThumbFile;
    std::string sCatalogueHeaderFile;
    std::string sDownloadUrl;      // set by the download dialog
    std::string sDownloadFileName; // set by the download dialog
    std::string sThumbDir;
    std::vector<std::string> aShippedList; // lines of "distjiglist.txt"
    std::vector<std::string> aThumbList;   // lines of "jiglist.txt"
    std::string sShippedJigDir;
    std::string sPlayerJigDir;
    std::string sShippedSolveDir;
    std::string sSolveDir;
    std::string sShapeDataFile;
    std::string sTempMetafile;
    std::string sLanguageDir;
    std::string sReportFile;
    std::string sHelpFile; // set by the language and options code
    std::string sBkgPicsDir;
    bool bFirstRun = false; // the settings file did not exist at start-up
};

// The per-user data folder of the game (settings, temporary files), ending in "/".
std::string DataFolderOf(const TPlatformFolders& folders);

// Computes every name and copies what is missing into the player's folders: the settings file,
// on a first run the auto-save file, the thumbnail list's jigsaws and the shipped saved games,
// and at every start the jigsaws of the shipped list (so a deleted one comes back). Folders are
// created with all their missing parents; failures to create or copy are ignored.
void InitFileNames(FILE_NAMES& fn, const TPlatformFolders& folders);
// At program end: deletes the temporary picture file and releases the lists.
void DoneFileNames(FILE_NAMES& fn);

// Copies `source` to `target` when `target` does not exist and `source` does; with `move` the
// source is then deleted (errors ignored). True when a copy was made. A failed copy leaves no
// partial target behind.
bool CopyIfMissing(const std::string& source, const std::string& target, bool move);
// True when `name` matches a line of the shipped list, ignoring letter case.
bool IsShippedJigsaw(const FILE_NAMES& fn, std::string_view name);
// Appends "/" to a non-empty path that does not end in one.
std::string EnsureBackslash(std::string path);

// The lines of a text file without line ends (and without a leading UTF-8 byte-order mark);
// empty when the file cannot be read.
std::vector<std::string> LoadTextLines(const std::string& path);

} // namespace quorl
