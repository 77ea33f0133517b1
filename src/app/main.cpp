// quorl: the game.
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/platform_folders.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    quorl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Quorl Jigsaw Zubrina");
    quorl::TF_Main window(quorl::QueryPlatformFolders());
    window.show();
    window.ReadAllSettings();
    // The start hands over to the newest jigsaw.
    QTimer::singleShot(0, &window, [&window] { window.StartFirstGame(); });
    return QApplication::exec();
}
