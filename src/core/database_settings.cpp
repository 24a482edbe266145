/*
 * Reads the database password and a new account's initial password from the settings file's
 * "Database" section, falling back to the built-in default when a key is absent.
 */
#include "core/database_settings.h"

#include "platform/app_paths.h"
#include "platform/ini_file.h"

namespace core {

namespace {
const QString kSection = QStringLiteral("Database");
}

QString databasePassword() {
    return platform::IniFile(platform::AppPaths::settingsFile())
        .readString(kSection, QStringLiteral("Password"), QStringLiteral("qmtrkvyn7306"));
}

QString initialAccountPassword() {
    return platform::IniFile(platform::AppPaths::settingsFile())
        .readString(kSection, QStringLiteral("InitialPassword"), QStringLiteral("581427"));
}

} // namespace core
