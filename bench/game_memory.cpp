// The game's peak memory with the benchmark game open: the main window at 1920 x 1080 (play
// area), the 1600 x 1200 jigsaw at level 0 with rotation, Fat Card and shadows on the table,
// drawn and painted, then a first piece dragged (which makes the cached scene). Prints the
// process's peak resident size after each. Run with QT_QPA_PLATFORM=offscreen (or under Xvfb).
#include "app/main_window.h"
#include "app/play_field.h"

#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir home;
    const std::string root = home.path().toStdString();
    const quorl::TPlatformFolders folders{root + "/Documents", "", root + "/.local/share",
                                          root + "/tmp", QUORL_DATA_DIR};
    quorl::TF_Main w(folders);
    w.show();
    w.Field()->setFixedSize(1920, 1080);
    w.adjustSize();
    QApplication::processEvents();
    auto report = [](const char* when) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM", 0) == 0 || line.rfind("VmRSS", 0) == 0)
                std::cout << when << ' ' << line << '\n';
    };
    report("before the game:");
    const quorl::TLevelChoices level0{0, 0, 0, 1, 1, 0};
    const std::string jigsaw = w.FileNames().sPlayerJigDir + "picos-de-europa.qrl";
    if (!w.StartPath(jigsaw, &level0)) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    w.Field()->repaint();
    QApplication::processEvents();
    report("game open:");
    // The first drag: a piece picked, carried and dropped, the field painted after each step.
    quorl::TPlayController& play = w.Play();
    int32_t x = 0, y = 0;
    bool found = false;
    for (int32_t i = 0; i < w.Game().params.Cur.TotalTileNum && !found; ++i)
        found = play.PressPointOf(i, x, y);
    if (!found) {
        std::cerr << "no piece to drag\n";
        return 1;
    }
    play.MouseDown(quorl::MB_LEFT, 0, x, y);
    for (int32_t step = 1; step <= 10; ++step) {
        play.MouseMove(0, x + 8 * step, y + 5 * step);
        w.Field()->ShowChanges();
        w.Field()->repaint();
        QApplication::processEvents();
    }
    play.MouseUp(quorl::MB_LEFT, 0, x + 80, y + 50);
    w.Field()->ShowChanges();
    w.Field()->repaint();
    QApplication::processEvents();
    report("after the first drag:");
    std::cout << "pieces=" << w.Game().params.Cur.TotalTileNum
              << " field=" << w.Play().Surface().Width() << "x" << w.Play().Surface().Height()
              << '\n';
    return 0;
}
