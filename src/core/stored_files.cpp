/*
 * Helpers for files kept in my_docx: opening a stored file's row by id, naming a file as stored,
 * turning a stored name into a local one, and telling programs from documents by type or first
 * bytes. cleanedFileName ends in fitName, which cuts an overlong name but keeps its type.
 */
#include "core/stored_files.h"

#include "platform/db/query.h"
#include "platform/db/sql_text.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace core {

namespace {

// The longest name, in bytes, the file systems of the desktop take.
constexpr int kNameBytes = 255;
// A type longer than this is no type worth keeping when the name is cut.
constexpr int kLongestSuffix = 16;

const QString kSelectStoredFile = QStringLiteral("Select * From my_docx Where id=%1");

// The name given when no part of a stored name survives cleaning.
const QString kNamelessFile = QStringLiteral("文件");

// Types the desktop starts as programs or hands to an interpreter.
constexpr std::array kRunnableSuffixes = {
    "appimage", "bash", "bat", "bin", "cmd", "com", "csh", "desktop", "elf", "exe",
    "fish",     "jar",  "js",  "ksh", "lnk", "msi", "php", "pif",     "pl",  "ps1",
    "py",       "pyw",  "rb",  "run", "scr", "sh",  "vbe", "vbs",     "wsf", "zsh"};

// Starts of executable files: ELF programs, scripts, Windows programs.
constexpr std::array kRunnableHeads = {"\x7f"
                                       "ELF",
                                       "#!", "MZ"};

QString fitName(const QString& name) {
    // Bytes of UTF-8 are counted, not characters: a CJK character takes three, so 90 of them (270
    // bytes) already need cutting.
    if (name.toUtf8().size() <= kNameBytes)
        return name;
    const QString suffix = QFileInfo(name).suffix();
    // The type is kept only when it has 1 to 16 characters; otherwise the whole name is cut from
    // its end. QFileInfo gives only what follows the last dot, so "a.tar.gz" keeps ".gz".
    const QString kept = suffix.size() <= kLongestSuffix && !suffix.isEmpty()
                             ? QLatin1Char('.') + suffix
                             : QString();
    QString base = name.left(name.size() - kept.size());
    // Example: a 300-byte ASCII name ending ".pdf" keeps ".pdf" and its base is chopped from 296
    // to 251 characters, 255 bytes in all.
    while (!base.isEmpty() && (base + kept).toUtf8().size() > kNameBytes) {
        base.chop(1);
        // A cut that leaves half a surrogate pair drops the high half too, so no broken character
        // reaches the name.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + kept;
}

} // namespace

bool openStoredFile(platform::db::Query& file, const QString& id) {
    // Closing first lets one Query be reused for any id; the id goes through sqlText before it
    // enters the statement.
    file.close();
    file.setSql(kSelectStoredFile.arg(platform::db::sqlText(id)));
    file.open();
    return !file.isEmpty();
}

QString storedFileName(const QString& path) {
    return QFileInfo(path).fileName().replace(QLatin1Char('\''), QLatin1Char(' '));
}

QString cleanedFileName(const QString& storedName) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList parts;
    // Splitting on both separators and joining with '_' flattens any path: "../a\b.txt" gives
    // "a_b.txt", the ".." part being dropped.
    for (QString part : storedName.split(separators, Qt::SkipEmptyParts)) {
        for (QChar& c : part)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char('_');
        const QString bare = part.trimmed();
        // Only the trimmed form is tested; a kept part keeps its own leading and trailing spaces.
        if (!bare.isEmpty() && bare != QLatin1String(".") && bare != QLatin1String(".."))
            parts << part;
    }
    const QString name = parts.join(QLatin1Char('_'));
    return name.isEmpty() ? kNamelessFile : fitName(name);
}

bool looksRunnable(const QString& name, const QByteArray& head) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (std::any_of(kRunnableSuffixes.begin(), kRunnableSuffixes.end(),
                    [&](const char* s) { return suffix == QLatin1String(s); }))
        return true;
    // The ELF mark is two adjacent literals because a hex escape takes every hex digit after it,
    // so one literal would swallow the E; startsWith compares the raw leading bytes.
    return std::any_of(kRunnableHeads.begin(), kRunnableHeads.end(),
                       [&](const char* start) { return head.startsWith(start); });
}

} // namespace core
