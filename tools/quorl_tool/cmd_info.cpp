// quorl-tool info FILE: the header of a jigsaw file or a saved game as key=value lines. The whole
// file is read, so a file that passes is one the game can open.
#include "args.h"
#include "commands.h"
#include "game/game_state.h"
#include "game/jigsaw_file.h"
#include "help_text.h"
#include "saves/saved_game_file.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace quorl::tool {
namespace {

// A private file for the extracted streams, removed again on the way out.
class TTempFile {
public:
    // mkstemp replaces the XXXXXX in the pattern with a unique ending and creates the file, which
    // is why it gets a writable string. The path is kept only on success, so an empty Path() is
    // how the caller learns that no file was made.
    TTempFile() {
        // With an error code the call returns an empty path on failure instead of throwing, so the
        // constructor carries on to mkstemp.
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) /
                               ("quorl-tool-" + std::to_string(::getpid()) + "-info-XXXXXX"))
                                  .string();
        const int fd = ::mkstemp(pattern.data());
        // Only the name is needed from here on. The descriptor is closed at once while the file
        // stays on disk for the readers that are given its path.
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~TTempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // file under the other.
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Cuts at the first newline and drops the carriage return of a Windows line end: "Castle\r\n1000
// pieces" gives "Castle". Without a newline find returns npos and substr takes the whole text; an
// empty text stays empty, since pop_back runs only after a match.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

// Solved as the completion test sees it: every piece in piece 0's group and upright.
bool IsSolved(const TGameState& g) {
    for (int32_t i = 1; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (j.Group != g.table.aJigs[0].Group || j.Rot != 0) return false;
    }
    return true;
}

// ReadSavedGame delivers its result in three places: the game state in g, the extras in x, and the
// seed, tail position and name in the returned value. Nothing goes to standard output until the
// read has succeeded, so a refused file leaves only the message on standard error.
int SavedGameInfo(const std::string& path) {
    TGameState g;
    TSavedExtras x;
    const TResultOf<TSavedRead, TReadFailure> r = ReadSavedGame(g, path, x);
    if (!r) {
        std::cerr << "quorl-tool info: " << path << ": " << r.message << '\n';
        return 1;
    }
    const TSavedRead& read = *r;
    const JIG_P& p = g.params.Cur;
    // The int{} conversions make the stream print numbers, because a byte-sized field would
    // otherwise come out as a character.
    std::cout << "magic=" << SAVED_MAGIC << '\n'
              << "seed=" << read.Seed << '\n'
              << "tail=" << read.TailPos << '\n'
              << "name=" << read.Name << '\n'
              << "pieces=" << p.TotalTileNum << '\n'
              << "width=" << p.ImageW << '\n'
              << "height=" << p.ImageH << '\n'
              << "level=" << p.Level << '\n'
              << "shape=" << int{p.ShapeStyle} << '\n'
              << "border=" << int{p.BorderStyle} << '\n'
              << "rotate=" << int{p.Rotate} << '\n'
              << "weight=" << x.Play.WeightPiece << '\n'
              << "solved=" << (IsSolved(g) ? 1 : 0) << '\n';
    return 0;
}

} // namespace

// The kind of file is decided by its first bytes, not by its extension. Whatever does not start
// with the saved-game magic goes to the jigsaw reader, whose message then says why the file is
// refused.
int CmdInfo(std::span<const std::string_view> args) {
    if (args.size() != 1)
        return UsageError("info",
                          "expected one FILE, got " + std::to_string(args.size()) + " arguments",
                          CommandUsage("info"));
    const std::string path(args[0]);
    // Only the magic is needed here; the streams are read through the bounded reader below.
    std::array<char, SAVED_MAGIC.size()> head{};
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "quorl-tool info: cannot open " << path << ": " << std::strerror(errno)
                      << '\n';
            return 1;
        }
        // A file shorter than the magic gives a smaller gcount, so it is not taken for a saved
        // game and falls through to the jigsaw reader. The failed state this leaves on the stream
        // does not matter, as nothing more is read from it.
        in.read(head.data(), head.size());
        if (in.gcount() == static_cast<std::streamsize>(SAVED_MAGIC.size()) &&
            std::string_view(head.data(), SAVED_MAGIC.size()) == SAVED_MAGIC)
            return SavedGameInfo(path);
    }

    // Lives until the function returns, so the destructor removes the file on the refusals below
    // as well as on success.
    TTempFile temp;
    if (temp.Path().empty()) {
        std::cerr << "quorl-tool info: cannot create a temporary file\n";
        return 1;
    }
    const auto refused = [&path](const std::string& why) {
        std::cerr << "quorl-tool info: " << path << ": " << why << '\n';
        return 1;
    };
    // The order matters: the header read fills p through SetJigsawHeader, and the picture read is
    // then given that p. Both use the same temporary path.
    const TResultOf<TJigsawHeader, TReadFailure> header = ReadJigsawHeader(temp.Path(), path);
    if (!header) return refused(header.message);
    JIG_P p;
    SetJigsawHeader(p, *header);
    const TResultOf<TJigsawContent, TReadFailure> content = ReadJigsawPicture(p, temp.Path(), path);
    if (!content) return refused(content.message);
    // Printed only after both reads have passed, so a script never gets half a report. width and
    // height come from p, while picture_width and picture_height are measured on the picture
    // itself.
    std::cout << "magic=" << JIGSAW_MAGIC << '\n'
              << "width=" << p.ImageW << '\n'
              << "height=" << p.ImageH << '\n'
              << "jigcode=" << p.JigCode << '\n'
              << "preview_bytes=" << header->previewBytes << '\n'
              << "preview_width=" << header->preview.Width() << '\n'
              << "preview_height=" << header->preview.Height() << '\n'
              << "info_bytes=" << content->infoBytes << '\n'
              << "info=" << FirstLine(content->info) << '\n'
              << "picture_bytes=" << content->pictureBytes << '\n'
              << "picture_format=" << (content->pictureIsJfif ? "jfif" : "bmp") << '\n'
              << "picture_width=" << content->picture.Width() << '\n'
              << "picture_height=" << content->picture.Height() << '\n';
    return 0;
}

} // namespace quorl::tool
