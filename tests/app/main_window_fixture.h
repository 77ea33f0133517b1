// What the main window's Qt tests share: the window's folders in a temporary home, and answering
// the next modal dialog as a player would.
#pragma once

#include "game/file_names.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace quorl::test {

inline TPlatformFolders FoldersIn(const QTemporaryDir& home) {
    const std::string root = home.path().toStdString();
    return {root + "/Documents", "", root + "/.local/share", root + "/tmp", QUORL_BUILD_DATA_DIR};
}

// Runs `fn` on the next modal dialog as soon as it is up.
inline void OnNextModal(std::function<void(QWidget*)> fn) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            fn(m);
        }
    });
    timer->start();
}

} // namespace quorl::test
