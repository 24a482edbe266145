#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

namespace core {

// The names of the exchange files, both ways: what an export calls each
// diary or document entry, and what an import reads from a file's name.
// The last four characters of an imported name are its extension (".rtf",
// ".txt") and are dropped unread.
class ExchangeNames {
public:
    // The longest document title an import stores.
    static constexpr int kArticleTitleLength = 64;
    // The longest file name, in UTF-8 bytes, that the file systems take.
    static constexpr int kMaxFileNameBytes = 255;

    // Export names; each is one harmless file name (see safeFileName). A
    // name that would be too long has its title cut at a character, so
    // what stands before and after it (level, day, note id) is kept.
    // "2024年" gives "2024年度总结.rtf".
    static QString yearSummary(const QString& yearText);
    static QString day(const QString& dayKey);
    static QString note(const QString& dayKey, const QString& title, const QString& id);
    // `level` is the document's depth in its tree, 0 for a root document.
    static QString article(int level, const QString& title);
    // Titles come from the user: no path separator, control character or
    // ".." may survive, so a name can never leave the chosen folder.
    static QString safeFileName(QString name);

    // The date of a text written yyyy-MM-dd, month and day with or without
    // their leading zero ("2026-1-5" and "2026-01-05" alike); invalid for
    // any other text.
    static QDate dateOf(const QString& text);
    // The name without its extension.
    static QString stem(const QString& fileName);
    // The day a diary file is named after; invalid when the name is no date.
    static QDate dayOf(const QString& fileName);

    // What a note file's name says: the note's day, when the name carries
    // one ("2024-05-03@title.rtf", "2024-05-03@title@anything.rtf"), and
    // its title. A name without "@" is a title alone.
    struct NoteName {
        QDate date;
        QString title;
    };
    // Nothing when the name has "@" but no valid date before it.
    static std::optional<NoteName> noteOf(const QString& fileName);
    // Everything after the first "@" (all of the name without one), without
    // the extension: "3@Budget@2024.txt" gives "Budget@2024".
    static QString articleTitleOf(const QString& fileName);
};

// Names already written by one export: a second entry whose name is taken
// gets " (2)", " (3)"... before its extension, so nothing of the same
// export is overwritten; the name in front of the number is cut when the
// number would not fit. Letter case does not tell names apart, as on the
// file systems people copy such folders to.
class UniqueFileNames {
public:
    QString take(const QString& name);

private:
    QSet<QString> m_taken;
};

} // namespace core
