#include "core/main_tray.h"

#include "core/action_binding.h"
#include "core/main_controls.h"
#include "core/workspace.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace core {

using platform::ui::Dialogs;

MainTray::MainTray(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                   const TrayControls& tray)
    : m_workspace(workspace), m_window(window), m_menu(menu) {
    bindAction(tray.PopupMenuTrayShowWindow, &window, this,
               &MainTray::PopupMenuTrayShowWindowClick);
    bindAction(tray.PopupMenuTrayHideWindow, &window, this,
               &MainTray::PopupMenuTrayHideWindowClick);
    bindAction(tray.PopupMenuTrayExit, &window, this, &MainTray::PopupMenuTrayExitClick);
    // The menu comes on a left click as well as on a right click.
    QMenu* popup = tray.PopupMenuTray;
    QObject::connect(tray.TrayIcon, &QSystemTrayIcon::activated, &window,
                     [popup](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             popup->popup(QCursor::pos());
                     });
    if (available())
        tray.TrayIcon->show();
}

bool MainTray::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void MainTray::PopupMenuTrayShowWindowClick() {
    if (unlocked())
        RestoreWindow();
}

bool MainTray::unlocked() {
    if (!m_menu.MenuToolsMinLock->isChecked())
        return true;
    const std::optional<QString> password =
        Dialogs::input(&m_window, QStringLiteral("请输入密码:"), QString(), QString(), true);
    const QString& current = m_workspace.LoginState.CurrentPassword;
    if (password && *password == current)
        return true;
    // A cancel is told like a wrong answer; where the password is empty,
    // giving none is no wrong answer, yet the lock still holds.
    if (password || !current.isEmpty())
        Dialogs::message(&m_window, QStringLiteral("密码不正确！"));
    return false;
}

void MainTray::RestoreWindow() {
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void MainTray::PopupMenuTrayHideWindowClick() {
    if (!trayMissing())
        m_window.hide();
}

void MainTray::PopupMenuTrayExitClick() {
    m_window.close();
}

void MainTray::ApplicationMinimize() {
    // Once the window system has finished minimising.
    QTimer::singleShot(0, &m_window, [this] {
        if (m_window.isMinimized() && !trayMissing())
            m_window.hide();
    });
}

bool MainTray::trayMissing() {
    if (available())
        return false;
    if (!m_toldMissing) {
        m_toldMissing = true;
        Dialogs::message(&m_window, QStringLiteral("桌面没有系统托盘，岚舟随记不能隐藏到托盘。"),
                         platform::ui::Icon::Information);
    }
    return true;
}

} // namespace core
