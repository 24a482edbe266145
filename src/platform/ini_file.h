#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>
#include <utility>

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

// A section or key name, with the one rule that tells it from another name,
// the same for reading and writing. Paths name files, and on this system two
// paths apart by letter case alone are two files: they match exactly. Every
// other name matches as the data engine matches table names, ASCII letters
// without regard to case and every other letter exactly, so that a user's
// section goes with the user's tables ("Alice" is "ALICE", "Ａｂ" is not "ＡＢ").
class IniName {
public:
    IniName(const QString& name) : m_text(name) {}
    IniName(QLatin1StringView name) : m_text(name) {}
    IniName(const char* name) : m_text(QString::fromUtf8(name)) {}
    static IniName path(const QString& path);

    const QString& text() const { return m_text; }
    bool matches(const QString& name) const;

private:
    QString m_text;
    bool m_exact = false;
};

// A small ini file: sections and keys stay in file order, and section and key
// names may be whole paths with '/' and '\'; a name the plain form cannot hold
// ('=', a line break, a leading '[', ';' or '#') is written quoted.
// Every write takes the lock file "<name>.lock" beside the file, which other
// copies of the program share, reads the file again, changes only the lines
// of its own names and goes to disk at once: what other programs wrote
// meanwhile stays, and so do comments and every line this reader cannot use.
// A failed write throws IniWriteError and leaves the file and this copy as
// they were. A file that is not UTF-8 is in the desktop's legacy Chinese code
// page (GBK); it is read as such and written back in it, as its superset
// GB18030, so that every character keeps its form.
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }

    QString readString(const IniName& section, const IniName& key, const QString& def = {}) const;
    int readInteger(const IniName& section, const IniName& key, int def = 0) const;
    bool readBool(const IniName& section, const IniName& key, bool def = false) const;
    void writeString(const IniName& section, const IniName& key, const QString& value);
    void writeInteger(const IniName& section, const IniName& key, int value);
    void writeBool(const IniName& section, const IniName& key, bool value);
    // Several keys of one section in one write.
    void writeStrings(const IniName& section, const QList<std::pair<IniName, QString>>& values);

    QStringList sections() const;
    QStringList keys(const IniName& section) const;
    bool sectionExists(const IniName& section) const;
    bool valueExists(const IniName& section, const IniName& key) const;
    void deleteKey(const IniName& section, const IniName& key);
    void eraseSection(const IniName& section);

private:
    enum class LineKind { Other, Header, Entry };
    struct Line {
        QByteArray raw; // as in the file, without its '\n'; rebuilt when changed
        LineKind kind = LineKind::Other;
        QString name;
        QString value;
    };
    enum class Encoding { Utf8, LegacyChinese };

    // Reads the file as it is on disk now; why it could not be read when it
    // is there but cannot be, empty otherwise.
    QString load();
    template <typename Edit> void change(Edit edit);
    void save() const;
    QByteArray encode(const QString& text) const;
    Line header(const QString& name) const;
    Line entry(const QString& key, const QString& value) const;
    // The indexes of the entries of every section `section` names, in file order.
    QVector<int> entries(const IniName& section) const;
    // The first entry `key` names in those sections; -1 when there is none.
    int find(const IniName& section, const IniName& key) const;
    bool set(const IniName& section, const IniName& key, const QString& value);

    QString m_path;
    QVector<Line> m_lines;
    QByteArray m_byteOrderMark;
    Encoding m_encoding = Encoding::Utf8;
};

} // namespace platform
