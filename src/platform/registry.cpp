#include "platform/registry.h"

#include "platform/ini_file.h"
#include "platform/regular_file.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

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

// The settings file's bytes, read only when it is a regular file (a link
// to one too) and without waiting: a named pipe there would hold the window
// for good. A missing file reads as empty; anything else gives no bytes and
// why, in Chinese.
std::optional<QByteArray> storedBytes(const QString& file, QString* refusal) {
    if (!QFileInfo::exists(file))
        return QByteArray();
    QFile stored;
    *refusal = openRegularFile(stored, file);
    if (!refusal->isEmpty())
        return std::nullopt;
    return stored.readAll();
}

// QSettings on a scratch copy of the settings file's bytes: it opens its
// file by itself, so it never sees the file in place, and it writes its
// files without checking that the data reached the disk.
class ScratchSettings {
public:
    explicit ScratchSettings(const QByteArray& bytes)
        : m_copy(m_scratch.filePath(QStringLiteral("registry.ini"))) {
        QFile copy(m_copy);
        if (!m_scratch.isValid() || !copy.open(QIODevice::WriteOnly) ||
            copy.write(bytes) != bytes.size())
            return;
        copy.close();
        m_settings.emplace(m_copy, QSettings::IniFormat);
    }

    // None where the scratch copy could not be written.
    QSettings* settings() { return m_settings ? &*m_settings : nullptr; }
    QString copyPath() const { return m_copy; }

private:
    QTemporaryDir m_scratch;
    QString m_copy;
    std::optional<QSettings> m_settings;
};

const QString kNoScratch = QStringLiteral("临时文件夹无法写入");

// The values the settings file holds now, by key; none where it is not
// read. The file is read whole each time, but parsed again only when its
// bytes changed: a grid reads a value for each of its columns as it shows.
const QVariantHash* storedValues() {
    static QString parsedFile;
    static QByteArray parsedBytes;
    static std::optional<QVariantHash> parsed;
    const QString path = Registry::file();
    QString refusal;
    const std::optional<QByteArray> bytes = storedBytes(path, &refusal);
    if (!bytes)
        return nullptr;
    if (!parsed || parsedFile != path || parsedBytes != *bytes) {
        ScratchSettings scratch(*bytes);
        const QSettings* settings = scratch.settings();
        if (!settings)
            return nullptr;
        QVariantHash values;
        for (const QString& key : settings->allKeys())
            values.insert(key, settings->value(key));
        parsed = std::move(values);
        parsedFile = path;
        parsedBytes = *bytes;
    }
    return &*parsed;
}

// The settings file as it reads with `name` set to `value`; throws
// IniWriteError, naming the file and why, where it cannot be made.
QByteArray withValue(const QString& file, const QString& name, const QVariant& value) {
    const auto refused = [&file](const QString& why) {
        return IniWriteError(
            QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(file), why));
    };
    QString refusal;
    const std::optional<QByteArray> stored = storedBytes(file, &refusal);
    if (!stored)
        throw refused(refusal);
    ScratchSettings scratch(*stored);
    QSettings* changed = scratch.settings();
    if (!changed)
        throw refused(kNoScratch);
    changed->setValue(name, value);
    changed->sync();
    const QSettings written(scratch.copyPath(), QSettings::IniFormat);
    QFile bytes(scratch.copyPath());
    if (changed->status() != QSettings::NoError || !sameValues(*changed, written) ||
        !bytes.open(QIODevice::ReadOnly))
        throw refused(kNoScratch);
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
    const QVariantHash* values = storedValues();
    return values ? values->value(settingsKey(key, name), def) : def;
}

void Registry::write(const QString& key, const QString& name, const QVariant& value) {
    const QString path = file();
    const QByteArray bytes = withValue(path, settingsKey(key, name), value);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw IniWriteError(
            QStringLiteral("无法创建文件夹“%1”").arg(QDir::toNativeSeparators(folder)));
    if (const QString error = SafeFile::writeSettings(path, bytes); !error.isEmpty())
        throw IniWriteError(error);
}

bool Registry::valueExists(const QString& key, const QString& name) {
    const QVariantHash* values = storedValues();
    return values && values->contains(settingsKey(key, name));
}

} // namespace platform
