#include "platform/db/dialect.h"

#include "platform/db/field_format.h"

#include "platform/locale.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

namespace platform::db::dialect {

namespace {

QString isoFromJetDate(const QString& inner) {
    const QString text = inner.trimmed();
    const QDateTime stamp = QDateTime::fromString(text, QLatin1String(kTimeStampFormat));
    if (stamp.isValid())
        return stamp.toString(QLatin1String(kTimeStampFormat));
    for (const char* format : {"yyyy-MM-dd", "yyyy-M-d", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid())
            return shortDate(d);
    }
    return {};
}

// Plain statement text (nothing quoted): date literals, and for CREATE
// TABLE the column types and defaults.
QString translatePlain(QString text, bool isCreateTable) {
    static const QRegularExpression dateLiteral(QStringLiteral("#([^#]*)#"));
    QString out;
    int last = 0;
    for (auto it = dateLiteral.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString iso = isoFromJetDate(m.captured(1));
        if (iso.isEmpty())
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QLatin1Char('\'') + iso + QLatin1Char('\'');
        last = int(m.capturedEnd());
    }
    out += QStringView(text).mid(last);
    if (!isCreateTable)
        return out;
    static const QRegularExpression dateDefault(QStringLiteral("\\bdefault\\s+date\\s*\\(\\s*\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    out.replace(dateDefault, QStringLiteral("default (date('now','localtime'))"));
    static const QRegularExpression image(QStringLiteral("\\bimage\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    out.replace(image, QStringLiteral("blob"));
    // Jet compares text without regard to case.
    static const QRegularExpression textType(
        QStringLiteral("\\b((?:n?varchar|char)\\s*\\(\\s*\\d+\\s*\\)|longtext|memo)"),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(textType, QStringLiteral("\\1 collate nocase"));
    return out;
}

// Walks the statement, leaving quoted texts and bracketed or quoted names
// as they stand and translating the plain runs between them.
QString translateStatement(const QString& sql, bool isCreateTable) {
    static const QRegularExpression endsWithDefault(QStringLiteral("\\bdefault\\s*$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    QString out;
    QString plain;
    auto flush = [&] {
        out += translatePlain(plain, isCreateTable);
        plain.clear();
    };
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('[')) {
            plain += c;
            ++i;
            continue;
        }
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        int j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == close) {
                if (close != QLatin1Char(']') && j + 1 < sql.size() && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        const QString quoted = sql.mid(i, j + 1 - i);
        if (c == QLatin1Char('"') && isCreateTable && endsWithDefault.match(plain).hasMatch()) {
            // A text default in double quotes is a text literal in Jet.
            QString text = quoted.mid(1, quoted.size() - 2);
            text.replace(QLatin1String("\"\""), QLatin1String("\""));
            text.replace(QLatin1Char('\''), QLatin1String("''"));
            flush();
            out += QLatin1Char('\'') + text + QLatin1Char('\'');
        } else {
            flush();
            out += quoted;
        }
        i = j + 1;
    }
    flush();
    return out;
}

QString textArg(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

// A stored date, also one with a time of day, as Jet's date functions take it.
QDate dateArg(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    return parseStoredDate(textArg(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

template <int (QDate::*Part)() const>
void datePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QDate d = dateArg(argv[0]);
    if (d.isValid())
        sqlite3_result_int(ctx, (d.*Part)());
    else
        sqlite3_result_null(ctx);
}

void today(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, shortDate(QDate::currentDate()));
}

void now(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, QDateTime::currentDateTime().toString(QLatin1String(kTimeStampFormat)));
}

void iif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const bool truth =
        sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0.0;
    sqlite3_result_value(ctx, truth ? argv[1] : argv[2]);
}

void queryParamDate(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* param = static_cast<const QString*>(sqlite3_user_data(ctx));
    if (param->isEmpty())
        resultText(ctx, shortDate(QDate::currentDate()));
    else
        resultText(ctx, param->left(10));
}

} // namespace

QString translate(const QString& sql) {
    static const QRegularExpression createTable(QStringLiteral("^\\s*create\\s+table\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    const bool isCreateTable = createTable.match(sql).hasMatch();
    // Only date literals change other statements: most have none.
    if (!isCreateTable && !sql.contains(QLatin1Char('#')))
        return sql;
    return translateStatement(sql, isCreateTable);
}

void registerFunctions(sqlite3* db, const QString* dateParameter) {
    const int flags = SQLITE_UTF8;
    sqlite3_create_function(db, "year", 1, flags | SQLITE_DETERMINISTIC, nullptr,
                            &datePart<&QDate::year>, nullptr, nullptr);
    sqlite3_create_function(db, "month", 1, flags | SQLITE_DETERMINISTIC, nullptr,
                            &datePart<&QDate::month>, nullptr, nullptr);
    sqlite3_create_function(db, "day", 1, flags | SQLITE_DETERMINISTIC, nullptr,
                            &datePart<&QDate::day>, nullptr, nullptr);
    // Jet's Date() is the local date; SQLite's own date() with arguments stays.
    sqlite3_create_function(db, "date", 0, flags, nullptr, &today, nullptr, nullptr);
    sqlite3_create_function(db, "now", 0, flags, nullptr, &now, nullptr, nullptr);
    sqlite3_create_function(db, "iif", 3, flags | SQLITE_DETERMINISTIC, nullptr, &iif, nullptr,
                            nullptr);
    sqlite3_create_function(db, "query_param_date", 0, flags, const_cast<QString*>(dateParameter),
                            &queryParamDate, nullptr, nullptr);
}

} // namespace platform::db::dialect
