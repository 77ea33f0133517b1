// quorl-tool make-jigsaw PICTURE OUT.qrl [--info TEXT | --info-file FILE] [--short TEXT]
//                        [--thumb THUMB.jpg]: a jigsaw file from a JPEG, PNG or BMP picture.
#include "args.h"
#include "base/text_and_files.h"
#include "commands.h"
#include "game/jigsaw_file.h"
#include "game/jigsaw_writer.h"
#include "help_text.h"
#include "raster/image_io.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace quorl::tool {

// All the argument checks come before the first file is read, so a usage error leaves the disk
// untouched. After them each failed read, conversion or write ends the command with 1.
int CmdMakeJigsaw(std::span<const std::string_view> args) {
    std::string why;
    // Captures why by reference, so the reason has to be set before the call; value() below sets
    // it for its own failures.
    auto usage = [&] { return UsageError("make-jigsaw", why, CommandUsage("make-jigsaw")); };
    std::vector<std::string> positional;
    std::optional<std::string> info, infoFile, shortText, thumb;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Takes the argument after the option and moves i past it, so the loop does not see it
        // again. The next argument is taken whatever it looks like: "--info --short" sets the info
        // text to "--short". An empty value still fills the slot, so a second use is refused.
        auto value = [&](std::optional<std::string>& slot) {
            if (slot) {
                why = std::string(a) + " is given twice";
                return false;
            }
            if (i + 1 >= args.size()) {
                why = std::string(a) + " needs a value";
                return false;
            }
            slot = std::string(args[++i]);
            return true;
        };
        if (a == "--info") {
            if (!value(info)) return usage();
        } else if (a == "--info-file") {
            if (!value(infoFile)) return usage();
        } else if (a == "--short") {
            if (!value(shortText)) return usage();
        } else if (a == "--thumb") {
            // Has to stay after the known options, since they begin with two dashes as well.
            if (!value(thumb)) return usage();
        } else if (a.starts_with("--")) {
            why = "unknown option '" + std::string(a) + "'";
            return usage();
        } else {
            positional.emplace_back(a);
        }
    }
    if (positional.size() != 2) {
        why = "expected PICTURE and OUT.qrl, got " + std::to_string(positional.size()) +
              " file arguments";
        return usage();
    }
    if (info && infoFile) {
        why = "--info and --info-file exclude each other";
        return usage();
    }
    // The length is counted in bytes, so an accented letter in UTF-8 uses two or more. The message
    // spells out the limit and has to change along with SHORT_TEXT_MAX.
    if (shortText && shortText->size() > SHORT_TEXT_MAX) {
        why = "--short must be at most 9 bytes, not '" + *shortText + "'";
        return usage();
    }
    const std::string& picturePath = positional[0];
    const std::string& outPath = positional[1];

    std::string error;
    // Without either option the text is empty, and the jigsaw is still made.
    std::string text = info.value_or("");
    if (infoFile) {
        TResultOf<std::string> read = ReadFileText(*infoFile);
        if (!read) {
            std::cerr << "quorl-tool make-jigsaw: " << read.message << '\n';
            return 1;
        }
        text = std::move(*read);
    }
    // As the game reads info text: a byte-order mark honoured, UTF-8, else Windows-1252.
    text = InfoTextFromBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    TResultOf<std::vector<uint8_t>> pictureRead = ReadFileBytes(picturePath);
    if (!pictureRead) {
        std::cerr << "quorl-tool make-jigsaw: " << pictureRead.message << '\n';
        return 1;
    }
    const std::vector<uint8_t> pictureFile = std::move(*pictureRead);
    TMyBitmap picture;
    // The call also hands back the picture through its last argument, which the thumbnail below is
    // made from. text is moved away here and must not be used afterwards.
    const TResultOf<TJigsawParts> parts =
        MakeJigsawParts(pictureFile, std::move(text), shortText.value_or(""), &picture);
    if (!parts) {
        std::cerr << "quorl-tool make-jigsaw: " << picturePath << ": " << parts.message << '\n';
        return 1;
    }
    // Written before the jigsaw file: if the thumbnail fails no jigsaw is written, but if the
    // jigsaw fails the thumbnail is already in place.
    if (thumb) {
        TMyBitmap small;
        FitPictureInto(small, picture, LIST_THUMB_W, LIST_THUMB_H);
        if (!Succeeded(WriteFileAtomic(*thumb, EncodeJpeg(small, 88)), error)) {
            std::cerr << "quorl-tool make-jigsaw: " << error << '\n';
            return 1;
        }
    }
    if (!Succeeded(WriteJigsawFile(outPath, *parts), error)) {
        std::cerr << "quorl-tool make-jigsaw: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace quorl::tool
