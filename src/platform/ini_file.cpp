#include "platform/ini_file.h"

#include "platform/db/sql_text.h"
#include "platform/regular_file.h"
#include "platform/richtext/code_page.h"
#include "platform/safe_file.h"
#include "platform/system_error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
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
    return isKey && (name.contains(u'=') || name.front() == u'[' || name.front() == u';' ||
                     name.front() == u'#');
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

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
// The desktop's legacy Chinese code page, GBK, as iconv knows its superset.
const int kLegacyChinese = 936;
// Another copy holds the lock only while it writes the file once.
const int kLockWaitMs = 10000;

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// A file that is not UTF-8 but is whole in the legacy code page was written
// in it; so is a damaged one whose lines are mostly not UTF-8. One damaged
// line does not make a UTF-8 file another, and a name whose bytes UTF-8
// could also read (郑, 谢) does not move a file out of the legacy code page.
bool inLegacyCodePage(const QByteArray& data, const QList<QByteArray>& lines) {
    int utf8 = 0;
    int other = 0;
    for (const QByteArray& line : lines)
        if (std::any_of(line.begin(), line.end(), [](char c) { return uchar(c) >= 0x80; }))
            ++(isUtf8(line) ? utf8 : other);
    if (other == 0)
        return false;
    return richtext::CodePage::decodeExactly(data, kLegacyChinese).has_value() || other > utf8;
}

// The lock that copies of the program take around a write of the file. The
// system lets it go when the copy holding it ends, however it ends, so a
// killed copy blocks no other. The lock file is used only when it is a
// regular file, and neither its opening nor the lock is waited on for good.
class FileLock {
public:
    explicit FileLock(const QString& path) : m_path(path) {
        const RegularOpen opened = openRegular(path, O_RDONLY | O_CREAT | O_NOFOLLOW);
        m_fd = opened.fd;
        if (m_fd < 0) {
            m_unusable =
                opened.error != 0 ? systemErrorText(opened.error) + u'。' : opened.notRegular;
            return;
        }
        const QDeadlineTimer deadline(kLockWaitMs);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            if (code != EWOULDBLOCK || deadline.hasExpired()) {
                m_error = code;
                return;
            }
            QThread::msleep(5);
        }
    }
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Why the lock was not taken; empty once it is held.
    QString failure() const {
        if (!m_unusable.isEmpty())
            return QStringLiteral("无法使用锁文件“%1”。%2")
                .arg(QDir::toNativeSeparators(m_path), m_unusable);
        if (m_error == 0)
            return {};
        return m_error == EWOULDBLOCK ? QStringLiteral("另一个程序正在写入它，请稍后再试")
                                      : systemErrorText(m_error);
    }

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    // Why the lock file could not be opened.
    QString m_unusable;
};

} // namespace

IniName IniName::path(const QString& path) {
    IniName name(path);
    name.m_exact = true;
    return name;
}

bool IniName::matches(const QString& name) const {
    return m_exact ? name == m_text : db::sameSqlName(name, m_text);
}

IniFile::IniFile(const QString& path) : m_path(path) {
    load();
}

QString IniFile::load() {
    m_lines.clear();
    m_byteOrderMark.clear();
    m_encoding = Encoding::Utf8;
    if (!QFileInfo::exists(m_path))
        return {}; // a missing file reads as empty
    QFile file;
    if (const QString refused = openRegularFile(file, m_path); !refused.isEmpty())
        return refused;
    QByteArray data = file.readAll();
    if (data.startsWith(kByteOrderMark)) {
        m_byteOrderMark = kByteOrderMark;
        data.remove(0, kByteOrderMark.size());
    }
    QList<QByteArray> raws = data.split('\n');
    if (!raws.isEmpty() && raws.last().isEmpty())
        raws.removeLast();
    if (m_byteOrderMark.isEmpty() && inLegacyCodePage(data, raws))
        m_encoding = Encoding::LegacyChinese;

    bool inSection = false;
    for (const QByteArray& raw : raws) {
        Line& out = m_lines.emplace_back();
        out.raw = raw;
        // A byte order mark opening a line is kept: it may be the first
        // letter of a name.
        const QString line =
            (m_encoding == Encoding::Utf8
                 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
                       .decode(raw)
                 : richtext::CodePage::decode(raw, kLegacyChinese))
                .trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QStringView inner = QStringView(line).mid(1, line.size() - 2);
            qsizetype end = 0;
            const auto quoted = decodeName(inner, &end);
            out.kind = LineKind::Header;
            out.name = quoted && end == inner.size() ? *quoted : inner.toString();
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        qsizetype end = 0;
        if (const auto quoted = decodeName(line, &end)) {
            const QStringView rest = QStringView(line).mid(end).trimmed();
            if (rest.startsWith(u'=')) {
                out.kind = LineKind::Entry;
                out.name = *quoted;
                out.value = rest.mid(1).toString();
                continue;
            }
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) {
            out.kind = LineKind::Entry;
            out.name = line.left(eq).trimmed();
            out.value = line.mid(eq + 1);
        }
    }
    return {};
}

template <typename Edit> void IniFile::change(Edit edit) {
    // Held from the read to the write, so that copies writing at one moment
    // each change the file as the other left it.
    const FileLock lock(SafeFile::settingsTarget(m_path) + QStringLiteral(".lock"));
    if (const QString failure = lock.failure(); !failure.isEmpty())
        throw IniWriteError(
            QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(m_path), failure));
    const QVector<Line> before = m_lines;
    const QByteArray mark = m_byteOrderMark;
    const Encoding encoding = m_encoding;
    if (const QString failure = load(); !failure.isEmpty()) {
        m_lines = before;
        m_byteOrderMark = mark;
        m_encoding = encoding;
        throw IniWriteError(unreadableFileText(m_path, failure));
    }
    try {
        if (edit())
            save();
    } catch (const IniWriteError&) {
        load();
        throw;
    }
}

QByteArray IniFile::encode(const QString& text) const {
    if (m_encoding == Encoding::Utf8)
        return text.toUtf8();
    const QByteArray bytes = richtext::CodePage::encode(text, kLegacyChinese);
    if (bytes.isEmpty() && !text.isEmpty())
        throw IniWriteError(QStringLiteral("无法写入文件“%1”：“%2”中有无法保存的字符")
                                .arg(QDir::toNativeSeparators(m_path), text));
    return bytes;
}

IniFile::Line IniFile::header(const QString& name) const {
    return {encode(u'[' + encodeName(name, false) + u']'), LineKind::Header, name, {}};
}

IniFile::Line IniFile::entry(const QString& key, const QString& value) const {
    return {encode(encodeName(key, true) + u'=' + value), LineKind::Entry, key, value};
}

void IniFile::save() const {
    QByteArray out = m_byteOrderMark;
    for (const Line& line : m_lines)
        out += line.raw + '\n';
    if (const QString error = SafeFile::writeSettings(m_path, out); !error.isEmpty())
        throw IniWriteError(error);
}

QVector<int> IniFile::entries(const IniName& section) const {
    QVector<int> found;
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Header)
            inSection = section.matches(line.name);
        else if (inSection && line.kind == LineKind::Entry)
            found << i;
    }
    return found;
}

int IniFile::find(const IniName& section, const IniName& key) const {
    for (const int i : entries(section))
        if (key.matches(m_lines[i].name))
            return i;
    return -1;
}

bool IniFile::set(const IniName& section, const IniName& key, const QString& value) {
    // A line break would split the entry in two on the next read.
    QString clean = value;
    clean.replace(u'\n', u' ').replace(u'\r', u' ');
    if (const int at = find(section, key); at >= 0) {
        if (m_lines[at].value == clean)
            return false;
        m_lines[at] = entry(m_lines[at].name, clean);
        return true;
    }
    // After the last entry of the first section so named.
    int at = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Header) {
            if (at >= 0)
                break;
            if (section.matches(line.name))
                at = i + 1;
        } else if (at >= 0 && line.kind == LineKind::Entry) {
            at = i + 1;
        }
    }
    if (at >= 0) {
        m_lines.insert(at, entry(key.text(), clean));
        return true;
    }
    if (!m_lines.isEmpty() && !m_lines.last().raw.trimmed().isEmpty())
        m_lines.append(Line{});
    m_lines << header(section.text()) << entry(key.text(), clean) << Line{};
    return true;
}

QString IniFile::readString(const IniName& section, const IniName& key, const QString& def) const {
    const int at = find(section, key);
    return at >= 0 ? m_lines[at].value : def;
}

int IniFile::readInteger(const IniName& section, const IniName& key, int def) const {
    bool ok = false;
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value : def;
}

bool IniFile::readBool(const IniName& section, const IniName& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const IniName& section, const IniName& key, const QString& value) {
    writeStrings(section, {{key, value}});
}

void IniFile::writeInteger(const IniName& section, const IniName& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const IniName& section, const IniName& key, bool value) {
    writeInteger(section, key, value ? 1 : 0);
}

void IniFile::writeStrings(const IniName& section,
                           const QList<std::pair<IniName, QString>>& values) {
    change([&] {
        bool changed = false;
        for (const auto& [key, value] : values)
            changed |= set(section, key, value);
        return changed;
    });
}

QStringList IniFile::sections() const {
    QStringList names;
    QSet<QString> seen;
    for (const Line& line : m_lines)
        if (line.kind == LineKind::Header && !seen.contains(line.name)) {
            seen.insert(line.name);
            names << line.name;
        }
    return names;
}

QStringList IniFile::keys(const IniName& section) const {
    QStringList names;
    QSet<QString> seen;
    for (const int i : entries(section))
        if (!seen.contains(m_lines[i].name)) {
            seen.insert(m_lines[i].name);
            names << m_lines[i].name;
        }
    return names;
}

bool IniFile::sectionExists(const IniName& section) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return line.kind == LineKind::Header && section.matches(line.name);
    });
}

bool IniFile::valueExists(const IniName& section, const IniName& key) const {
    return find(section, key) >= 0;
}

void IniFile::deleteKey(const IniName& section, const IniName& key) {
    change([&] {
        QVector<int> gone = entries(section);
        gone.removeIf([&](int i) { return !key.matches(m_lines[i].name); });
        for (auto i = gone.crbegin(); i != gone.crend(); ++i)
            m_lines.removeAt(*i);
        return !gone.isEmpty();
    });
}

void IniFile::eraseSection(const IniName& section) {
    change([&] {
        QVector<Line> kept;
        bool inSection = false;
        for (const Line& line : std::as_const(m_lines)) {
            if (line.kind == LineKind::Header)
                inSection = section.matches(line.name);
            if (!inSection)
                kept << line;
        }
        if (kept.size() == m_lines.size())
            return false;
        m_lines = kept;
        return true;
    });
}

} // namespace platform
