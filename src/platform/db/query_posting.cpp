#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"

#include <algorithm>

namespace platform::db {

void Query::requireBrowse(const char* what) const {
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
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    requireBrowse("编辑");
    requireRow();
    m_buffer = m_rows[m_current].values;
    m_changed.clear();
    m_state = State::Edit;
}

void Query::insert() {
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    requireBrowse("插入");
    const int at = m_current < 0 ? 0 : m_current;
    Row row;
    row.serial = m_nextSerial++;
    row.values.resize(m_columns.size());
    m_rows.insert(at, row);
    m_insertedRow = at;
    m_current = at;
    m_buffer = row.values;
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
    if (change.kind == Pending::Update && m_keyColumn >= 0)
        change.key = m_rows[m_current].values[m_keyColumn];
    if (change.kind == Pending::Update && m_changed.isEmpty()) {
        m_state = State::Browse;
        return;
    }
    if (m_batch)
        m_pending.append(change);
    else
        write(change); // throws: the row stays in edit state with the user's values
    m_rows[m_current].values = m_buffer;
    m_state = State::Browse;
    m_changed.clear();
    m_insertedRow = -1;
    notifyRowChanged(m_current);
}

void Query::cancel() {
    if (m_state == State::Insert) {
        m_rows.removeAt(m_current);
        m_state = State::Browse;
        m_current = std::min(m_current, int(m_rows.size()) - 1);
        m_eof = m_bof = m_rows.isEmpty();
        notifyReset();
        scrolled();
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        notifyRowChanged(m_current);
    }
    m_changed.clear();
}

void Query::remove() {
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    requireBrowse("删除");
    requireRow();
    Pending change;
    change.kind = Pending::Delete;
    change.values = m_rows[m_current].values;
    if (m_keyColumn >= 0)
        change.key = m_rows[m_current].values[m_keyColumn];
    if (m_batch)
        m_pending.append(change);
    else
        write(change);
    const qint64 serial = m_rows[m_current].serial;
    m_rows.removeAt(m_current);
    m_statementOrder.removeIf([serial](const Row& r) { return r.serial == serial; });
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    notifyReset();
    scrolled();
}

void Query::write(const Pending& change) {
    if (m_baseTable.isEmpty())
        throw Error(QStringLiteral("此查询的结果不能更新。"));
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        if (c.originTable.compare(m_baseTable, Qt::CaseInsensitive) != 0 ||
            c.originColumn.isEmpty())
            continue;
        if (names.contains(c.originColumn, Qt::CaseInsensitive))
            continue;
        const bool wanted = change.kind == Pending::Insert
                                ? !(change.values[i].isNull() || !change.values[i].isValid())
                                : change.changed.contains(i);
        if (!wanted)
            continue;
        names << c.originColumn;
        values << change.values[i];
    }
    const QString table = sqlName(m_baseTable);
    if (change.kind == Pending::Insert) {
        QStringList quoted;
        for (const QString& n : std::as_const(names))
            quoted << sqlName(n);
        const QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, quoted.join(QLatin1Char(',')),
                           QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        Statement statement(m_connection.handle(), sql);
        for (int i = 0; i < values.size(); ++i)
            statement.bind(i + 1, values[i]);
        statement.step();
        return;
    }
    if (m_keyColumn < 0)
        throw Error(QStringLiteral("找不到表“%1”的主键，不能更新。").arg(m_baseTable));
    QString sql;
    if (change.kind == Pending::Update) {
        if (names.isEmpty())
            return;
        QStringList sets;
        for (const QString& n : std::as_const(names))
            sets << sqlName(n) + QStringLiteral("=?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                  .arg(table, sets.join(QLatin1Char(',')), sqlName(m_baseKey));
    } else {
        values.clear();
        sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, sqlName(m_baseKey));
    }
    values << change.key;
    Statement statement(m_connection.handle(), sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values[i]);
    statement.step();
}

void Query::applyUpdates() {
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (m_pending.isEmpty())
        return;
    Transaction transaction(m_connection);
    for (const Pending& change : std::as_const(m_pending))
        write(change);
    transaction.commit();
    m_pending.clear();
    m_statementOrder = m_rows;
}

void Query::cancelUpdates() {
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    requery();
}

} // namespace platform::db
