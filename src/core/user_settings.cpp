#include "core/user_settings.h"

#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/form_main.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "platform/registry.h"

#include <QAction>

namespace core {

namespace {

using Colour = ViewCommands::Colour;

const QString kMinLockKey = QStringLiteral("software\\Tesmora");
const QString kMinLock = QStringLiteral("MinLock");

struct Flag {
    const char* key;
    QAction* TFormMain::*item;
    int byDefault;
};

// In the order they are read and written.
const Flag kFlags[] = {
    {"ToolsBarVisible", &TFormMain::MenuViewToolsBar, 1},
    {"FormatBarVisible", &TFormMain::MenuViewFormatBar, 1},
    {"StatusBarVisible", &TFormMain::MenuViewStatusBar, 1},
    {"NavigatorVisible", &TFormMain::MenuViewNavigator, 1},
    {"TreeViewAutoExpand", &TFormMain::MenuToolsAutoExpand, 1},
    {"QuitWarning", &TFormMain::MenuToolsQuitWarning, 1},
    {"ToolsBarPos", &TFormMain::MenuToolsToolsBarBottom, 0},
    {"ButtonSound", &TFormMain::MenuToolsSoundEnable, 1},
};

const char* const kNavigatorWidth = "NavigatorWidth";
const int kDefaultNavigatorWidth = 173;

struct ColourKey {
    const char* key;
    Colour colour;
    int byDefault;
};

// In the order they are written, after the navigator's width.
const ColourKey kColours[] = {
    {"TitleFontColor", Colour::TitleFont, 65280},
    {"StatusBarFontColor", Colour::StatusBarFont, 65280},
    {"StatusBarFillColor", Colour::StatusBarFill, 0},
    {"PanelEditFillColor", Colour::PanelEditFill, 12311257},
};

} // namespace

UserSettings::UserSettings(TFormMain& form) : m_form(form) {
}

QString UserSettings::sectionOf(const QString& user) {
    return QStringLiteral("User:") + user;
}

void UserSettings::Read() {
    const platform::IniFile ini(platform::AppPaths::settingsFile());
    const QString user = m_form.workspace().LoginState.CurrentUser;
    QString section = sectionOf(user);
    if (!ini.sectionExists(section) && ini.sectionExists(user))
        section = user;

    for (const Flag& flag : kFlags)
        (m_form.*flag.item)
            ->setChecked(ini.readInteger(section, QLatin1String(flag.key), flag.byDefault) == 1);
    const QColor tabColour = m_form.PanelMain->palette().color(QPalette::Window);
    for (controls::TQelTabSection* tab : m_form.TabBar->sections())
        tab->SetTabColor(tabColour);
    ViewCommands& view = m_form.viewCommands();
    for (const ColourKey& colour : kColours)
        view.setColour(colour.colour, numberColour(ini.readInteger(
                                          section, QLatin1String(colour.key), colour.byDefault)));
    view.SetNavigatorWidth(
        ini.readInteger(section, QLatin1String(kNavigatorWidth), kDefaultNavigatorWidth));

    view.ShowBarsByChecks();
    view.ApplyAutoExpand();
    view.ApplyButtonSound();
    view.ApplyToolsBarPosition();
}

void UserSettings::Write() {
    platform::IniFile ini(platform::AppPaths::settingsFile());
    const QString section = sectionOf(m_form.workspace().LoginState.CurrentUser);
    for (const Flag& flag : kFlags)
        ini.writeInteger(section, QLatin1String(flag.key),
                         (m_form.*flag.item)->isChecked() ? 1 : 0);
    const ViewCommands& view = m_form.viewCommands();
    ini.writeInteger(section, QLatin1String(kNavigatorWidth), view.NavigatorWidth());
    for (const ColourKey& colour : kColours)
        ini.writeInteger(section, QLatin1String(colour.key),
                         colourNumber(view.colour(colour.colour)));
}

void UserSettings::ReadMinLock() {
    m_form.MenuToolsMinLock->setChecked(
        platform::Registry::read(kMinLockKey, kMinLock).toString() == QLatin1String("yes"));
}

void UserSettings::WriteMinLock(bool locked) {
    platform::Registry::write(kMinLockKey, kMinLock,
                              locked ? QStringLiteral("yes") : QStringLiteral("no"));
}

QColor UserSettings::defaultColour(ViewCommands::Colour which) {
    for (const ColourKey& colour : kColours)
        if (colour.colour == which)
            return numberColour(colour.byDefault);
    return {};
}

int UserSettings::colourNumber(const QColor& colour) {
    return colour.blue() * 65536 + colour.green() * 256 + colour.red();
}

QColor UserSettings::numberColour(int number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

} // namespace core
