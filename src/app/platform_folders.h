// Where this platform keeps the player's folders and the game's shipped data.
#pragma once

#include "game/file_names.h"

#include <QString>
#include <string>

namespace quorl {

// The folders InitFileNames starts from (needs a QCoreApplication): documents = the XDG
// documents folder, pictures = the XDG pictures folder (empty when it does not exist, so the
// program folder stands in), local data = the XDG data home, temporary = the system's temporary
// folder, program = the shipped data beside the executable.
TPlatformFolders QueryPlatformFolders();

// The shipped data of an executable in `exeDir`: <exeDir>/../share/quorl, both in the build tree
// and after installation.
std::string ProgramFolderFor(const QString& exeDir);

} // namespace quorl
