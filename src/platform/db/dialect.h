#pragma once

#include <QString>

struct sqlite3;

// The Jet SQL the program's statements are written in, turned into SQLite's.
namespace platform::db::dialect {

// #date# literals to quoted ISO text; in CREATE TABLE, text defaults in
// double quotes to single quotes, "default date()" to the local date, image
// to blob and every text column compared without regard to case.
QString translate(const QString& sql);

// Year, Month, Day, Date, Now and iif; query_param_date(), through which
// the bank view reads the date parameter of the query being opened (today
// while none is set); and exact_sum(x) and exact_sum(x, decimals), a sum of
// whole numbers (or of values in units of 10^-decimals) that cannot
// overflow: an integer where 64 bits hold the total, else a floating one;
// and exact_sum_product(a, b, decimals), the exact sum of the products in
// units of 10^-decimals: an integer where 64 bits hold it, its digits as
// text where 128 bits do, else the floating total.
void registerFunctions(sqlite3* db, const QString* dateParameter);

} // namespace platform::db::dialect
