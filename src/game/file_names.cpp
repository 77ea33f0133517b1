/*
 * Builds the table of folder and file names from the platform's folders and fills the player's
 * folders with shipped files. InitFileNames goes from base folders to the names derived from them,
 * creates the player's folders, then copies. Copies go through CopyIfMissing, which leaves an
 * existing target alone, so a repeated start keeps the player's own files. File system errors are
 * taken as error codes and mostly dropped, so a start goes on without a folder or file it could
 * not make. DoneFileNames is the counterpart at program end.
 */
#include "game/file_names.h"

#include "base/text_and_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quorl {
namespace fs = std::filesystem;

namespace {

// "value" + "/", as the folder values are combined (an empty value gives the root).
std::string Folder(const std::string& value) {
    // An empty value becomes "/", unlike in EnsureBackslash, which leaves it empty and so yields
    // names relative to the working directory.
    return value.ends_with('/') ? value : value + '/';
}

void MakeFolder(const std::string& path) {
    // All missing parents too: a fresh account may not have a documents folder yet, and the
    // player must still get a jigsaw folder.
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // An error while looking counts as "not there", so CopyIfMissing may still go on to try the
    // copy.
    return fs::exists(fs::path(path), ec);
}

// A list line used as a file name inside our own folders: never a path that leads elsewhere.
bool IsPlainFileName(std::string_view name) {
    // A blank line would name the folder itself, so it is turned down along with the dot names.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

std::string EnsureBackslash(std::string path) {
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path;
}

std::vector<std::string> LoadTextLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.ends_with('\r')) line.pop_back();
        // The mark can only stand before the first line, which is the one read while the list is
        // still empty. Blank lines are kept as empty strings.
        if (lines.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool CopyIfMissing(const std::string& source, const std::string& target, bool move) {
    if (Exists(target) || !Exists(source)) return false;
    std::error_code ec;
    if (!fs::copy_file(fs::path(source), fs::path(target), fs::copy_options::none, ec)) {
        // The target did not exist before, so whatever is there now is our half-written copy.
        std::error_code ignored;
        // With file_exists the target appeared between the test above and the copy, so it belongs
        // to someone else and must stay.
        if (ec != std::errc::file_exists) fs::remove(fs::path(target), ignored);
        return false;
    }
    if (move) fs::remove(fs::path(source), ec);
    return true;
}

bool IsShippedJigsaw(const FILE_NAMES& fn, std::string_view name) {
    return std::any_of(fn.aShippedList.begin(), fn.aShippedList.end(),
                       [&](const std::string& l) { return EqualsNoCase(l, name); });
}

std::string ProgramFolderBeside(std::string_view exeDir) {
    const fs::path share = fs::path(exeDir) / ".." / "share";
    // The ".." is resolved in the text alone: "/usr/games" gives "/usr/share/quorl". When neither
    // folder exists, this plain one is still the answer.
    const fs::path plain = (share / "quorl").lexically_normal();
    const fs::path games = (share / "games" / "quorl").lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(plain, ec) && fs::is_directory(games, ec)) return games.string();
    return plain.string();
}

std::string RunningProgramFolder() {
    std::error_code ec;
    // Resolves links, so a program started through a symbolic link looks for its data beside the
    // real executable.
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) return "share/quorl";
    return ProgramFolderBeside(exe.parent_path().string());
}

std::string DataFolderOf(const TPlatformFolders& folders) {
    return Folder(folders.localData) + std::string(PRODUCT_TITLE) + '/';
}

void InitFileNames(FILE_NAMES& fn, const TPlatformFolders& folders) {
    const std::string title(PRODUCT_TITLE);

    fn.sProgramDir = EnsureBackslash(folders.program);
    fn.sDocumentsDir = Folder(folders.documents);
    fn.sPicturesDir =
        EnsureBackslash(folders.pictures.empty() ? folders.program : folders.pictures);
    fn.sTempDir = EnsureBackslash(folders.temp);

    fn.sDataDir = DataFolderOf(folders);
    fn.sMakerDir = fn.sDocumentsDir + "Vantor/";
    fn.sProductDocsDir = fn.sMakerDir + title + '/';
    // Copying does not create folders, so these must exist before the settings file is copied
    // below.
    MakeFolder(fn.sDataDir);
    MakeFolder(fn.sMakerDir);
    MakeFolder(fn.sProductDocsDir);

    fn.sBrowsedName.clear();
    fn.sJigExt = ".qrl";
    fn.sSolveExt = ".sv1";

    fn.sIniFile = fn.sDataDir + "quorl.ini";
    // Must be read before the next line, whose copy may create the settings file and hide a first
    // run.
    fn.bFirstRun = !Exists(fn.sIniFile);
    CopyIfMissing(fn.sProgramDir + "quorl.ini", fn.sIniFile, false);

    fn.sShapeDataFile = fn.sProgramDir + "pic_quorl.dat";
    fn.sThumbDir = fn.sProgramDir + "thumb/";
    fn.sShippedJigDir = fn.sProgramDir + "jigsaws/";
    fn.sPlayerJigDir = fn.sProductDocsDir + "Jigsaws/";
    MakeFolder(fn.sPlayerJigDir);
    fn.sShippedSolveDir = fn.sProgramDir + "jigsaws/";
    fn.sSolveDir = fn.sProductDocsDir + "Saved Games/";
    MakeFolder(fn.sSolveDir);

    fn.sAutoSaveFile = fn.sSolveDir + "autosaved" + fn.sSolveExt;
    if (fn.bFirstRun)
        CopyIfMissing(fn.sProgramDir + "autosaved" + fn.sSolveExt, fn.sAutoSaveFile, false);

    fn.sTempPicFile = fn.sDataDir + "~ajtemp.bmp";
    fn.sTempSaveFile = fn.sSolveDir + "quorl.svt";
    fn.sTempMetafile = fn.sDataDir + "~temp.emf";
    fn.sCatalogueListFile = fn.sDataDir + "_jigsaws.txt";
    fn.sCatalogueThumbFile = fn.sDataDir + "_thumb.jpg";
    fn.sCatalogueHeaderFile = fn.sDataDir + "_header.txt";
    fn.sLanguageDir = fn.sProgramDir + "language/";
    fn.sBkgPicsDir = fn.sProgramDir + "bkg-pics/";
    fn.sReportFile = fn.sDocumentsDir + "quorl-report.txt";

    // At every start, so that a shipped jigsaw the player deleted comes back.
    fn.aShippedList = LoadTextLines(fn.sShippedJigDir + "distjiglist.txt");
    for (const std::string& line : fn.aShippedList)
        if (IsPlainFileName(line))
            CopyIfMissing(fn.sShippedJigDir + line, fn.sPlayerJigDir + line, false);

    fn.aThumbList = LoadTextLines(fn.sThumbDir + "jiglist.txt");
    // The thumbnail list is loaded at every start, but its jigsaws are copied only on the first,
    // so one deleted later stays away unless the shipped list also names it.
    if (!fn.bFirstRun) return;
    for (const std::string& line : fn.aThumbList)
        if (IsPlainFileName(line))
            CopyIfMissing(fn.sShippedJigDir + line + fn.sJigExt,
                          fn.sPlayerJigDir + line + fn.sJigExt, false);

    // Shipped saved games: every file whose extension (with its dot) occurs within ".sv1".
    std::error_code ec;
    // A folder that cannot be opened sets ec and ends the loop before its first pass.
    for (fs::directory_iterator it(fs::path(fn.sShippedSolveDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        // ".sv1" and ".sv" pass, while ".SV1" and ".sv10" do not.
        if (ext.empty() || fn.sSolveExt.find(ext) == std::string::npos) continue;
        const std::string name = it->path().filename().string();
        CopyIfMissing(fn.sShippedSolveDir + name, fn.sSolveDir + name, false);
    }
}

void DoneFileNames(FILE_NAMES& fn) {
    std::error_code ec;
    // A file that is already gone is no error. The names stay filled in, but IsShippedJigsaw finds
    // nothing once the lists are cleared.
    if (!fn.sTempPicFile.empty()) fs::remove(fs::path(fn.sTempPicFile), ec);
    fn.aShippedList.clear();
    fn.aThumbList.clear();
}

} // namespace quorl
