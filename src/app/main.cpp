// quorl: the game.
#include "app/main_window.h"
#include "app/platform_folders.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorl Jigsaw Zubrina");
    quorl::TF_Main window(quorl::QueryPlatformFolders());
    window.show();
    window.ReadAllSettings();
    // Until the jigsaw browser exists, the start hands over to the newest jigsaw.
    QTimer::singleShot(0, &window, [&window] { window.StartFirstGame(); });
    return QApplication::exec();
}
