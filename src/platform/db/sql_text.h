#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The one place where outside values become SQL text.
namespace platform::db {

// A text literal: single quotes around, every quote inside doubled.
QString sqlText(const QString& value);
// A date literal in the dialect's #yyyy-MM-dd# form; an invalid date is null.
QString sqlDate(const QDate& value);
// A time stamp literal #yyyy-MM-dd hh:mm:ss#; an invalid one is null.
QString sqlDateTime(const QDateTime& value);
// A number in the C locale; NaN and infinity, which SQL cannot hold, are null.
QString sqlNumber(double value);
QString sqlNumber(qlonglong value);
// An identifier made from user input (per-user table names): in double
// quotes with every quote inside doubled, so any text stays one name.
QString sqlName(const QString& name);
// Whether two names are one name to the engine: ASCII letters without regard
// to case, every other letter exactly ('Ａｂ' is not 'ＡＢ').
bool sameSqlName(const QString& a, const QString& b);
// Whether `names` holds `name` as the engine matches names.
bool hasSqlName(const QStringList& names, const QString& name);

} // namespace platform::db
