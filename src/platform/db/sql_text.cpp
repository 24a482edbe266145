/*
 * Turns outside values into SQL literal text: quoted text, #-delimited dates in the shared
 * short-date and time-stamp formats, numbers that read back exactly, and quoted identifiers.
 * Invalid dates and non-finite numbers become the keyword null.
 */
#include "platform/db/sql_text.h"

#include "platform/locale.h"

#include <algorithm>
#include <cmath>

namespace platform::db {

QString sqlText(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString sqlDate(const QDate& value) {
    if (!value.isValid())
        return QStringLiteral("null");
    return QLatin1Char('#') + shortDate(value) + QLatin1Char('#');
}

QString sqlDateTime(const QDateTime& value) {
    if (!value.isValid())
        return QStringLiteral("null");
    return QLatin1Char('#') + value.toString(QLatin1String(kTimeStampFormat)) + QLatin1Char('#');
}

QString sqlNumber(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("null");
    // Seventeen significant digits are enough for any double to read back as the same value: 0.1
    // gives 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

QString sqlNumber(qlonglong value) {
    return QString::number(value);
}

QString sqlName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool sameSqlName(const QString& a, const QString& b) {
    const auto foldAscii = [](QChar c) {
        // Only A to Z are lowered, so 'Ａ' stays as it is.
        return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    };
    // The size check comes first because std::equal reads b for as many characters as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](QChar x, QChar y) {
               return foldAscii(x) == foldAscii(y);
           });
}

bool hasSqlName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& other) { return sameSqlName(other, name); });
}

} // namespace platform::db
