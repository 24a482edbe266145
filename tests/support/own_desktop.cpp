/*
 * Sets up a desktop of the test's own, on which a file type opens with a test script. A desktop
 * entry names the script, and a mimeapps.list makes it the default for the type. Unless it is set
 * to fail, the script writes the path it was handed to a marker file, which opened() reads back.
 * linkSystemMime links the system's MIME data into the test's folder so that type lookups still
 * work.
 */
#include "support/own_desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kProgramId = QStringLiteral("tesmora-test-opener");

void writeFile(const QString& path, const QString& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text.toUtf8()), text.toUtf8().size());
}

} // namespace

QString OwnDesktop::linkSystemMime(const QString& folder) {
    // The system's data folders, as the freedesktop lookups read them.
    const QString system =
        qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    QStringList own;
    // Each system data folder holding mime gets a link folder F/0, F/1 and so on, so two give
    // "F/0:F/1". When there are none, the folder itself is returned.
    for (const QString& data : system.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString mime = QDir(data).filePath(QStringLiteral("mime"));
        if (!QFileInfo(mime).isDir())
            continue;
        // Links are numbered by the count so far, so their names never clash.
        const QString link = QDir(folder).filePath(QString::number(own.size()));
        QDir().mkpath(link);
        QFile::link(mime, QDir(link).filePath(QStringLiteral("mime")));
        own << link;
    }
    return own.isEmpty() ? folder : own.join(QLatin1Char(':'));
}

void OwnDesktop::setDefaultProgram(const QString& type, const QString& name, bool fails) {
    const QString script = file(QStringLiteral("bin/") + kProgramId + QStringLiteral(".sh"));
    // The failing script exits with 1. The other writes $1 with printf '%s', which adds no
    // newline. Only %1, the marker path, is filled by arg; %s stays as it is.
    writeFile(script, fails ? QStringLiteral("#!/bin/sh\nexit 1\n")
                            : QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1\"\n")
                                  .arg(file(QStringLiteral("opened.txt"))));
    // Adds the owner's execute bit so that the launcher can run the script.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    // %f in Exec makes the launcher pass one file path, which the script reads as $1.
    writeFile(file(QStringLiteral("数据/applications/") + kProgramId + QStringLiteral(".desktop")),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\n")
                  .arg(name, script));
    writeFile(file(QStringLiteral("配置/mimeapps.list")),
              QStringLiteral("[Default Applications]\n%1=%2.desktop\n").arg(type, kProgramId));
}

void OwnDesktop::clearDefaults() {
    // With mimeapps.list gone, the type has no default program here.
    QFile::remove(file(QStringLiteral("配置/mimeapps.list")));
}

QString OwnDesktop::opened() const {
    QFile marker(file(QStringLiteral("opened.txt")));
    // Empty when nothing has been opened yet, or since forgetOpened.
    return marker.open(QIODevice::ReadOnly) ? QString::fromUtf8(marker.readAll()) : QString();
}

void OwnDesktop::forgetOpened() {
    QFile::remove(file(QStringLiteral("opened.txt")));
}
