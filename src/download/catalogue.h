// What the server and the shipped list say can be downloaded: the catalogue "info.dat", error
// pages answered in place of a file, and the list "jiglist.txt" with its names.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// Archive extensions are short and alphanumeric ("rar", "zip", "7z"), so an entry's address
// can never gain a path, query or another folder from the catalogue.
inline constexpr size_t MAX_ARCHIVE_EXT_CHARS = 8;

// The archive extension of a catalogue, with its leading dot and in lower case, or nothing when
// the catalogue names none or names one that is not a short alphanumeric extension.
std::optional<std::string> ParseCatalogue(std::string_view text);

// An answer whose first 255 bytes contain "<html>" (any letter case) is a server's error page.
bool IsErrorPage(std::span<const char> head);

// The title of an error page when it has "<html>", "<title>" and "</title>"; nothing otherwise.
std::optional<std::string> ErrorPageTitle(std::string_view page);
// True when the title's first word is "404".
bool IsNotFoundTitle(std::string_view title);

// A jigsaw name usable as a file name in any folder of ours: not empty, at most 64 bytes, only
// lower-case letters, digits, '-', '_' and '.', not starting with '.'.
bool IsPlainJigsawName(std::string_view name);

struct TJigListLine {
    std::string name; // trimmed, lower case
    int position = 0; // line number from 1 (empty lines count too)
};

struct TJigList {
    std::vector<TJigListLine> entries;
    // Lines whose name is not a plain name: never fetched, but counted and named as failures
    // of a batch (the name as written, made safe to show: ShownListName).
    std::vector<TJigListLine> refused;
    int lines = 0; // all lines, for the thumbnail strip
};

TJigList ParseJigList(std::string_view text);

// A list line as it may be shown in a message or on a terminal: control characters become '?',
// and a long line is cut (at a character's boundary) to 64 bytes and "...".
std::string ShownListName(std::string_view line);

} // namespace quorl
