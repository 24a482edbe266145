#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class Connection;
}

// The ids of the rows of `table` that `where` picks, in id order.
QStringList rowIds(platform::db::Connection& c, const QString& table,
                   const QString& where = QStringLiteral("1=1"));
// Every row of the tables a deletion can reach, one "table:id,id,..." a
// table, to compare before and after.
QStringList everyRow(platform::db::Connection& c);
// `rows` as everyRow gives them, less the "table:id" rows of `gone`.
QStringList withoutRows(QStringList rows, const QStringList& gone);
