#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// The per-user registry (what Windows keeps under HKEY_CURRENT_USER), kept in a
// settings file in the user's config folder. Keys keep their Windows names,
// for example "software\Tesmora" with the value "MinLock".
class Registry {
public:
    static QVariant read(const QString& key, const QString& name, const QVariant& def = {});
    // Throws IniWriteError, the settings file as it was, when it cannot be
    // written.
    static void write(const QString& key, const QString& name, const QVariant& value);
    static bool valueExists(const QString& key, const QString& name);
    static int readInteger(const QString& key, const QString& name, int def = 0) {
        return read(key, name, def).toInt();
    }
    static bool readBool(const QString& key, const QString& name, bool def = false) {
        return read(key, name, def).toBool();
    }

    // Where the values live; tests point it at a temporary file.
    static QString file();
    static void setFile(const QString& path);
};

} // namespace platform
