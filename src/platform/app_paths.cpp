/*
 * Resolves the program's folder and the files in it: a non-empty TESMORA_HOME, made absolute, or
 * else the executable's folder.
 */
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString AppPaths::programDir() {
    const QString home = qEnvironmentVariable("TESMORA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// Reads the environment again on every call, so a changed TESMORA_HOME takes effect at once.
QString AppPaths::programFile(const QString& name) { return QDir(programDir()).filePath(name); }

QString AppPaths::settingsFile() { return programFile(QStringLiteral("Tesmora.ini")); }

} // namespace platform
