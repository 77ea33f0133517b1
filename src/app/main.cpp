// quorl: the game.
#include "app/main_window.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorl Jigsaw Zubrina");
    // Shipped data sits in ../share/quorl beside bin/, in the build tree and when installed.
    const QString programFolder =
        QDir(QApplication::applicationDirPath() + "/../share/quorl").absolutePath();
    quorl::TF_Main window(programFolder);
    window.show();
    return QApplication::exec();
}
