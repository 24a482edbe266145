#pragma once

namespace core {

class TFormMain;

// The notification-area icon of the main window and its menu: minimising
// hides the window there, and the minimise lock asks for the password
// before it comes back. Where the desktop has no tray the window stays as
// it is, and the user is told so once.
class MainTray {
public:
    explicit MainTray(TFormMain& form);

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

    TFormMain& m_form;
    bool m_toldMissing = false;
};

} // namespace core
