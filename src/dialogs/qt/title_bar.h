// How wide a window must be for a window manager to show its whole title.
#pragma once

class QWidget;

namespace quorl {

// The title in a bold face, followed by the program's name as Qt adds it, beside the room a
// title bar's icon and three buttons take.
int TitleBarWidth(const QWidget& window);

} // namespace quorl
