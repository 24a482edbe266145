#pragma once

#include "platform/system_trays.h"

#include <QIcon>

class QSystemTrayIcon;
class QWidget;

namespace core {

class Workspace;
struct MainMenuControls;
struct TrayControls;

// The notification-area icon of the main window and its menu: minimising
// hides the window there, and the minimise lock asks for the password
// before it comes back. The icon is built once a tray runs, whenever that
// is; the window hides only while a tray shows the icon to bring it back,
// and otherwise stays minimised as any window, the user told so once.
class MainTray {
public:
    MainTray(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
             const TrayControls& tray, const QIcon& picture);
    ~MainTray();

    void PopupMenuTrayShowWindowClick();
    void PopupMenuTrayHideWindowClick();
    void PopupMenuTrayExitClick();
    // The window was minimised.
    void ApplicationMinimize();

    // Null until a tray has run.
    QSystemTrayIcon* icon() const { return m_icon; }

private:
    void BuildIcon();
    // True, after telling the user the first time, when no tray shows the icon.
    bool trayMissing();
    bool unlocked();
    void RestoreWindow();

    Workspace& m_workspace;
    QWidget& m_window;
    const MainMenuControls& m_menu;
    const TrayControls& m_tray;
    const QIcon m_picture;
    platform::SystemTrays m_trays;
    QSystemTrayIcon* m_icon = nullptr;
    bool m_toldMissing = false;
};

} // namespace core
