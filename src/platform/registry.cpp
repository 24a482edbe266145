#include "platform/registry.h"

#include "platform/ini_file.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform {

namespace {

QString g_file;

QString settingsKey(const QString& key, const QString& name) {
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path + QLatin1Char('/') + name;
}

// Compared as text: a number set in one reads back from the file as text.
bool sameValues(const QSettings& a, const QSettings& b) {
    const QStringList keys = a.allKeys();
    if (keys != b.allKeys())
        return false;
    for (const QString& key : keys)
        if (a.value(key).toString() != b.value(key).toString())
            return false;
    return true;
}

// The settings file as it reads with `name` set to `value`. QSettings
// writes its files without checking that the data reached the disk, so it
// writes a scratch copy, which is read back before it is used.
QByteArray withValue(const QString& file, const QString& name, const QVariant& value) {
    const QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("registry.ini"));
    if (!scratch.isValid() || (QFile::exists(file) && !QFile::copy(file, copy)))
        return {};
    QSettings changed(copy, QSettings::IniFormat);
    changed.setValue(name, value);
    changed.sync();
    const QSettings written(copy, QSettings::IniFormat);
    QFile bytes(copy);
    if (changed.status() != QSettings::NoError || !sameValues(changed, written) ||
        !bytes.open(QIODevice::ReadOnly))
        return {};
    return bytes.readAll();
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

void Registry::write(const QString& key, const QString& name, const QVariant& value) {
    const QString path = file();
    const QByteArray bytes = withValue(path, settingsKey(key, name), value);
    if (bytes.isEmpty())
        throw IniWriteError(QStringLiteral("无法写入文件“%1”：临时文件夹无法写入")
                                .arg(QDir::toNativeSeparators(path)));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw IniWriteError(
            QStringLiteral("无法创建文件夹“%1”").arg(QDir::toNativeSeparators(folder)));
    if (const QString error = SafeFile::writeSettings(path, bytes); !error.isEmpty())
        throw IniWriteError(error);
}

bool Registry::valueExists(const QString& key, const QString& name) {
    QSettings settings(file(), QSettings::IniFormat);
    return settings.contains(settingsKey(key, name));
}

} // namespace platform
