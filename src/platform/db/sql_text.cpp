#include "platform/db/sql_text.h"

#include "platform/locale.h"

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
    return QString::number(value, 'g', 17);
}

QString sqlNumber(qlonglong value) { return QString::number(value); }

QString sqlName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace platform::db
