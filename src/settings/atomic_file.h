// Replacing a file whole or not at all.
#pragma once

#include "raster/result.h"

#include <string>
#include <string_view>

namespace quorl {

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and renames
// it over `path`, so a crash at any moment leaves either the old or the new file. An existing
// file's permissions are kept. A failure (with its reason) leaves `path` untouched.
TResult WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace quorl
