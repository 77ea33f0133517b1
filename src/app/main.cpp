// quorl: the game.
#include "app/main_window.h"
#include "app/platform_folders.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorl Jigsaw Zubrina");
    quorl::TF_Main window(quorl::QueryPlatformFolders());
    window.show();
    window.ReadAllSettings();
    return QApplication::exec();
}
