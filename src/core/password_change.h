#pragma once

class QWidget;

namespace core {

class ShellCommands;
class Workspace;
struct MainMenuControls;

// Tools, "修改登录密码...": the logged-in user types a new password twice;
// the account then holds its hash and the tray lock expects it.
class PasswordChange {
public:
    PasswordChange(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                   ShellCommands& shell);

    void MenuToolsChangePasswordClick();

private:
    Workspace& m_workspace;
    QWidget& m_window;
    ShellCommands& m_shell;
};

} // namespace core
