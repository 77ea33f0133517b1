/*
 * Measures the title in a bold copy of the window's own font, in pixels, and adds a fixed
 * allowance.
 */
#include "dialogs/qt/title_bar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

namespace quorl {

namespace {
constexpr int kTitleBarExtras = 120; // the icon and three buttons
} // namespace

int TitleBarWidth(const QWidget& window) {
    QString shown = window.windowTitle();
    // An empty program name adds no dash either.
    if (const QString app = QGuiApplication::applicationDisplayName(); !app.isEmpty())
        shown += QString::fromUtf8(" \xe2\x80\x94 ") + app;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(shown) + kTitleBarExtras;
}

} // namespace quorl
