#include "core/main_tray.h"

#include "core/form_main.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace core {

using platform::ui::Dialogs;

MainTray::MainTray(TFormMain& form) : m_form(form) {
    QObject::connect(form.PopupMenuTrayShowWindow, &QAction::triggered, &m_form,
                     [this] { PopupMenuTrayShowWindowClick(); });
    QObject::connect(form.PopupMenuTrayHideWindow, &QAction::triggered, &m_form,
                     [this] { PopupMenuTrayHideWindowClick(); });
    QObject::connect(form.PopupMenuTrayExit, &QAction::triggered, &m_form,
                     [this] { PopupMenuTrayExitClick(); });
    // The menu comes on a left click as well as on a right click.
    QObject::connect(form.TrayIcon, &QSystemTrayIcon::activated, &m_form,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             m_form.PopupMenuTray->popup(QCursor::pos());
                     });
    if (available())
        form.TrayIcon->show();
}

bool MainTray::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void MainTray::PopupMenuTrayShowWindowClick() {
    if (unlocked())
        RestoreWindow();
}

bool MainTray::unlocked() {
    if (!m_form.MenuToolsMinLock->isChecked())
        return true;
    const std::optional<QString> password =
        Dialogs::input(&m_form, QStringLiteral("请输入密码:"), QString(), QString(), true);
    // A cancel keeps the window locked without a word.
    if (!password)
        return false;
    if (*password == m_form.workspace().LoginState.CurrentPassword)
        return true;
    Dialogs::message(&m_form, QStringLiteral("密码不正确！"));
    return false;
}

void MainTray::RestoreWindow() {
    m_form.setWindowState(m_form.windowState() & ~Qt::WindowMinimized);
    m_form.show();
    m_form.raise();
    m_form.activateWindow();
}

void MainTray::PopupMenuTrayHideWindowClick() {
    if (!trayMissing())
        m_form.hide();
}

void MainTray::PopupMenuTrayExitClick() {
    m_form.close();
}

void MainTray::ApplicationMinimize() {
    // Once the window system has finished minimising.
    QTimer::singleShot(0, &m_form, [this] {
        if (m_form.isMinimized() && !trayMissing())
            m_form.hide();
    });
}

bool MainTray::trayMissing() {
    if (available())
        return false;
    if (!m_toldMissing) {
        m_toldMissing = true;
        Dialogs::message(&m_form, QStringLiteral("桌面没有系统托盘，岚舟随记不能隐藏到托盘。"),
                         platform::ui::Icon::Information);
    }
    return true;
}

} // namespace core
