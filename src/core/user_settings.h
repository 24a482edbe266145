#pragma once

#include "core/window_colours.h"

#include <QColor>
#include <QString>

namespace core {

class ViewCommands;
class Workspace;
struct MainMenuControls;
struct NavigatorControls;

// The user's window settings in "Tesmora.ini": read into the window at its
// first show, written back at close. Also the minimise lock, which lives in
// the registry and so is shared by every user of the desktop account.
class UserSettings {
public:
    UserSettings(Workspace& workspace, const MainMenuControls& menu,
                 const NavigatorControls& navigator, ViewCommands& view);

    // The user's section. The prefix keeps it apart from the data-file list's
    // sections ("TesmoraFile" and the files' paths) whatever the user is named.
    static QString sectionOf(const QString& user);

    // Reads the user's section (or, where only that exists, the section an
    // older version wrote under the bare user name) and applies it.
    void Read();
    // Writes the thirteen keys; throws platform::IniWriteError.
    void Write();

    void ReadMinLock();
    static void WriteMinLock(bool locked);

    // The colour a first login gets.
    static QColor defaultColour(WindowColour which);

    // The platform's colour number: blue × 65536 + green × 256 + red.
    static int colourNumber(const QColor& colour);
    static QColor numberColour(int number);

private:
    Workspace& m_workspace;
    const MainMenuControls& m_menu;
    const NavigatorControls& m_navigator;
    ViewCommands& m_view;
};

} // namespace core
