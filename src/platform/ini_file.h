#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace platform {

// A failure to write a settings file, with a text for the user.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A small UTF-8 ini file: sections and keys stay in file order, and section
// and key names may be whole paths with '/' and '\'; a name the plain form
// cannot hold ('=', a line break, a leading '[' or ';') is written quoted.
// Every write reads the file again, changes only its own name and goes to
// disk at once, so what other programs wrote meanwhile stays; a failed write
// throws IniWriteError and leaves the file and this copy as they were.
// Names compare without regard to letter case, unless the names are paths,
// which on this system differ by case alone.
class IniFile {
public:
    explicit IniFile(const QString& path, Qt::CaseSensitivity names = Qt::CaseInsensitive);

    QString path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QVector<Entry> entries;
    };

    // Reads the file as it is on disk now; the system's error number when it
    // is there but cannot be read, 0 otherwise.
    int load();
    template <typename Edit> void change(Edit edit);
    void save() const;
    bool sameName(const QString& a, const QString& b) const;
    const Section* find(const QString& section) const;
    Section& findOrAdd(const QString& section);

    QString m_path;
    Qt::CaseSensitivity m_names;
    QVector<Section> m_sections;
};

} // namespace platform
