#pragma once

class QWidget;

namespace core {

class Workspace;
struct MainMenuControls;
struct TrayControls;

// The notification-area icon of the main window and its menu: minimising
// hides the window there, and the minimise lock asks for the password
// before it comes back. Where the desktop has no tray the window stays as
// it is, and the user is told so once.
class MainTray {
public:
    MainTray(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
             const TrayControls& tray);

    void PopupMenuTrayShowWindowClick();
    void PopupMenuTrayHideWindowClick();
    void PopupMenuTrayExitClick();
    // The window was minimised.
    void ApplicationMinimize();

    static bool available();

private:
    // True, after telling the user the first time, when there is no tray.
    bool trayMissing();
    bool unlocked();
    void RestoreWindow();

    Workspace& m_workspace;
    QWidget& m_window;
    const MainMenuControls& m_menu;
    bool m_toldMissing = false;
};

} // namespace core
