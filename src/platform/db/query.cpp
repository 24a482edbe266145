#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/field_format.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/locale.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace platform::db {

// ---- Field -------------------------------------------------------------

QString Field::name() const { return m_query->fieldName(m_column); }
QVariant Field::value() const { return m_query->currentValue(m_column); }
bool Field::isNull() const {
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}
QString Field::asString() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
qlonglong Field::asInteger() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return qlonglong(std::llround(v.toDouble()));
    return v.toString().trimmed().toLongLong();
}
double Field::asFloat() const { return value().toDouble(); }
double Field::asCurrency() const { return std::round(asFloat() * 10000.0) / 10000.0; }
QDateTime Field::asDateTime() const { return parseStoredDateTime(value()); }
QDate Field::asDate() const { return asDateTime().date(); }
QByteArray Field::asBytes() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}
QString Field::displayText() const {
    return formatDisplay(value(), m_query->displayFormat(m_column), m_query->isDateTimeField(m_column));
}
void Field::setValue(const QVariant& value) { m_query->setCurrentValue(m_column, value); }
void Field::setDateTime(const QDateTime& value) { setValue(storedDateTime(value)); }
void Field::setDate(const QDate& value) { setDateTime(QDateTime(value, QTime(0, 0))); }

void Field::loadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
    setBytes(file.readAll());
}

void Field::saveToFile(const QString& path) const {
    QFile file(path);
    const QByteArray bytes = asBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString()));
}

// ---- Query -------------------------------------------------------------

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
    QStringList bare = names;
    for (QString& name : bare) {
        if (!name.contains(QLatin1Char('.')))
            continue;
        const QRegularExpressionMatch match = qualified.match(name);
        if (match.hasMatch())
            name = match.captured(match.lastCapturedIndex());
    }
    for (int i = 0; i < names.size(); ++i)
        if (bare[i] != names[i] &&
            std::count_if(bare.cbegin(), bare.cend(), [&](const QString& other) {
                return other.compare(bare[i], Qt::CaseInsensitive) == 0;
            }) == 1)
            names[i] = bare[i];
}

} // namespace

Query::Query(Connection& connection, QObject* parent) : QObject(parent), m_connection(connection) {}

Query::~Query() = default;

void Query::load() {
    if (!m_connection.isOpen())
        throw Error(QStringLiteral("连接未打开。"));
    m_connection.setDateParameter(m_dateParameter.isValid() ? storedDateTime(m_dateParameter).toString()
                                                            : QString());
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
        columns.append({names[i], statement.originTable(i), statement.originColumn(i),
                        statement.declaredType(i), {}, {}});
    QVector<Row> rows;
    // Record grids repeat dates, categories and names down a column: a value
    // equal to the one above shares its text instead of a copy of its own.
    QVector<QVariant> above(columns.size());
    while (statement.step()) {
        Row row;
        row.serial = m_nextSerial++;
        row.values.resize(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            if (!statement.sameTextAs(i, above[i]))
                above[i] = statement.value(i);
            row.values[i] = above[i];
        }
        rows.append(std::move(row));
    }

    // Formats and labels set before a reopen stay with their field names.
    for (Column& column : columns)
        for (const Column& old : std::as_const(m_columns))
            if (old.name.compare(column.name, Qt::CaseInsensitive) == 0) {
                column.displayFormat = old.displayFormat;
                column.displayLabel = old.displayLabel;
                break;
            }
    m_columns = columns;

    m_baseTable.clear();
    m_baseKey.clear();
    m_keyColumn = -1;
    for (const Column& column : std::as_const(m_columns))
        if (!column.originTable.isEmpty()) {
            m_baseTable = column.originTable;
            break;
        }
    if (!m_baseTable.isEmpty()) {
        Statement info(m_connection.handle(),
                       QStringLiteral("PRAGMA table_info(%1)").arg(sqlName(m_baseTable)));
        while (info.step())
            if (info.value(5).toInt() == 1) {
                m_baseKey = info.value(1).toString();
                break;
            }
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].originTable.compare(m_baseTable, Qt::CaseInsensitive) == 0 &&
                m_columns[i].originColumn.compare(m_baseKey, Qt::CaseInsensitive) == 0) {
                m_keyColumn = i;
                break;
            }
    }
    m_statementOrder = rows;
    m_rows = std::move(rows);
    m_pending.clear();
    if (!m_sort.isEmpty())
        applySort();
}

void Query::loadAtFirstRow() {
    load();
    m_state = State::Browse;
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
    if (!gotoBookmark(mark))
        scrolled();
}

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

void Query::moveTo(int row) {
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (m_rows.isEmpty()) {
        m_current = -1;
        m_bof = m_eof = true;
        scrolled();
        return;
    }
    const int target = std::clamp(row, 0, int(m_rows.size()) - 1);
    m_bof = row <= 0;
    m_eof = row >= m_rows.size();
    const bool moved = target != m_current;
    m_current = target;
    if (moved)
        scrolled();
}

void Query::first() { moveTo(0); }
void Query::last() {
    moveTo(int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
}
void Query::next() {
    if (m_current >= m_rows.size() - 1) {
        if (m_state == State::Edit || m_state == State::Insert)
            post();
        m_eof = true;
        m_bof = m_rows.isEmpty();
        return;
    }
    moveTo(m_current + 1);
}
void Query::prior() {
    if (m_current <= 0) {
        if (m_state == State::Edit || m_state == State::Insert)
            post();
        m_bof = true;
        m_eof = m_rows.isEmpty();
        return;
    }
    moveTo(m_current - 1);
}

int Query::fieldIndex(const QString& name) const {
    // A few dozen columns at most: a scan beats lower-casing the name for a hash.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::field(const QString& name) {
    const int column = fieldIndex(name);
    if (column < 0)
        throw Error(QStringLiteral("找不到字段“%1”。").arg(name));
    return Field(this, column);
}

bool Query::isDateTimeField(int column) const {
    return m_columns.value(column).declaredType.contains(QLatin1String("date"), Qt::CaseInsensitive);
}

bool Query::isNumericField(int column) const {
    const QString type = m_columns.value(column).declaredType.toLower();
    return type.contains(QLatin1String("int")) || type.contains(QLatin1String("float")) ||
           type.contains(QLatin1String("real")) || type.contains(QLatin1String("double")) ||
           type.contains(QLatin1String("money")) || type.contains(QLatin1String("currency"));
}

QVariant Query::value(int row, int column) const {
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(column);
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].values.value(column);
}

QString Query::displayText(int row, int column) const {
    return formatDisplay(value(row, column), displayFormat(column), isDateTimeField(column));
}

void Query::setDisplayFormat(const QString& name, const QString& format) {
    const int column = fieldIndex(name);
    if (column < 0)
        throw Error(QStringLiteral("找不到字段“%1”。").arg(name));
    m_columns[column].displayFormat = format;
    notifyReset();
}

void Query::setDisplayLabel(const QString& name, const QString& label) {
    const int column = fieldIndex(name);
    if (column < 0)
        throw Error(QStringLiteral("找不到字段“%1”。").arg(name));
    m_columns[column].displayLabel = label;
    notifyReset();
}

QString Query::displayLabel(int column) const {
    const Column c = m_columns.value(column);
    return c.displayLabel.isEmpty() ? c.name : c.displayLabel;
}

QVariant Query::currentValue(int column) const {
    if (column < 0 || column >= m_columns.size())
        return {};
    return value(m_current, column);
}

void Query::setCurrentValue(int column, const QVariant& value) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw Error(QStringLiteral("数据集不在编辑或插入状态。"));
    if (column < 0 || column >= m_columns.size())
        throw Error(QStringLiteral("找不到字段。"));
    m_buffer[column] = value;
    m_changed.insert(column);
    notifyRowChanged(m_current);
}

bool Query::locate(const QString& name, const QVariant& wanted, Qt::CaseSensitivity cs,
                   bool partialKey) {
    const int column = fieldIndex(name);
    if (column < 0 || !isActive())
        return false;
    const QString text = wanted.toString();
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant v = m_rows[row].values[column];
        bool match;
        if (v.isNull() || !v.isValid())
            match = wanted.isNull() || !wanted.isValid();
        else if (partialKey)
            match = v.toString().startsWith(text, cs);
        else if (isDateTimeField(column))
            match = parseStoredDateTime(v) == parseStoredDateTime(wanted);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
            match = v.toDouble() == wanted.toDouble() && !text.isEmpty();
        else
            match = v.toString().compare(text, cs) == 0;
        if (match) {
            moveTo(row);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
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
        if (c.originTable.compare(m_baseTable, Qt::CaseInsensitive) != 0 || c.originColumn.isEmpty())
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
        const QString sql = names.isEmpty()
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
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, sets.join(QLatin1Char(',')), sqlName(m_baseKey));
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

Bookmark Query::bookmark() const {
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    Bookmark mark;
    mark.serial = m_rows[m_current].serial;
    mark.row = m_current;
    if (m_keyColumn >= 0)
        mark.key = m_rows[m_current].values[m_keyColumn];
    return mark;
}

bool Query::gotoBookmark(const Bookmark& mark) {
    if (!mark.isValid() || m_rows.isEmpty())
        return false;
    int found = -1;
    for (int i = 0; i < m_rows.size() && found < 0; ++i)
        if (m_rows[i].serial == mark.serial)
            found = i;
    if (found < 0 && m_keyColumn >= 0 && mark.key.isValid())
        for (int i = 0; i < m_rows.size() && found < 0; ++i)
            if (m_rows[i].values[m_keyColumn] == mark.key)
                found = i;
    if (found < 0)
        found = std::min(mark.row, int(m_rows.size()) - 1);
    const int before = m_current;
    m_current = found;
    m_eof = m_bof = false;
    if (before != found)
        scrolled();
    return true;
}

void Query::enableControls() {
    if (m_disabled > 0 && --m_disabled == 0 && m_resetHeld) {
        m_resetHeld = false;
        emit rowsReset();
    }
}

void Query::setSort(const QString& sort) {
    m_sort = sort.trimmed();
    if (!isActive())
        return;
    const Bookmark mark = bookmark();
    applySort();
    notifyReset();
    if (mark.isValid()) {
        m_current = -1;
        gotoBookmark(mark);
    }
}

void Query::applySort() {
    // Rows of the statement's own order, edits and deletes since then kept;
    // rows added since come last.
    QVector<Row> rows;
    rows.reserve(m_rows.size());
    QHash<qint64, int> present;
    present.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        present.insert(m_rows[i].serial, i);
    for (const Row& r : std::as_const(m_statementOrder)) {
        const auto it = present.find(r.serial);
        if (it != present.end()) {
            rows.append(m_rows[it.value()]);
            present.erase(it);
        }
    }
    for (const Row& r : std::as_const(m_rows))
        if (present.contains(r.serial))
            rows.append(r);

    struct Key {
        int column;
        bool descending;
    };
    QVector<Key> keys;
    for (const QString& part : m_sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int column = fieldIndex(words.value(0));
        if (column < 0)
            throw Error(QStringLiteral("找不到排序字段“%1”。").arg(words.value(0)));
        keys.append({column, words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    if (!keys.isEmpty()) {
        auto compare = [](const QVariant& a, const QVariant& b) {
            const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
            if (an || bn)
                return int(bn) - int(an);
            const bool anum = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::LongLong;
            const bool bnum = b.typeId() == QMetaType::Double || b.typeId() == QMetaType::LongLong;
            if (anum && bnum) {
                const double x = a.toDouble(), y = b.toDouble();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            return a.toString().compare(b.toString(), Qt::CaseInsensitive);
        };
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            for (const Key& k : keys) {
                const int c = compare(a.values[k.column], b.values[k.column]);
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    m_rows = rows;
}

void Query::scrolled() { emit afterScroll(); }

void Query::notifyReset() {
    if (m_disabled > 0) {
        m_resetHeld = true;
        return;
    }
    emit rowsReset();
}

void Query::notifyRowChanged(int row) {
    if (m_disabled > 0) {
        m_resetHeld = true;
        return;
    }
    emit rowChanged(row);
}

// ---- Command -----------------------------------------------------------

void Command::execute() { m_connection.execute(m_sql); }

} // namespace platform::db
