// The pictures of the small windows. Each has a plain drawing of its own, so the windows work
// before (or without) the artwork files; artwork put into TDialogArt replaces them.
#pragma once

#include <QPixmap>
#include <QString>
#include <string>

namespace quorl {

enum class TMouseMark { Left, Right, Wheel };

struct TDialogArt {
    QPixmap about;                // the about and splash background; sets that window's size
    QPixmap mouseLeft;            // quick help: a mouse with its left button marked
    QPixmap mouseRight;           // ... with its right button marked
    QPixmap wheel;                // ... with its wheel marked
    QPixmap keyF1;                // the F1 key
    QPixmap open, download, menu; // the toolbar's open, download and menu buttons
    QPixmap side1, side2;         // the first and second table side
    QPixmap tick;                 // a tick mark
};

// The plain drawings, made once per call (cheap: a few small pixmaps).
TDialogArt PlainDialogArt();
// The artwork drawn at build time into <program folder>/pictures/ (about.png, mouse_left.png,
// mouse_right.png, mouse_wheel.png, key_f1.png, side1.png, side2.png, tick.png, tool_open.png,
// tool_download.png, tool_menu.png); the plain
// drawing stands in for every file that is missing or unreadable.
TDialogArt LoadDialogArt(const std::string& programDir);
QPixmap PlainMousePicture(TMouseMark mark);
QPixmap PlainKeyPicture(const QString& text);
QPixmap PlainAboutPicture();

} // namespace quorl
