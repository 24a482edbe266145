#pragma once

#include "platform/neo_form.h"

class QLabel;
class QLineEdit;

namespace controls {
class TGradBtn;
}

namespace core {

class ShellCommands;

// The about box and the dialog in which the logged-in user types a new
// password: one window, showing one of its two panels. Its links run the
// main window's home-page and e-mail commands.
class TFormAbot : public platform::TwkmNeoForm {
    Q_OBJECT
public:
    explicit TFormAbot(ShellCommands& shell, QWidget* parent = nullptr);

    QWidget* PanelOwland = nullptr;
    QLabel* ImageLogo = nullptr;
    QLabel* LblBuild = nullptr;
    QWidget* PanelChangePwd = nullptr;
    QLineEdit* EditNewPassword1 = nullptr;
    QLineEdit* EditNewPassword2 = nullptr;
    QWidget* PanelShowAbout = nullptr;
    QLabel* LblNotice = nullptr;
    QLabel* LblHomepage = nullptr;
    QLabel* LblEmail = nullptr;
    controls::TGradBtn* BtnOk = nullptr;
    controls::TGradBtn* BtnCancel = nullptr;

    // Shows the password panel or the about panel, captioned `caption`.
    void SetMode(bool changePassword, const QString& caption);
    // Shows the window modally; true when it was closed with OK.
    bool Execute();

    void BtnOKClick();
    void BtnCancelClick();
    void LblHomepageClick();
    void LblEmailClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QWidget* CreatePasswordPanel();
    QWidget* CreateAboutPanel();
    QLabel* link(QWidget* parent, const QString& text, const QString& hint);

    ShellCommands& m_shell;
    bool m_accepted = false;
};

// The password dialog; true, with the two entries, when closed with OK.
bool ShowChangePasswordDialog(ShellCommands& shell, QString& password1, QString& password2);
// The about box; true when closed with OK.
bool ShowAboutDialog(ShellCommands& shell);

} // namespace core
