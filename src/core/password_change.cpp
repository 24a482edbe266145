/*
 * Binds the change-password menu item to a handler that gets the new password twice from a dialog
 * and refuses a mismatch or an empty value. It then asks ChangeAccountPassword to replace the
 * current user's password, giving it the password held in the login state. The login state takes
 * the new password only after the database reports the change.
 */
#include "core/password_change.h"

#include "core/account_password.h"
#include "core/action_binding.h"
#include "core/error_report.h"
#include "core/form_abot.h"
#include "core/main_controls.h"
#include "core/workspace.h"
#include "platform/ui/dialogs.h"

namespace core {

using platform::ui::Dialogs;
using platform::ui::Icon;

PasswordChange::PasswordChange(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                               ShellCommands& shell)
    : m_workspace(workspace), m_window(window), m_shell(shell) {
    bindAction(menu.MenuToolsChangePassword, &window, this,
               &PasswordChange::MenuToolsChangePasswordClick);
}

void PasswordChange::MenuToolsChangePasswordClick() {
    QString password;
    QString confirmation;
    if (!ShowChangePasswordDialog(m_shell, password, confirmation))
        return;
    if (password != confirmation) {
        Dialogs::message(&m_window, QStringLiteral("密码更改失败！两次输入的新密码不一致。"),
                         Icon::Error);
        return;
    }
    // The login refuses an empty password, so it would lock the account out.
    if (password.isEmpty()) {
        Dialogs::message(&m_window, QStringLiteral("密码更改失败！新密码不能为空。"), Icon::Error);
        return;
    }
    TLoginState& login = m_workspace.LoginState;
    bool changed = false;
    // An error during the change is reported on the window and ends the command, and the login
    // state keeps its old password.
    if (!reportErrors(&m_window, [&] {
            changed = ChangeAccountPassword(m_workspace.ADOConnection, login.CurrentUser,
                                            login.CurrentPassword, password);
        }))
        return;
    if (!changed) {
        Dialogs::message(
            &m_window, QStringLiteral("密码更改失败！找不到当前用户的账户，或者它的密码已经改变。"),
            Icon::Error);
        return;
    }
    Dialogs::message(&m_window, QStringLiteral("您的密码已经更改，请牢记您的新密码。"));
    // This is set last, so the password in memory follows the account only after a change that
    // succeeded.
    login.CurrentPassword = password;
}

} // namespace core
