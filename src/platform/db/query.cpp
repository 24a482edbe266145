/*
 * Loads a query's whole result into memory. load sets the connection's date parameter for the run,
 * prepares the translated SQL, names the fields, copies each row into a RowArena under a new
 * serial, and keeps display formats and labels from the previous columns. The base table is the
 * origin table of the first column that has one, and resolveKey finds its key only when asked.
 * open, requery and close replace the rows and tell views through notifyReset, which is held while
 * controls are disabled. enableControls sends that held notice once.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/field_format.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform::db {

namespace {

// The engine names an unaliased `b.score` "score" in some joins and "b.score"
// in others (a sub-select beside a view, an inner join). A field is called by
// its column alone unless another column of the result has that name, where
// the qualified name tells them apart.
void nameFieldsByTheirColumn(QStringList& names) {
    static const QRegularExpression qualified(
        QStringLiteral(
            R"re(^(?:\w+|\[[^\]]+\]|"[^"]+"|`[^`]+`)\.(?:(\w+)|\[([^\]]+)\]|"([^"]+)"|`([^`]+)`)$)re"),
        QRegularExpression::UseUnicodePropertiesOption);
    // The pattern accepts "qualifier.column" with each part plain, bracketed, double-quoted or
    // backticked. lastCapturedIndex picks whichever alternative of the column part matched, so
    // "b.[total]" yields "total".
    QStringList bare = names;
    for (QString& name : bare) {
        if (!name.contains(QLatin1Char('.')))
            continue;
        const QRegularExpressionMatch match = qualified.match(name);
        if (match.hasMatch())
            name = match.captured(match.lastCapturedIndex());
    }
    // The count includes the name itself and ignores case, so 1 means the bare name is unique. For
    // example, with "Score" and "b.score" both bare names match, so "b.score" keeps its qualifier.
    for (int i = 0; i < names.size(); ++i)
        if (bare[i] != names[i] &&
            std::count_if(bare.cbegin(), bare.cend(), [&](const QString& other) {
                return other.compare(bare[i], Qt::CaseInsensitive) == 0;
            }) == 1)
            names[i] = bare[i];
}

} // namespace

Query::Query(Connection& connection, QObject* parent) : QObject(parent), m_connection(connection) {
}

Query::~Query() = default;

void Query::load() {
    if (!m_connection.isOpen())
        throw Error(QStringLiteral("连接未打开。"));
    // An unset date parameter is passed as empty text.
    m_connection.setDateParameter(
        m_dateParameter.isValid() ? storedDateTime(m_dateParameter).toString() : QString());
    // The guard clears the parameter on every exit, including when preparing or stepping throws,
    // so a later statement does not read this query's date.
    struct ResetParameter {
        Connection& c;
        ~ResetParameter() { c.setDateParameter(QString()); }
    } resetParameter{m_connection};

    Statement statement(m_connection.handle(), m_connection.translate(m_sql));
    QStringList names;
    for (int i = 0; i < statement.columnCount(); ++i)
        names << statement.columnName(i);
    nameFieldsByTheirColumn(names);
    QVector<Column> columns;
    for (int i = 0; i < statement.columnCount(); ++i)
        columns.append({names[i],
                        statement.originTable(i),
                        statement.originColumn(i),
                        statement.declaredType(i),
                        {},
                        {}});
    RowArena arena(int(columns.size()));
    QVector<Row> rows;
    while (statement.step())
        rows.append({m_nextSerial++, arena.append(statement)});

    // Formats and labels set before a reopen stay with their field names.
    for (Column& column : columns)
        for (const Column& old : std::as_const(m_columns))
            if (old.name.compare(column.name, Qt::CaseInsensitive) == 0) {
                column.displayFormat = old.displayFormat;
                column.displayLabel = old.displayLabel;
                break;
            }
    // The members change only after every row has been read. A throw while stepping therefore
    // leaves the previous result in place.
    m_columns = columns;

    m_baseTable.clear();
    for (const Column& column : std::as_const(m_columns))
        if (!column.originTable.isEmpty()) {
            m_baseTable = column.originTable;
            break;
        }
    // The key is looked up again on demand, because the new columns may come from another table.
    m_keyResolved = false;
    m_arena = std::move(arena);
    m_rows = std::move(rows);
    rememberStatementOrder();
    m_pending.clear();
    // Sorting runs after the statement order has been recorded, so an empty sort can restore that
    // order.
    if (!m_sort.isEmpty())
        applySort();
}

void Query::resolveKey() const {
    // Most queries are only read: the key is looked up when first needed.
    if (m_keyResolved || !m_connection.isOpen())
        return;
    m_keyResolved = true;
    m_baseKey.clear();
    m_keyColumn = -1;
    if (m_baseTable.isEmpty())
        return;
    Statement info(m_connection.handle(),
                   QStringLiteral("PRAGMA table_info(%1)").arg(sqlName(m_baseTable)));
    while (info.step())
        if (info.value(5).toInt() == 1) {
            m_baseKey = info.value(1).toString();
            break;
        }
    // m_keyColumn stays -1 when the result does not select the base table's key column.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].originTable.compare(m_baseTable, Qt::CaseInsensitive) == 0 &&
            m_columns[i].originColumn.compare(m_baseKey, Qt::CaseInsensitive) == 0) {
            m_keyColumn = i;
            break;
        }
}

int Query::keyColumn() const {
    resolveKey();
    return m_keyColumn;
}

QString Query::baseKey() const {
    resolveKey();
    return m_baseKey;
}

void Query::rememberStatementOrder() {
    m_statementOrder.clear();
    m_statementOrder.reserve(m_rows.size());
    for (const Row& row : std::as_const(m_rows))
        m_statementOrder.append(row.serial);
}

void Query::loadAtFirstRow() {
    load();
    m_state = State::Browse;
    // After a load, bof is always true and eof is true only when no row was read.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    notifyReset();
}

void Query::open() {
    if (isActive())
        close();
    loadAtFirstRow();
    scrolled();
}

void Query::close() {
    m_state = State::Inactive;
    m_rows.clear();
    m_statementOrder.clear();
    m_arena = RowArena();
    m_pending.clear();
    m_buffer.clear();
    m_changed.clear();
    m_current = -1;
    m_eof = m_bof = true;
    notifyReset();
}

void Query::requery() {
    if (!isActive()) {
        open();
        return;
    }
    const Bookmark mark = bookmark();
    loadAtFirstRow();
    // afterScroll is signalled here only when the bookmarked row cannot be found again.
    if (!gotoBookmark(mark))
        scrolled();
}

void Query::enableControls() {
    // A call while the count is already zero does nothing. A reset held back while controls were
    // disabled is sent only when the count reaches zero.
    if (m_disabled > 0 && --m_disabled == 0 && m_resetHeld) {
        m_resetHeld = false;
        emit rowsReset();
    }
}

void Query::scrolled() {
    emit afterScroll();
}

void Query::notifyReset() {
    if (m_disabled > 0) {
        m_resetHeld = true;
        return;
    }
    emit rowsReset();
}

void Query::notifyRowChanged(int row) {
    if (m_disabled > 0) {
        // A row change made while controls are disabled is turned into one full reset when
        // controls are enabled again.
        m_resetHeld = true;
        return;
    }
    emit rowChanged(row);
}

void Command::execute() {
    m_connection.execute(m_sql);
}

} // namespace platform::db
