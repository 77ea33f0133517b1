/*
 * Wraps Qt's event delivery in a try block, so that an exception leaving a handler becomes a text
 * passed to showError and the event loop goes on.
 */
#include "desktop/guarded_application.h"

#include "lang/qt/plain_text.h"

#include <QMessageBox>
#include <exception>
#include <new>

namespace quorl {

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    showError = [](const QString& text) {
        // An exception's message may carry a file name.
        PlainMessageBox(nullptr, QMessageBox::Critical, QApplication::applicationName(), text);
    };
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to come first.
        showError(QStringLiteral("Out of memory."));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace quorl
