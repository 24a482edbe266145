#include "core/shell_commands.h"

#include "core/application.h"
#include "core/error_report.h"
#include "core/form_main.h"
#include "platform/app_paths.h"
#include "platform/shell.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

namespace core {

ShellCommands::ShellCommands(TFormMain& form) : m_form(form) {
    auto bind = [&](QAction* action, void (ShellCommands::*handler)()) {
        QObject::connect(action, &QAction::triggered, &m_form,
                         [this, handler] { (this->*handler)(); });
    };
    bind(form.MenuToolsDesktop, &ShellCommands::MenuToolsDesktopClick);
    bind(form.MenuHelpContent, &ShellCommands::MenuHelpContentClick);
    bind(form.MenuHelpEmailto, &ShellCommands::MenuHelpEmailtoClick);
    bind(form.MenuHelpHomePage, &ShellCommands::MenuHelpHomePageClick);
}

void ShellCommands::MenuToolsDesktopClick() {
    const QString error = platform::Shell::createDesktopLauncher(
        kApplicationTitle, QCoreApplication::applicationFilePath(),
        platform::AppPaths::programDir());
    if (!error.isEmpty())
        showError(&m_form, error);
}

void ShellCommands::MenuHelpContentClick() {
    const QString help = platform::AppPaths::programFile(QStringLiteral("tesmora.chm"));
    if (!QFileInfo(help).isFile()) {
        platform::ui::Dialogs::message(&m_form, QStringLiteral("找不到帮助文件“%1”。").arg(help));
        return;
    }
    platform::Shell::openFile(help);
}

void ShellCommands::MenuHelpEmailtoClick() {
    platform::Shell::open(QUrl(QStringLiteral("mailto:") + kMakerEmail));
}

void ShellCommands::MenuHelpHomePageClick() {
    platform::Shell::open(QUrl(kMakerHomePage));
}

} // namespace core
