#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

IniFile::IniFile(const QString& path) : m_path(path) { load(); }

void IniFile::load() {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing file reads as empty
    QByteArray data = file.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    Section* current = nullptr;
    for (const QByteArray& rawLine : data.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &findOrAdd(line.mid(1, line.size() - 2));
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !current)
            continue;
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

void IniFile::save() const {
    QByteArray out;
    for (const Section& section : m_sections) {
        out += '[' + section.name.toUtf8() + "]\n";
        for (const Entry& entry : section.entries)
            out += entry.key.toUtf8() + '=' + entry.value.toUtf8() + '\n';
        out += '\n';
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw IniWriteError(QStringLiteral("无法写入文件“%1”：%2").arg(m_path, file.errorString()));
}

const IniFile::Section* IniFile::find(const QString& section) const {
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section& IniFile::findOrAdd(const QString& section) {
    for (Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return s;
    m_sections.append({section, {}});
    return m_sections.last();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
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
    Section& s = findOrAdd(section);
    bool found = false;
    for (Entry& e : s.entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = clean;
            found = true;
            break;
        }
    if (!found)
        s.entries.append({key, clean});
    save();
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

bool IniFile::sectionExists(const QString& section) const { return find(section) != nullptr; }

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return keys(section).contains(key, Qt::CaseInsensitive);
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    for (Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            const auto removed = s.entries.removeIf(
                [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
            if (removed)
                save();
            return;
        }
}

void IniFile::eraseSection(const QString& section) {
    const auto removed = m_sections.removeIf(
        [&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
    if (removed)
        save();
}

} // namespace platform
