#include "platform/db/dialect.h"

#include "platform/db/field_format.h"

#include "platform/locale.h"
#include "platform/money.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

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

// The running total of exact_sum and exact_sum_product: whole units in 128
// bits, beside the floating total for where a value cannot be taken
// exactly. Null without values.
struct ExactTotal {
    // The engine's memory for it is aligned to 8 bytes only: the 128-bit
    // total is kept as bytes and copied in and out.
    unsigned char whole[sizeof(__int128)];
    double floating;
    bool any;
    bool inexact;

    __int128 total() const {
        __int128 value;
        std::memcpy(&value, whole, sizeof value);
        return value;
    }
    void add(const std::optional<__int128>& units) {
        __int128 sum;
        if (!units || __builtin_add_overflow(total(), *units, &sum))
            inexact = true;
        else
            std::memcpy(whole, &sum, sizeof sum);
    }
};

// The total of the aggregate's context; null where out of memory.
ExactTotal* totalOf(sqlite3_context* ctx) {
    auto* total = static_cast<ExactTotal*>(sqlite3_aggregate_context(ctx, sizeof(ExactTotal)));
    if (!total)
        sqlite3_result_error_nomem(ctx);
    return total;
}

// An integer where 64 bits hold the total; past them its digits as text
// where `digitsPast64` asks for them, else the floating total; the floating
// total where a value could not be taken exactly. Null without values.
void resultOf(sqlite3_context* ctx, bool digitsPast64) {
    const auto* sum = static_cast<ExactTotal*>(sqlite3_aggregate_context(ctx, 0));
    if (!sum || !sum->any) {
        sqlite3_result_null(ctx);
        return;
    }
    constexpr __int128 kLeast = std::numeric_limits<sqlite3_int64>::min();
    constexpr __int128 kMost = std::numeric_limits<sqlite3_int64>::max();
    const __int128 whole = sum->total();
    if (!sum->inexact && whole >= kLeast && whole <= kMost) {
        sqlite3_result_int64(ctx, sqlite3_int64(whole));
        return;
    }
    if (!sum->inexact && digitsPast64) {
        resultText(ctx, platform::wholeText(whole));
        return;
    }
    const double total = sum->inexact ? sum->floating : double(whole);
    // The engine would make a NaN (infinities of both signs) a null, which
    // reads as no values at all.
    sqlite3_result_double(ctx, std::isnan(total) ? std::numeric_limits<double>::infinity() : total);
}

// A floating value in units of 10^-decimals, as money is rounded
// everywhere: its whole part exact, its fraction rounded half away from zero.
std::optional<__int128> unitsOf(double value, int decimals) {
    // 2^63: the doubles below it have whole parts that 64 bits hold.
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p63)
        return std::nullopt;
    if (decimals == 0)
        return value == std::trunc(value) ? std::optional<__int128>(sqlite3_int64(value))
                                          : std::nullopt;
    const std::optional<__int128> units = platform::decimalUnits(value, decimals);
    // Each value within 64 bits: no number of rows then overflows 128.
    if (!units || *units < std::numeric_limits<sqlite3_int64>::min() ||
        *units > std::numeric_limits<sqlite3_int64>::max())
        return std::nullopt;
    return units;
}

// Past 18 decimals no value but 0 stays within 64 bits.
int decimalsOf(sqlite3_value* v) {
    return std::clamp(sqlite3_value_int(v), 0, 18);
}

// A value in units of 10^-decimals; an integer exactly however large.
std::optional<__int128> valueUnits(sqlite3_value* v, int decimals) {
    if (sqlite3_value_numeric_type(v) == SQLITE_INTEGER)
        return __int128(sqlite3_value_int64(v)) * platform::powerOfTen(decimals);
    return unitsOf(sqlite3_value_double(v), decimals);
}

// exact_sum(x) adds whole numbers in 128 bits, so that no number of rows
// overflows; exact_sum(x, d) first takes each value in units of 10^-d,
// rounded half away from zero. The total is an integer where 64 bits hold
// it; where they do not, or a value is no whole number or too large for 64
// bits, it is the floating total, never an error.
void exactSumStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    ExactTotal* sum = totalOf(ctx);
    if (!sum || sqlite3_value_numeric_type(argv[0]) == SQLITE_NULL)
        return;
    sum->any = true;
    const int decimals = argc > 1 ? decimalsOf(argv[1]) : 0;
    sum->floating += sqlite3_value_double(argv[0]) * std::pow(10.0, decimals);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER && decimals == 0)
        sum->add(sqlite3_value_int64(argv[0]));
    else
        sum->add(unitsOf(sqlite3_value_double(argv[0]), decimals));
}

void exactSumFinal(sqlite3_context* ctx) {
    resultOf(ctx, false);
}

// A whole number as itself: an integer, or a floating value without fraction.
std::optional<sqlite3_int64> wholeOf(sqlite3_value* v) {
    if (sqlite3_value_numeric_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    const double value = sqlite3_value_double(v);
    if (value != std::trunc(value) || std::fabs(value) >= 0x1p63)
        return std::nullopt;
    return sqlite3_int64(value);
}

// a × b in units of 10^-decimals: a taken in those units, b as a whole
// number, or in those units too with the product rounded half away from zero.
std::optional<__int128> productUnits(sqlite3_value* a, sqlite3_value* b, int decimals) {
    const std::optional<__int128> left = valueUnits(a, decimals);
    if (!left)
        return std::nullopt;
    __int128 product;
    if (const std::optional<sqlite3_int64> times = wholeOf(b))
        return __builtin_mul_overflow(*left, __int128(*times), &product)
                   ? std::nullopt
                   : std::optional<__int128>(product);
    const std::optional<__int128> right = valueUnits(b, decimals);
    if (!right || __builtin_mul_overflow(*left, *right, &product))
        return std::nullopt;
    return platform::roundedQuotient(product, platform::powerOfTen(decimals));
}

// exact_sum_product(a, b, d) adds the products a × b in units of 10^-d in
// 128 bits; its total past 64 bits comes as its digits.
void exactProductSumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    ExactTotal* sum = totalOf(ctx);
    if (!sum || sqlite3_value_numeric_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_numeric_type(argv[1]) == SQLITE_NULL)
        return;
    sum->any = true;
    const int decimals = decimalsOf(argv[2]);
    sum->floating +=
        sqlite3_value_double(argv[0]) * sqlite3_value_double(argv[1]) * std::pow(10.0, decimals);
    sum->add(productUnits(argv[0], argv[1], decimals));
}

void exactProductSumFinal(sqlite3_context* ctx) {
    resultOf(ctx, true);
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
    for (const int arguments : {1, 2})
        sqlite3_create_function(db, "exact_sum", arguments, flags | SQLITE_DETERMINISTIC, nullptr,
                                nullptr, &exactSumStep, &exactSumFinal);
    sqlite3_create_function(db, "exact_sum_product", 3, flags | SQLITE_DETERMINISTIC, nullptr,
                            nullptr, &exactProductSumStep, &exactProductSumFinal);
}

} // namespace platform::db::dialect
