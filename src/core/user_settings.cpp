/*
 * Loads and saves one user's window settings in the settings ini file, and the minimise-lock flag
 * in the registry. Read chooses the user's section, sets each menu check from its key, and gives
 * the stored colours and navigator width to ViewCommands. It then has ViewCommands make the bars,
 * tree expansion, button sound and tool-bar position follow those checks. Write gathers the same
 * keys from the menu checks and ViewCommands and writes them in one call. Colours are stored as
 * integers through colourNumber and numberColour.
 */
#include "core/user_settings.h"

#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/main_controls.h"
#include "core/registry_strings.h"
#include "core/view_commands.h"
#include "core/workspace.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"

#include <QAction>

namespace core {

namespace {

using Colour = WindowColour;

// ReadMinLock and WriteMinLock both use this key and value name; if either changes, a value stored
// under the old one is no longer read.
const QString kMinLockKey = QStringLiteral("software\\Tesmora");
const QString kMinLock = QStringLiteral("MinLock");

// Ties an ini key to a pointer-to-member naming one checkable menu action; byDefault is the
// integer asked for when reading, and only 1 counts as checked.
struct Flag {
    const char* key;
    QAction* MainMenuControls::*item;
    int byDefault;
};

// In the order they are read and written.
const Flag kFlags[] = {
    {"ToolsBarVisible", &MainMenuControls::MenuViewToolsBar, 1},
    {"FormatBarVisible", &MainMenuControls::MenuViewFormatBar, 1},
    {"StatusBarVisible", &MainMenuControls::MenuViewStatusBar, 1},
    {"NavigatorVisible", &MainMenuControls::MenuViewNavigator, 1},
    {"TreeViewAutoExpand", &MainMenuControls::MenuToolsAutoExpand, 1},
    {"QuitWarning", &MainMenuControls::MenuToolsQuitWarning, 1},
    {"ToolsBarPos", &MainMenuControls::MenuToolsToolsBarBottom, 0},
    {"ButtonSound", &MainMenuControls::MenuToolsSoundEnable, 1},
};

// Key and fallback for the navigator's width in pixels, read last and written right after the
// flags.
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

// Only references are stored, so every object passed in must outlive this one.
UserSettings::UserSettings(Workspace& workspace, const MainMenuControls& menu,
                           const NavigatorControls& navigator, ViewCommands& view)
    : m_workspace(workspace), m_menu(menu), m_navigator(navigator), m_view(view) {
}

// For example, user "guest" gets the section "User:guest".
QString UserSettings::sectionOf(const QString& user) {
    return QStringLiteral("User:") + user;
}

void UserSettings::Read() {
    const platform::IniFile ini(platform::AppPaths::settingsFile());
    const QString user = m_workspace.LoginState.CurrentUser;
    QString section = sectionOf(user);
    // The prefixed section wins whenever it exists; the bare user name is used only when it exists
    // and the prefixed one does not.
    if (!ini.sectionExists(section) && ini.sectionExists(user))
        section = user;

    // Any stored value other than 1, such as 0 or 2, leaves the item unchecked.
    for (const Flag& flag : kFlags)
        (m_menu.*flag.item)
            ->setChecked(ini.readInteger(section, QLatin1String(flag.key), flag.byDefault) == 1);
    // Every tab section of the navigator bar takes the main panel's window background before the
    // stored colours are applied.
    const QColor tabColour = m_navigator.PanelMain->palette().color(QPalette::Window);
    for (controls::TQelTabSection* tab : m_navigator.TabBar->sections())
        tab->SetTabColor(tabColour);
    ViewCommands& view = m_view;
    for (const ColourKey& colour : kColours)
        view.setColour(colour.colour, numberColour(ini.readInteger(
                                          section, QLatin1String(colour.key), colour.byDefault)));
    view.SetNavigatorWidth(
        ini.readInteger(section, QLatin1String(kNavigatorWidth), kDefaultNavigatorWidth));

    // These run after every check above is set, so each part of the window follows the values just
    // read.
    view.ShowBarsByChecks();
    view.ApplyAutoExpand();
    view.ApplyButtonSound();
    view.ApplyToolsBarPosition();
}

void UserSettings::Write() {
    // One write for all: copies closing at one moment each keep their keys.
    QList<std::pair<platform::IniName, QString>> values;
    // Flags come first in kFlags order, then the width, then the four colours: 8 + 1 + 4 values.
    // Flags are written as 1 or 0 to match Read's == 1 test.
    for (const Flag& flag : kFlags)
        values.append(
            {QLatin1String(flag.key), QString::number((m_menu.*flag.item)->isChecked() ? 1 : 0)});
    const ViewCommands& view = m_view;
    // This is the bar's current width when it is visible, otherwise the width remembered when it
    // was hidden.
    values.append({QLatin1String(kNavigatorWidth), QString::number(view.NavigatorWidth())});
    for (const ColourKey& colour : kColours)
        values.append(
            {QLatin1String(colour.key), QString::number(colourNumber(view.colour(colour.colour)))});
    // Write always uses the prefixed section, so a user whose settings came from the bare-name
    // section reads the prefixed one from then on.
    platform::IniFile(platform::AppPaths::settingsFile())
        .writeStrings(sectionOf(m_workspace.LoginState.CurrentUser), values);
}

void UserSettings::ReadMinLock() {
    // Any string other than exactly "yes", compared case-sensitively, leaves the item unchecked.
    m_menu.MenuToolsMinLock->setChecked(ReadRegistryString(kMinLockKey, kMinLock) ==
                                        QLatin1String("yes"));
}

void UserSettings::WriteMinLock(bool locked) {
    WriteRegistryString(kMinLockKey, kMinLock,
                        locked ? QStringLiteral("yes") : QStringLiteral("no"));
}

// Linear search over kColours; a WindowColour with no row there gives a default-constructed,
// invalid QColor.
QColor UserSettings::defaultColour(WindowColour which) {
    for (const ColourKey& colour : kColours)
        if (colour.colour == which)
            return numberColour(colour.byDefault);
    return {};
}

// Alpha is dropped. For example, QColor(10, 20, 30) gives 30 × 65536 + 20 × 256 + 10 = 1971210.
int UserSettings::colourNumber(const QColor& colour) {
    return colour.blue() * 65536 + colour.green() * 256 + colour.red();
}

// This is the inverse of colourNumber: 1971210 gives red 10, green 20, blue 30. Bits above the
// lowest 24 are ignored.
QColor UserSettings::numberColour(int number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

} // namespace core
