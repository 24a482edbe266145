/*
 * Binds five main-menu items to handlers that pass work to the desktop: a desktop launcher, the
 * local help file, a mail link, the home page and the about box. The only state kept is the
 * window, which parents every message and error. Failures reach the user through showError or a
 * message dialog.
 */
#include "core/shell_commands.h"

#include "core/action_binding.h"
#include "core/desktop_open.h"
#include "core/error_report.h"
#include "core/form_abot.h"
#include "core/main_controls.h"
#include "core/product_texts.h"
#include "platform/app_paths.h"
#include "platform/neo_form_skin.h"
#include "platform/shell.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace core {

namespace {

// Desktops show launchers at 48 to 128 pixels.
constexpr int kLauncherIconSize = 128;

} // namespace

ShellCommands::ShellCommands(QWidget& window, const MainMenuControls& menu) : m_window(window) {
    bindAction(menu.MenuToolsDesktop, &window, this, &ShellCommands::MenuToolsDesktopClick);
    bindAction(menu.MenuHelpContent, &window, this, &ShellCommands::MenuHelpContentClick);
    bindAction(menu.MenuHelpEmailto, &window, this, &ShellCommands::MenuHelpEmailtoClick);
    bindAction(menu.MenuHelpHomePage, &window, this, &ShellCommands::MenuHelpHomePageClick);
    bindAction(menu.MenuHelpAbout, &window, this, &ShellCommands::MenuHelpAboutClick);
}

// The launcher points at the running executable and the program directory and uses the program
// icon at 128 pixels; an empty returned string means success, and any other string is error text.
void ShellCommands::MenuToolsDesktopClick() {
    const QString error = platform::Shell::createDesktopLauncher(
        kApplicationTitle, QCoreApplication::applicationFilePath(),
        platform::AppPaths::programDir(), platform::skin::programIcon(kLauncherIconSize));
    if (!error.isEmpty())
        showError(&m_window, error);
}

void ShellCommands::MenuHelpContentClick() {
    const QString help = platform::AppPaths::programFile(QStringLiteral("tesmora.html"));
    // The help file is checked first, so a missing file gets a message with its full path instead
    // of an open request.
    if (!QFileInfo(help).isFile()) {
        platform::ui::Dialogs::message(&m_window, QStringLiteral("找不到帮助文件“%1”。").arg(help));
        return;
    }
    openOnDesktop(m_window, QUrl::fromLocalFile(help), QFileInfo(help).fileName());
}

void ShellCommands::MenuHelpEmailtoClick() {
    // The mailto URL is the scheme followed by the maker's address, and the same address serves as
    // the label.
    openOnDesktop(m_window, QUrl(QStringLiteral("mailto:") + kMakerEmail), kMakerEmail);
}

void ShellCommands::MenuHelpHomePageClick() {
    openOnDesktop(m_window, QUrl(kMakerHomePage), kMakerHomePage);
}

void ShellCommands::MenuHelpAboutClick() {
    // The about dialog receives this object.
    ShowAboutDialog(*this);
}

} // namespace core
