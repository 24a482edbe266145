#pragma once

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QString>

// The real xdg-open and xdg-mime on a desktop of the test's own: its
// programs and MIME defaults only, no desktop environment, no browser to
// fall back on. The system's MIME database stays in sight, as the type
// lookups read it.
class OwnDesktop {
public:
    OwnDesktop() = default;
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;

    // Makes a program the desktop shows as `name` the only default, the one
    // for `type`: a script that notes the file it was handed, or fails.
    void setDefaultProgram(const QString& type, const QString& name, bool fails);
    // No type has a default program.
    void clearDefaults();

    // The file the program last handed one was given; empty while none was.
    QString opened() const;
    void forgetOpened();

    // A file of the desktop's own folder.
    QString file(const QString& name) const { return m_folder.file(name); }

private:
    TempFolder m_folder;
    ScopedEnvironment m_dataHome{"XDG_DATA_HOME", file(QStringLiteral("数据"))};
    ScopedEnvironment m_dataDirs{"XDG_DATA_DIRS", linkSystemMime(file(QStringLiteral("系统")))};
    ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", file(QStringLiteral("配置"))};
    ScopedEnvironment m_configDirs{"XDG_CONFIG_DIRS", file(QStringLiteral("系统配置"))};
    ScopedEnvironment m_desktop{"XDG_CURRENT_DESKTOP", {}};
    ScopedEnvironment m_session{"DESKTOP_SESSION", {}};
    ScopedEnvironment m_browser{"BROWSER", QStringLiteral("false")};
    // xdg-open consults the desktop's lookups only when a display is named;
    // the scripts it starts here draw nothing.
    ScopedEnvironment m_display{"DISPLAY", qEnvironmentVariable("DISPLAY", QStringLiteral(":0"))};

    // Data folders of the desktop's own, each holding only a link to one of
    // the system's MIME databases; the folder list.
    static QString linkSystemMime(const QString& folder);
};
