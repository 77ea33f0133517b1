// quorl: the game.
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/platform_folders.h"
#include "app/screen_follower.h"
#include "app/splash.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    quorl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Quorl Jigsaw Zubrina");
    QApplication::setApplicationDisplayName("Quorl Jigsaw Zubrina");
    QGuiApplication::setDesktopFileName("org.quorl.zubrina");
    QApplication::setWindowIcon(quorl::AppIcon());
    const QString data =
        QString::fromStdString(quorl::ProgramFolderFor(QCoreApplication::applicationDirPath()));
    quorl::StartSplash splash(data + "/pictures/about.png");
    quorl::TF_Main window(quorl::QueryPlatformFolders());
    window.show();
    window.Screens().PlaceOnWorkArea(); // caption and frame inside the work area
    window.ReadAllSettings();
    // Once the splash has had its time, the open dialog comes up with the newest recent file.
    splash.FinishThen([&window] { window.StartUpHandOff(); });
    return QApplication::exec();
}
