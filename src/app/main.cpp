// quorl: the game.
#include "app/main_window.h"
#include "app/screen_follower.h"
#include "app/splash.h"
#include "desktop/command_line.h"
#include "desktop/guarded_application.h"
#include "desktop/platform_folders.h"
#include "desktop/single_instance.h"
#include "desktop/term_signals.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // --help, --version and a wrong command line need no display: settled before Qt starts.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const quorl::TCommandLine command = quorl::ParseCommandLine(args);
    using TAction = quorl::TCommandLine::TAction;
    if (command.action == TAction::Help) {
        std::cout << quorl::CommandLineHelp();
        return 0;
    }
    if (command.action == TAction::Version) {
        std::cout << quorl::VersionLine();
        return 0;
    }
    if (command.action == TAction::Error) {
        std::cerr << quorl::CommandLineErrorText(command);
        return 2;
    }
    std::string file;
    if (!command.file.empty()) {
        std::error_code ec;
        file = std::filesystem::absolute(command.file, ec).lexically_normal().string();
        if (ec) file = command.file;
    }

    quorl::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName("Quorl Jigsaw Zubrina");
    QApplication::setApplicationDisplayName("Quorl Jigsaw Zubrina");
    QGuiApplication::setDesktopFileName("org.quorl.zubrina");
    QApplication::setWindowIcon(quorl::AppIcon());

    // Logout and shutdown end the game as Exit does, without a question; a request that comes
    // while the game is still starting waits for its window.
    quorl::TF_Main* running = nullptr;
    bool endRequested = false;
    quorl::TTermSignals termination;
    QObject::connect(&termination, &quorl::TTermSignals::terminationRequested, &app, [&] {
        if (running)
            running->CloseForLogout();
        else
            endRequested = true;
    });

    // One game per home: a second start hands its file to the first and ends.
    const quorl::TPlatformFolders folders = quorl::QueryPlatformFolders();
    quorl::TSingleInstance instance(QString::fromStdString(quorl::DataFolderOf(folders)));
    if (!instance.Claim()) {
        if (instance.HandOver(QString::fromStdString(file))) return 0;
        std::cerr << "quorl: the game already runs for this user but does not answer\n";
        return 1;
    }
    if (!file.empty())
        if (const auto why = quorl::WhyNotAGameFile(file))
            std::cerr << "quorl: " << file << ": " << quorl::ReasonForTerminal(*why) << '\n';

    const QString data =
        QString::fromStdString(quorl::ProgramFolderFor(QCoreApplication::applicationDirPath()));
    quorl::StartSplash splash(data + "/pictures/about.png");
    quorl::TF_Main window(folders);
    QObject::connect(&instance, &quorl::TSingleInstance::requested, &window,
                     [&window](const QString& path) { window.Summon(path.toStdString()); });
    running = &window;
    window.show();
    window.Screens().PlaceOnWorkArea(); // caption and frame inside the work area
    window.ReadAllSettings();
    // Once the splash has had its time, the open dialog comes up with the newest recent file
    // (or the file of the command line).
    splash.FinishThen([&window, file] { window.StartUpHandOff(file); });
    if (endRequested) QTimer::singleShot(0, &window, [&window] { window.CloseForLogout(); });
    return QApplication::exec();
}
