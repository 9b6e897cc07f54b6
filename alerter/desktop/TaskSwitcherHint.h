#pragma once

class QWidget;

namespace qz7::alerter {

// Keeps a top-level window out of the task bar, the pager and the Alt+Tab switcher: a tool
// window, and on X11 also the skip-taskbar and skip-pager states. Call it again before each
// showing: window managers drop a hidden window's states.
void keepOutOfTaskSwitcher(QWidget& window);

}  // namespace qz7::alerter
