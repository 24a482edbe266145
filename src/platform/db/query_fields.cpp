/*
 * Reads and writes column values of the query's current row by name. A Field holds only a query
 * and a column index, and it forwards every call to that query. Names resolve to indexes by a
 * case-insensitive scan over the columns. Reads come from the edit buffer while the current row is
 * in edit or insert state and from the row arena otherwise. Writes go only to that buffer, marking
 * the column as changed for post().
 */
#include "platform/db/query.h"

#include "platform/db/blob_stream.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/field_format.h"

#include <cmath>

namespace platform::db {

namespace {

template <typename View> char16_t codeUnit(View view, qsizetype i) {
    // A Latin-1 or UTF-8 byte is taken unsigned, so every byte of a non-ASCII character tests >=
    // 0x80.
    if constexpr (std::is_same_v<View, QStringView>)
        return view[i].unicode();
    else
        return uchar(view.data()[i]);
}

char16_t asciiLower(char16_t c) {
    // Only A-Z are folded; any other unit comes back unchanged.
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

template <typename View> bool isAscii(View view) {
    for (qsizetype i = 0; i < view.size(); ++i)
        if (codeUnit(view, i) >= 0x80)
            return false;
    return true;
}

// Equal but for case, as Jet compares names. Names are ASCII almost always
// and compared here letter by letter; anything else takes Qt's comparison.
// Only a UTF-8 name that is not ASCII has another length than its equal.
template <typename View> bool sameFieldName(const QString& column, View view, bool asciiView) {
    // With equal lengths, ASCII units are folded and compared one by one, and the first non-ASCII
    // unit on either side leaves the loop and hands the whole name to Qt. Example: column "Café"
    // (4 units) against a 5-byte UTF-8 view skips this branch and reaches Qt's comparison.
    if (column.size() == view.size()) {
        qsizetype i = 0;
        for (; i < view.size(); ++i) {
            const char16_t a = column[i].unicode();
            const char16_t b = codeUnit(view, i);
            if (a >= 0x80 || b >= 0x80)
                break;
            // A differing ASCII letter decides the result at once, without Qt's comparison.
            if (asciiLower(a) != asciiLower(b))
                return false;
        }
        if (i == view.size())
            return true;
    } else if (asciiView || !std::is_same_v<View, QUtf8StringView>) {
        return false;
    }
    return QtPrivate::compareStrings(QStringView(column), view, Qt::CaseInsensitive) == 0;
}

} // namespace

QString Field::name() const {
    return m_query->fieldName(m_column);
}
QVariant Field::value() const {
    return m_query->currentValue(m_column);
}
bool Field::isNull() const {
    // The raw value is read, so a stored BLOB is not passed through readBlob just to test it; an
    // invalid variant counts as null.
    const QVariant v = m_query->rawValue(m_query->m_current, m_column);
    return !v.isValid() || v.isNull();
}
QString Field::asString() const {
    const QVariant v = value();
    // Doubles print to 15 significant digits: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
qlonglong Field::asInteger() const {
    const QVariant v = value();
    // Doubles round half away from zero (2.5 gives 3, -2.5 gives -3). Other values are parsed from
    // trimmed text, and text that is not a number gives 0.
    if (v.typeId() == QMetaType::Double)
        return qlonglong(std::llround(v.toDouble()));
    return v.toString().trimmed().toLongLong();
}
double Field::asFloat() const {
    return value().toDouble();
}
double Field::asCurrency() const {
    // The value is rounded to 4 decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    return std::round(asFloat() * 10000.0) / 10000.0;
}
QDateTime Field::asDateTime() const {
    return parseStoredDateTime(value());
}
QDate Field::asDate() const {
    return parseStoredDate(value());
}
QByteArray Field::asBytes() const {
    return bytesOf(value());
}
QString Field::displayText() const {
    return m_query->displayText(m_query->m_current, m_column);
}
void Field::setValue(const QVariant& value) {
    m_query->setCurrentValue(m_column, value);
}
void Field::setDateTime(const QDateTime& value) {
    setValue(storedDateTime(value));
}
void Field::setDate(const QDate& value) {
    // A date is stored as that day at midnight.
    setDateTime(QDateTime(value, QTime(0, 0)));
}

void Field::loadFromFile(const QString& path) {
    setValue(blobFromFile(path));
}

void Field::saveToFile(const QString& path) const {
    // The raw value is handed over, not value(), which would first pass it through readBlob.
    saveBlobToFile(m_query->connection().handle(), m_query->rawValue(m_query->m_current, m_column),
                   path);
}

int Query::fieldIndex(QAnyStringView name) const {
    // A few dozen columns at most: a scan beats lower-casing the name for a hash.
    return name.visit([this](auto view) {
        // ASCII-ness of the name is worked out once per lookup, not once per column. The first
        // matching column wins, and -1 means none matched.
        const bool ascii = isAscii(view);
        for (int i = 0; i < m_columns.size(); ++i)
            if (sameFieldName(m_columns[i].name, view, ascii))
                return i;
        return -1;
    });
}

int Query::requireField(QAnyStringView name) const {
    const int column = fieldIndex(name);
    // Turning -1 into an Error keeps field() and the display setters from ever indexing with -1.
    if (column < 0)
        throw Error(QStringLiteral("找不到字段“%1”。").arg(name.toString()));
    return column;
}

Field Query::field(QAnyStringView name) {
    return Field(this, requireField(name));
}

bool Query::isDateTimeField(int column) const {
    // QVector::value gives a default Column out of range, so a bad index is simply not a date
    // field. Any declared type containing "date" in any case counts, e.g. DATETIME.
    return m_columns.value(column).declaredType.contains(QLatin1String("date"),
                                                         Qt::CaseInsensitive);
}

bool Query::isNumericField(int column) const {
    const QString type = m_columns.value(column).declaredType.toLower();
    // These are substring tests on the lower-cased declared type, so BIGINT and DOUBLE PRECISION
    // both count as numeric.
    return type.contains(QLatin1String("int")) || type.contains(QLatin1String("float")) ||
           type.contains(QLatin1String("real")) || type.contains(QLatin1String("double")) ||
           type.contains(QLatin1String("money")) || type.contains(QLatin1String("currency"));
}

QVariant Query::rawValue(int row, int column) const {
    // The edit buffer wins for the current row before any range check, and QVector::value gives an
    // invalid variant for a column outside it.
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(column);
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_arena.value(m_rows[row].slot, column);
}

QVariant Query::value(int row, int column) const {
    // Only this read path passes through readBlob; rawValue, holdsBytes and displayText skip it.
    return readBlob(m_connection.handle(), rawValue(row, column));
}

bool Query::holdsBytes(int row, int column) const {
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return isBlobType(m_buffer.value(column).typeId());
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return false;
    // The type comes from the arena, so no value is built.
    return isBlobType(m_arena.typeId(m_rows[row].slot, column));
}

QString Query::displayText(int row, int column) const {
    // Bytes show as a mark, never read for it.
    return formatDisplay(rawValue(row, column), displayFormat(column), isDateTimeField(column));
}

void Query::setDisplayFormat(const QString& name, const QString& format) {
    // An unknown name throws before anything changes; notifyReset follows each successful change.
    m_columns[requireField(name)].displayFormat = format;
    notifyReset();
}

void Query::setDisplayLabel(const QString& name, const QString& label) {
    m_columns[requireField(name)].displayLabel = label;
    notifyReset();
}

QString Query::displayLabel(int column) const {
    const Column c = m_columns.value(column);
    // An empty label falls back to the column name.
    return c.displayLabel.isEmpty() ? c.name : c.displayLabel;
}

QVariant Query::currentValue(int column) const {
    // Only the column is checked here: a current of -1 outside edit gives an invalid value through
    // rawValue.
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
    // m_changed decides which columns an UPDATE writes in post() and write().
    m_changed.insert(column);
    notifyRowChanged(m_current);
}

} // namespace platform::db
