#include "desktop/platform_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quorl {
namespace {

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Writable(QStandardPaths::StandardLocation kind, const QString& fallback) {
    const QString path = QStandardPaths::writableLocation(kind);
    return path.isEmpty() ? fallback : path;
}

} // namespace

std::string ProgramFolderFor(const QString& exeDir) {
    return ProgramFolderBeside(Native(exeDir));
}

TPlatformFolders QueryPlatformFolders() {
    TPlatformFolders f;
    // Never empty: an empty documents or data folder would put the player's files at the root.
    f.documents = Native(Writable(QStandardPaths::DocumentsLocation, QDir::homePath()));
    f.localData =
        Native(Writable(QStandardPaths::GenericDataLocation, QDir::homePath() + "/.local/share"));
    // Without a pictures folder the player's home: the program folder (what the core falls
    // back to) is the installed, read-only data, no place to look for or save pictures.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    f.pictures =
        Native(!pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath());
    f.temp = Native(QDir::tempPath());
    f.program = ProgramFolderFor(QCoreApplication::applicationDirPath());
    return f;
}

} // namespace quorl

namespace quorl {

QIcon AppIcon() {
    const QString hicolor =
        QFile::decodeName(ProgramFolderFor(QCoreApplication::applicationDirPath()).c_str()) +
        "/icons/hicolor";
    QIcon icon;
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QString("%1/%2x%2/apps/quorl.png").arg(hicolor).arg(n);
        if (QFile::exists(file)) icon.addFile(file, QSize(n, n));
    }
    return icon.isNull() ? QIcon::fromTheme("quorl") : icon;
}

} // namespace quorl
