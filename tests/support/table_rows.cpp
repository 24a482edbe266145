/*
 * Lists the row ids of each table, so tests can compare a database before and after an operation.
 * everyRow returns one "table:id,id" string per table in a fixed order. withoutRows removes the
 * given "table:id" rows from such a list, which gives what should remain.
 */
#include "support/table_rows.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

QStringList rowIds(platform::db::Connection& c, const QString& table, const QString& where) {
    platform::db::Query q(c);
    q.setSql("select id from " + table + " where " + where + " order by id");
    q.open();
    QStringList out;
    // The query orders by id, so two lists compare equal whatever order the rows were stored in.
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

QStringList everyRow(platform::db::Connection& c) {
    QStringList rows;
    for (const char* table :
         {"my_plan", "my_work", "my_project", "my_docx", "my_reader", "my_doct", "my_friend",
          "my_department", "my_department_menber", "my_money", "my_bank", "my_library",
          "my_application", "my_support", "my_article"})
        rows << QString::fromUtf8(table) + ':' + rowIds(c, QString::fromUtf8(table)).join(',');
    return rows;
}

QStringList withoutRows(QStringList rows, const QStringList& gone) {
    for (const QString& row : gone) {
        const QString table = row.section(':', 0, 0);
        for (QString& tableRows : rows)
            if (tableRows.section(':', 0, 0) == table) {
                // SkipEmptyParts turns an empty table's "my_bank:" into no ids rather than one
                // empty id, so it stays "my_bank:" after removal.
                QStringList left = tableRows.section(':', 1).split(',', Qt::SkipEmptyParts);
                // removeAll drops every copy of the id; an id that is not there changes nothing,
                // and a table not in the list is ignored.
                left.removeAll(row.section(':', 1));
                tableRows = table + ':' + left.join(',');
            }
    }
    return rows;
}
