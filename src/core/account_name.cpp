/*
 * Applies the account-name rule in C++ and as an SQL fragment, and finds a row of a query by it.
 */
#include "core/account_name.h"

#include "platform/db/query.h"
#include "platform/db/sql_text.h"

namespace core {

bool isAccountName(const QString& name, const QString& account) {
    return platform::db::sameSqlName(name, account);
}

QString sqlIsAccount(const QString& account) {
    // For the account ab this gives "=", then sqlText's quoting of ab, then " Collate NoCase".
    return QLatin1Char('=') + platform::db::sqlText(account) + QStringLiteral(" Collate NoCase");
}

bool locateAccountRow(platform::db::Query& rows, const QString& field, const QString& account) {
    const int column = rows.fieldIndex(field);
    // Scans from the first row, and the first match wins; the query moves only on a match.
    for (int row = 0; row < rows.recordCount(); ++row)
        if (isAccountName(rows.value(row, column).toString(), account)) {
            rows.moveTo(row);
            return true;
        }
    return false;
}

} // namespace core
