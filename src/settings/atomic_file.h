// Replacing a file whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace quorl {

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and renames
// it over `path`, so a crash at any moment leaves either the old or the new file. An existing
// file's permissions are kept. False (and `error`) with `path` untouched when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

} // namespace quorl
