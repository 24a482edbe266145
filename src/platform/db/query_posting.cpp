/*
 * Edits the query's rows through one buffer and writes the changes to the base table. edit(),
 * insert() and append() open the buffer on the current row. post() closes it by writing at once
 * or, in batch mode, queuing a Pending change, then stores the buffer as a new arena row under the
 * same serial. cancel() drops the buffer and any row that insert() added, and remove() deletes the
 * current row in the same two ways. write() turns one change into INSERT, UPDATE or DELETE SQL
 * over the base table's columns, and applyUpdates() writes the queue inside one transaction.
 */
#include "platform/db/query.h"

#include "platform/db/blob_stream.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"

#include <algorithm>
#include <optional>

namespace platform::db {

void Query::requireBrowse(const char* what) const {
    // Inactive and editing states get different messages; only Browse passes.
    if (m_state == State::Inactive)
        throw Error(QStringLiteral("数据集未打开，不能%1。").arg(QString::fromUtf8(what)));
    if (m_state != State::Browse)
        throw Error(QStringLiteral("数据集正在编辑，不能%1。").arg(QString::fromUtf8(what)));
}

void Query::requireRow() const {
    if (m_current < 0 || m_current >= m_rows.size())
        throw Error(QStringLiteral("没有当前记录。"));
}

void Query::edit() {
    // When already editing, the buffer and its changed columns are kept as they are.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    requireBrowse("编辑");
    requireRow();
    // The buffer is a copy of the stored row; the arena row itself is never modified.
    m_buffer = m_arena.values(m_rows[m_current].slot);
    m_changed.clear();
    m_state = State::Edit;
}

void Query::insert() {
    // An open edit is posted first; if that write throws, no row is inserted.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    requireBrowse("插入");
    // The new row goes before the current row, or at 0 with no current row. Its new serial is not
    // in m_statementOrder, so applySort places it after the statement's rows.
    const int at = m_current < 0 ? 0 : m_current;
    m_buffer = QVector<QVariant>(m_columns.size());
    // The blank row is in m_rows at once, so notifyReset and rawValue see it. post() later gives
    // it a new slot, and cancel() takes it out.
    m_rows.insert(at, {m_nextSerial++, m_arena.append(m_buffer)});
    m_insertedRow = at;
    m_current = at;
    m_changed.clear();
    m_state = State::Insert;
    m_eof = m_bof = false;
    notifyReset();
    scrolled();
}

void Query::append() {
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    requireBrowse("插入");
    // Setting current to the row count makes insert() place the row after the last one.
    m_current = int(m_rows.size());
    insert();
}

void Query::post() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    Pending change;
    change.kind = m_state == State::Insert ? Pending::Insert : Pending::Update;
    change.values = m_buffer;
    change.changed = m_changed;
    // The key is read from the stored row, not the buffer, so an UPDATE finds the record by the
    // key it had before this edit.
    if (const int key = keyColumn(); change.kind == Pending::Update && key >= 0)
        change.key = storedValue(m_current, key);
    // An edit with no changed column returns to Browse with no write and no new arena row.
    if (change.kind == Pending::Update && m_changed.isEmpty()) {
        m_state = State::Browse;
        return;
    }
    if (m_batch)
        m_pending.append(change);
    else
        write(change); // throws: the row stays in edit state with the user's values
    // The edited values become a new arena row, while the old cells stay in the arena. After a
    // direct write, change.values holds StoredBlob references in place of any streamed files.
    m_rows[m_current].slot = m_arena.append(change.values);
    m_state = State::Browse;
    m_changed.clear();
    m_insertedRow = -1;
    notifyRowChanged(m_current);
}

void Query::cancel() {
    if (m_state == State::Insert) {
        // Only the inserted row is removed; its arena cells remain. The cursor keeps its index, so
        // it lands on the row that followed, or on the new last row.
        m_rows.removeAt(m_current);
        m_state = State::Browse;
        m_current = std::min(m_current, int(m_rows.size()) - 1);
        m_eof = m_bof = m_rows.isEmpty();
        notifyReset();
        scrolled();
    } else if (m_state == State::Edit) {
        // Edit needs no undo: back in Browse, rawValue reads the arena again instead of the
        // buffer.
        m_state = State::Browse;
        notifyRowChanged(m_current);
    }
    m_changed.clear();
}

void Query::remove() {
    // An unposted insert was never written, so deleting it only cancels it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Any edit in progress is dropped before the delete.
    if (m_state == State::Edit)
        cancel();
    requireBrowse("删除");
    requireRow();
    Pending change;
    change.kind = Pending::Delete;
    change.values = m_arena.values(m_rows[m_current].slot);
    if (const int key = keyColumn(); key >= 0)
        change.key = change.values[key];
    if (m_batch)
        m_pending.append(change);
    else
        write(change);
    const qint64 serial = m_rows[m_current].serial;
    m_rows.removeAt(m_current);
    m_statementOrder.removeOne(serial);
    // The cursor keeps its index, landing on the following row, or on the new last row when the
    // last one was deleted.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    notifyReset();
    scrolled();
}

void Query::write(Pending& change) {
    if (m_baseTable.isEmpty())
        throw Error(QStringLiteral("此查询的结果不能更新。"));
    QStringList names;
    QVector<int> columns; // the query's column behind each name
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        // Only columns drawn from the base table are written; when two query columns come from the
        // same table column, only the first one counts.
        if (c.originTable.compare(m_baseTable, Qt::CaseInsensitive) != 0 ||
            c.originColumn.isEmpty())
            continue;
        if (names.contains(c.originColumn, Qt::CaseInsensitive))
            continue;
        // An insert writes only non-null values, so the table's defaults fill the rest; an update
        // writes only columns marked as changed.
        const bool wanted = change.kind == Pending::Insert
                                ? !(change.values[i].isNull() || !change.values[i].isValid())
                                : change.changed.contains(i);
        if (!wanted)
            continue;
        names << c.originColumn;
        columns << i;
    }
    const QString table = sqlName(m_baseTable);
    QString sql;
    if (change.kind == Pending::Insert) {
        QStringList quoted;
        for (const QString& n : std::as_const(names))
            quoted << sqlName(n);
        // With no non-null value at all, the insert becomes INSERT ... DEFAULT VALUES.
        sql = names.isEmpty()
                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, quoted.join(QLatin1Char(',')),
                             QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        // Updates and deletes need a key column; inserts do not.
        if (keyColumn() < 0)
            throw Error(QStringLiteral("找不到表“%1”的主键，不能更新。").arg(m_baseTable));
        if (change.kind == Pending::Update) {
            // An update whose changed columns all lie outside the base table issues no SQL.
            if (names.isEmpty())
                return;
            QStringList sets;
            for (const QString& n : std::as_const(names))
                sets << sqlName(n) + QStringLiteral("=?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                      .arg(table, sets.join(QLatin1Char(',')), sqlName(baseKey()));
        } else {
            // A delete binds only the key.
            columns.clear();
            sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, sqlName(baseKey()));
        }
    }

    // A file goes in as zeroes of its size, then piece by piece into the
    // written row; a failure half way takes the row's change back.
    QVector<int> streamed;
    for (const int column : std::as_const(columns))
        if (change.values[column].metaType() == QMetaType::fromType<BlobFile>())
            streamed << column;
    // A transaction is opened only when a file is streamed; any other change runs as a single
    // statement.
    std::optional<Transaction> together;
    if (!streamed.isEmpty())
        together.emplace(m_connection);
    Statement statement(m_connection.handle(), sql);
    int index = 1;
    for (const int column : std::as_const(columns)) {
        const QVariant& value = change.values[column];
        if (streamed.contains(column))
            statement.bindZeroBlob(index++, value.value<BlobFile>().size);
        else
            statement.bind(index++, value);
    }
    // The key always takes the last parameter. Example: UPDATE t SET a=?,b=? WHERE id=? binds the
    // values at 1 and 2 and the old key at 3.
    if (change.kind != Pending::Insert)
        statement.bind(index, change.key);
    statement.step();
    if (streamed.isEmpty())
        return;
    // For an update, the row is found again by key after the statement runs: the new key if the
    // key column was written, the old one otherwise.
    const QVariant keyAfter =
        columns.contains(keyColumn()) ? change.values[keyColumn()] : change.key;
    // For an insert, the rowid is read right after step(), before any blob is written.
    const qint64 rowid = change.kind == Pending::Insert
                             ? m_connection.lastInsertRowId()
                             : m_connection
                                   .scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %2=?")
                                               .arg(table, sqlName(baseKey())),
                                           {keyAfter})
                                   .toLongLong();
    for (const int column : std::as_const(streamed)) {
        const StoredBlob target{m_baseTable, m_columns[column].originColumn, rowid};
        streamFileIntoBlob(m_connection.handle(), change.values[column].value<BlobFile>(), target);
        // The stored value becomes a reference to the written blob in place of the file.
        change.values[column] = QVariant::fromValue(target);
    }
    // Commit is reached only after every file has been streamed.
    together->commit();
}

void Query::applyUpdates() {
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (m_pending.isEmpty())
        return;
    // All queued changes commit together. If one write throws, commit is skipped and m_pending is
    // kept.
    Transaction transaction(m_connection);
    for (Pending& change : m_pending)
        write(change);
    transaction.commit();
    m_pending.clear();
    // This is reached only when every write succeeded.
    rememberStatementOrder();
}

void Query::cancelUpdates() {
    // An open edit is cancelled, not posted, before the queue is dropped.
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    // requery() runs only when something was queued, since queued changes had already altered the
    // rows in memory.
    requery();
}

} // namespace platform::db
