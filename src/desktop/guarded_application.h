// The game's application object: an exception that escapes an event handler (a file the
// player opened, memory running out) is shown to the player instead of ending the program.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace quorl {

class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text of an exception; a message box unless replaced (tests).
    std::function<void(const QString&)> showError;
};

} // namespace quorl
