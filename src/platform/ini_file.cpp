#include "platform/ini_file.h"

#include "platform/safe_file.h"
#include "platform/system_error.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <optional>

namespace platform {

namespace {

// A name the plain "name=value" or "[name]" line cannot hold is written in
// double quotes, with \\, \", \n and \r inside. Only such names are quoted, so
// a file of plain names (Windows paths with their backslashes) reads as ever.
bool needsQuotes(const QString& name, bool isKey) {
    if (name.isEmpty())
        return isKey;
    if (name.front() == u'"' || name.front().isSpace() || name.back().isSpace() ||
        name.contains(u'\n') || name.contains(u'\r'))
        return true;
    return isKey && (name.contains(u'=') || name.front() == u'[' || name.front() == u';');
}

QString encodeName(const QString& name, bool isKey) {
    if (!needsQuotes(name, isKey))
        return name;
    QString out = QStringLiteral("\"");
    for (QChar c : name) {
        if (c == u'\\' || c == u'"')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + u'"';
}

// The quoted name at the start of `text`, and where it ends; nothing when
// the text does not open with a whole quoted name.
std::optional<QString> decodeName(QStringView text, qsizetype* end) {
    if (!text.startsWith(u'"'))
        return std::nullopt;
    QString name;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            *end = i + 1;
            return name;
        }
        if (c != u'\\') {
            name += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
        case u'"':
            name += text[i];
            break;
        case u'n':
            name += u'\n';
            break;
        case u'r':
            name += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

IniFile::IniFile(const QString& path, Qt::CaseSensitivity names) : m_path(path), m_names(names) {
    load();
}

int IniFile::load() {
    m_sections.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = errno;
        return file.exists() ? code : 0; // a missing file reads as empty
    }
    QByteArray data = file.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Decoded whole: decoding line by line would drop a byte order mark that
    // opens a line, and with it the first letter of a name.
    const QString text = QString::fromUtf8(data);
    Section* current = nullptr;
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
        const QString line = rawLine.trimmed().toString();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QStringView inner = QStringView(line).mid(1, line.size() - 2);
            qsizetype end = 0;
            const auto quoted = decodeName(inner, &end);
            current = &findOrAdd(quoted && end == inner.size() ? *quoted : inner.toString());
            continue;
        }
        if (!current)
            continue;
        qsizetype end = 0;
        if (const auto quoted = decodeName(line, &end)) {
            const QStringView rest = QStringView(line).mid(end).trimmed();
            if (rest.startsWith(u'=')) {
                current->entries.append({*quoted, rest.mid(1).toString()});
                continue;
            }
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
    return 0;
}

template <typename Edit> void IniFile::change(Edit edit) {
    const QVector<Section> before = m_sections;
    if (const int code = load()) {
        m_sections = before;
        throw IniWriteError(QStringLiteral("无法读取文件“%1”：%2")
                                .arg(QDir::toNativeSeparators(m_path), systemErrorText(code)));
    }
    try {
        if (edit())
            save();
    } catch (const IniWriteError&) {
        load();
        throw;
    }
}

bool IniFile::sameName(const QString& a, const QString& b) const {
    return a.compare(b, m_names) == 0;
}

void IniFile::save() const {
    QByteArray out;
    for (const Section& section : m_sections) {
        out += '[' + encodeName(section.name, false).toUtf8() + "]\n";
        for (const Entry& entry : section.entries)
            out += encodeName(entry.key, true).toUtf8() + '=' + entry.value.toUtf8() + '\n';
        out += '\n';
    }
    if (const QString error = SafeFile::writeSettings(m_path, out); !error.isEmpty())
        throw IniWriteError(error);
}

const IniFile::Section* IniFile::find(const QString& section) const {
    for (const Section& s : m_sections)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

IniFile::Section& IniFile::findOrAdd(const QString& section) {
    for (Section& s : m_sections)
        if (sameName(s.name, section))
            return s;
    m_sections.append({section, {}});
    return m_sections.last();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (sameName(e.key, key))
                return e.value;
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // A line break would split the entry in two on the next read.
    QString clean = value;
    clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    change([&] {
        Section& s = findOrAdd(section);
        for (Entry& e : s.entries)
            if (sameName(e.key, key)) {
                e.value = clean;
                return true;
            }
        s.entries.append({key, clean});
        return true;
    });
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeInteger(section, key, value ? 1 : 0);
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            names << e.key;
    return names;
}

bool IniFile::sectionExists(const QString& section) const {
    return find(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return keys(section).contains(key, m_names);
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    change([&] {
        for (Section& s : m_sections)
            if (sameName(s.name, section))
                return s.entries.removeIf([&](const Entry& e) { return sameName(e.key, key); }) > 0;
        return false;
    });
}

void IniFile::eraseSection(const QString& section) {
    change([&] {
        return m_sections.removeIf([&](const Section& s) { return sameName(s.name, section); }) > 0;
    });
}

} // namespace platform
