#include "platform/registry.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString g_file;

QString settingsKey(const QString& key, const QString& name) {
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path + QLatin1Char('/') + name;
}

} // namespace

QString Registry::file() {
    if (g_file.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/tesmora/registry.ini");
    return g_file;
}

void Registry::setFile(const QString& path) {
    g_file = path;
}

QVariant Registry::read(const QString& key, const QString& name, const QVariant& def) {
    QSettings settings(file(), QSettings::IniFormat);
    return settings.value(settingsKey(key, name), def);
}

bool Registry::write(const QString& key, const QString& name, const QVariant& value) {
    QSettings settings(file(), QSettings::IniFormat);
    settings.setValue(settingsKey(key, name), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool Registry::valueExists(const QString& key, const QString& name) {
    QSettings settings(file(), QSettings::IniFormat);
    return settings.contains(settingsKey(key, name));
}

} // namespace platform
