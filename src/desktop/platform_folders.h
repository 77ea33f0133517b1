// Where this platform keeps the player's folders and the game's shipped data.
#pragma once

#include "game/file_names.h"

#include <QIcon>
#include <QString>
#include <string>

namespace quorl {

// The folders InitFileNames starts from (needs a QCoreApplication): documents = the XDG
// documents folder, pictures = the XDG pictures folder (the home folder when it does not
// exist), local data = the XDG data home, temporary = the system's temporary
// folder, program = the shipped data beside the executable.
TPlatformFolders QueryPlatformFolders();

// The shipped data of an executable in `exeDir`, found as ProgramFolderBeside finds it (the
// build tree, a `cmake --install` prefix or the games layout of a package).
std::string ProgramFolderFor(const QString& exeDir);

// The game's icon in every size shipped under the data folder's hicolor theme (needs a
// QGuiApplication); the icon theme's "quorl" when the files are missing.
QIcon AppIcon();

} // namespace quorl
