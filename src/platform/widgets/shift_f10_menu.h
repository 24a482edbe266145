#pragma once

namespace platform::widgets {

// Shift+F10 opens the context menu of the widget with the focus, at its caret
// or current item, as the Menu key does: the desktop offers both keys.
// Installed once for the application; later calls change nothing.
void openContextMenusWithShiftF10();

} // namespace platform::widgets
