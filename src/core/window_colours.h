#pragma once

namespace core {

// The four colours of the main window a user may choose.
enum class WindowColour { TitleFont, StatusBarFont, StatusBarFill, PanelEditFill };

} // namespace core
