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
                   const TrayControls& tray, const QIcon& picture)
    : m_workspace(workspace), m_window(window), m_menu(menu), m_tray(tray), m_picture(picture) {
    bindAction(tray.PopupMenuTrayShowWindow, &window, this,
               &MainTray::PopupMenuTrayShowWindowClick);
    bindAction(tray.PopupMenuTrayHideWindow, &window, this,
               &MainTray::PopupMenuTrayHideWindowClick);
    bindAction(tray.PopupMenuTrayExit, &window, this, &MainTray::PopupMenuTrayExitClick);
    QObject::connect(&m_trays, &platform::SystemTrays::trayStarted, &window,
                     [this] { BuildIcon(); });
    BuildIcon();
}

MainTray::~MainTray() = default;

void MainTray::BuildIcon() {
    // Built while no tray runs, the icon could never reach a notifier host
    // that starts later; once built, it follows its trays as they restart.
    if (m_icon || !m_trays.anyUp())
        return;
    m_icon = new QSystemTrayIcon(m_picture, &m_window);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setToolTip(m_window.windowTitle());
    m_icon->setContextMenu(m_tray.PopupMenuTray);
    // The menu comes on a left click as well as on a right click.
    QMenu* popup = m_tray.PopupMenuTray;
    QObject::connect(m_icon, &QSystemTrayIcon::activated, &m_window,
                     [popup](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             popup->popup(QCursor::pos());
                     });
    m_icon->show();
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
    if (m_icon && m_trays.showOurIcon())
        return false;
    if (!m_toldMissing) {
        m_toldMissing = true;
        Dialogs::message(
            &m_window,
            m_trays.anyUp()
                ? QStringLiteral("系统托盘中没有岚舟随记的图标，岚舟随记不能隐藏到托盘。")
                : QStringLiteral("桌面没有系统托盘，岚舟随记不能隐藏到托盘。"),
            platform::ui::Icon::Information);
    }
    return true;
}

} // namespace core
