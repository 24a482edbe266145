#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// The desktop shell: opening files and addresses with the user's programs,
// the desktop and temporary folders, and desktop launchers.
class Shell {
public:
    // Told the name of the program that was found for a file but ended in
    // failure.
    using OpenFailed = std::function<void(const QString& program)>;

    // Hands a file or address to the program the desktop chooses for it.
    // False when no program on the desktop takes the file's type or none
    // could be started; `failed` runs should the desktop's opener end in
    // failure later.
    static bool open(const QUrl& url, const OpenFailed& failed = {});
    static bool openFile(const QString& path, const OpenFailed& failed = {});

    // The name of the program the desktop opens the file's type with, empty
    // when it names none: the lookups xdg-open itself makes (the file's type,
    // then the type's default application).
    static QString programFor(const QString& path);

    static QString desktopFolder();
    static QString temporaryFolder();

    // The user's icon folder (under XDG_DATA_HOME).
    static QString iconFolder();

    // Writes a freedesktop launcher "<name>.desktop" into the desktop folder
    // that starts `program` in `workingFolder`, replacing one of that name,
    // with `icon` written as "<program's name>.png" into the icon folder.
    // Gives back the error text, empty on success.
    static QString createDesktopLauncher(const QString& name, const QString& program,
                                         const QString& workingFolder, const QImage& icon);

    // Tests see what would be opened instead of starting programs, and keep
    // launchers in a folder of their own; empty values restore the desktop's.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);
    static void setDesktopFolder(const QString& path);
};

} // namespace platform
