#pragma once

#include "platform/db/row_arena.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform::db {

class Connection;
class Query;

// One field of a query's current row (the edit buffer while editing).
class Field {
public:
    Field(Query* query, int column) : m_query(query), m_column(column) {}

    QString name() const;
    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    qlonglong asInteger() const;
    double asFloat() const;
    // A money value: the float rounded to four places, as a currency field holds it.
    double asCurrency() const;
    // A stored date-time; invalid when null or not a date.
    QDateTime asDateTime() const;
    QDate asDate() const;
    QByteArray asBytes() const;
    // The value as its display format shows it.
    QString displayText() const;

    // Setting needs the query in edit or insert state.
    void setValue(const QVariant& value);
    void setString(const QString& value) { setValue(value); }
    void setInteger(qlonglong value) { setValue(value); }
    void setFloat(double value) { setValue(value); }
    // A time of 00:00:00 is stored as the date alone; an invalid value or the
    // empty date of the date edits (1899-12-30) is stored as null.
    void setDateTime(const QDateTime& value);
    void setDate(const QDate& value);
    void setBytes(const QByteArray& value) { setValue(value); }
    void clear() { setValue(QVariant()); }
    // BLOB fields from and to files; throw Error when the file fails. A
    // loaded file is not read into memory: its bytes are streamed into the
    // data file when the row is posted, and streamed out again to save it.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;

private:
    Query* m_query;
    int m_column;
};

// A place in a query's rows that survives sorting and, through the row's
// key, a requery.
struct Bookmark {
    qint64 serial = -1;
    QVariant key;
    int row = -1;
    bool isValid() const { return serial >= 0; }
};

// A client-side dataset: the whole result is loaded into memory at open,
// browsed, sorted and edited there, and posted row by row to the base table
// found from the column metadata (the table of the first column that comes
// from a table, also through a view).
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Query(Connection& connection, QObject* parent = nullptr);
    ~Query() override;

    Connection& connection() const { return m_connection; }
    void setSql(const QString& sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    // Parameter 0 of a view that takes the date (query_param_date()).
    void setDateParameter(const QDateTime& value) { m_dateParameter = value; }

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    // Runs the statement again and returns to the same row where it still exists.
    void requery();
    void refresh() { requery(); }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // 1-based number of the current row, 0 when there is none.
    int recNo() const { return m_current + 1; }
    int currentRow() const { return m_current; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int column) const { return m_columns.value(column).name; }
    // Case-insensitive, as Jet names are; -1 when absent. Names are views, so
    // that a literal name costs no string of its own on every row.
    int fieldIndex(QAnyStringView name) const;
    bool hasField(QAnyStringView name) const { return fieldIndex(name) >= 0; }
    // Throws Error for a name the result does not hold.
    Field field(QAnyStringView name);
    Field field(int column) { return Field(this, column); }
    bool isDateTimeField(int column) const;
    bool isNumericField(int column) const;

    // BLOB bytes streamed from a file are read back from the data file here.
    QVariant value(int row, int column) const;
    // Whether the value is bytes (a BLOB), told without reading them.
    bool holdsBytes(int row, int column) const;
    QString displayText(int row, int column) const;
    void setDisplayFormat(const QString& field, const QString& format);
    QString displayFormat(int column) const { return m_columns.value(column).displayFormat; }
    void setDisplayLabel(const QString& field, const QString& label);
    QString displayLabel(int column) const;

    // Moves to the first row whose field equals the value; false leaves the
    // current row as it was.
    bool locate(const QString& field, const QVariant& value,
                Qt::CaseSensitivity cs = Qt::CaseSensitive, bool partialKey = false);

    State state() const { return m_state; }
    void edit();
    void insert(); // a new row before the current one
    void append(); // a new row at the end
    void post();
    void cancel();
    void remove();

    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& mark);

    // While disabled, views of the rows are not told of changes; enabling
    // tells them once. The after-scroll signal still fires.
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // "field ASC" or "field DESC", several joined by commas; empty restores
    // the order of the statement.
    void setSort(const QString& sort);
    QString sort() const { return m_sort; }

    // Batch updates: posts and deletes are held until applyUpdates writes
    // them together, or cancelUpdates forgets them.
    void setBatchUpdates(bool on) { m_batch = on; }
    bool batchUpdates() const { return m_batch; }
    bool hasPendingUpdates() const { return !m_pending.isEmpty(); }
    void applyUpdates();
    void cancelUpdates();

signals:
    void afterScroll();
    // The rows were replaced or reordered (open, close, requery, sort, insert, delete).
    void rowsReset();
    void rowChanged(int row);

private:
    friend class Field;
    struct Column {
        QString name;
        QString originTable;
        QString originColumn;
        QString declaredType;
        QString displayFormat;
        QString displayLabel;
    };
    struct Row {
        qint64 serial = 0;
        int slot = 0; // in m_arena
    };
    struct Pending {
        enum Kind { Insert, Update, Delete } kind;
        QVector<QVariant> values;
        QSet<int> changed;
        QVariant key;
    };

    void load();
    void rememberStatementOrder();
    void resolveKey() const;
    int keyColumn() const;
    QString baseKey() const;
    // A row's value as loaded or last posted, never the edit buffer.
    QVariant storedValue(int row, int column) const {
        return m_arena.value(m_rows[row].slot, column);
    }
    void loadAtFirstRow();
    void scrolled();
    void notifyReset();
    void notifyRowChanged(int row);
    QVariant currentValue(int column) const;
    // The value as held: the edit buffer's for the current row while editing,
    // a streamed BLOB as its BlobFile or StoredBlob.
    QVariant rawValue(int row, int column) const;
    void setCurrentValue(int column, const QVariant& value);
    // The column of a field name; throws Error for a name the result does not hold.
    int requireField(QAnyStringView name) const;
    void requireBrowse(const char* what) const;
    void requireRow() const;
    // A BLOB loaded from a file is streamed in and becomes a StoredBlob in `change`.
    void write(Pending& change);
    void applySort();

    Connection& m_connection;
    QString m_sql;
    QDateTime m_dateParameter;
    QVector<Column> m_columns;
    RowArena m_arena;
    QVector<Row> m_rows;
    // Serials of the rows in the statement's own order.
    QVector<qint64> m_statementOrder;
    qint64 m_nextSerial = 0;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    QVector<QVariant> m_buffer;
    QSet<int> m_changed;
    int m_insertedRow = -1;
    int m_disabled = 0;
    bool m_resetHeld = false;
    QString m_sort;
    bool m_batch = false;
    QVector<Pending> m_pending;
    QString m_baseTable;
    // The base table's key and the query's column holding it (-1: none).
    mutable bool m_keyResolved = false;
    mutable QString m_baseKey;
    mutable int m_keyColumn = -1;
};

// A statement without a result, run on its connection.
class Command {
public:
    explicit Command(Connection& connection) : m_connection(connection) {}
    void setCommandText(const QString& sql) { m_sql = sql; }
    QString commandText() const { return m_sql; }
    void execute();
    void execute(const QString& sql) {
        setCommandText(sql);
        execute();
    }

private:
    Connection& m_connection;
    QString m_sql;
};

} // namespace platform::db
