// quorl: the game.
#include "app/main_window.h"
#include "app/platform_folders.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorl Jigsaw Zubrina");
    QApplication::setApplicationDisplayName("Quorl Jigsaw Zubrina");
    QGuiApplication::setDesktopFileName("org.quorl.zubrina");
    QApplication::setWindowIcon(quorl::AppIcon());
    quorl::TF_Main window(quorl::QueryPlatformFolders());
    quorl::RemoveLeftoverTempSave(window.FileNames());
    window.show();
    window.ReadAllSettings();
    // Until the jigsaw browser exists, the start hands over to the newest jigsaw.
    QTimer::singleShot(0, &window, [&window] { window.StartFirstGame(); });
    return QApplication::exec();
}
