// The one formatter for texts from language files. A translated text is data, never a format
// string: only the placeholders below are replaced, by the caller's arguments in order, and
// everything else is shown as it stands.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorl {

// "%s" and "%d" each take the next argument (its text, whatever the letter); "%%" gives "%".
// A placeholder with no argument left, any other "%" sequence ("%n", "%5s", "%x") and a lone
// "%" at the end are shown literally; arguments the text does not ask for are dropped.
// Arguments are inserted as they are and never scanned for placeholders themselves.
std::string FormatText(std::string_view format, std::span<const std::string> args);

// The placeholders of a text ("%s" / "%d") in order, as a string such as "sd"; for checking that
// translations ask for the same arguments as the original.
std::string PlaceholdersOf(std::string_view format);

} // namespace quorl
