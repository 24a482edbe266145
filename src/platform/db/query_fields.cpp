#include "platform/db/query.h"

#include "platform/db/error.h"
#include "platform/db/field_format.h"

#include <QFile>

#include <cmath>

namespace platform::db {

QString Field::name() const {
    return m_query->fieldName(m_column);
}
QVariant Field::value() const {
    return m_query->currentValue(m_column);
}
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
double Field::asFloat() const {
    return value().toDouble();
}
double Field::asCurrency() const {
    return std::round(asFloat() * 10000.0) / 10000.0;
}
QDateTime Field::asDateTime() const {
    return parseStoredDateTime(value());
}
QDate Field::asDate() const {
    return asDateTime().date();
}
QByteArray Field::asBytes() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}
QString Field::displayText() const {
    return formatDisplay(value(), m_query->displayFormat(m_column),
                         m_query->isDateTimeField(m_column));
}
void Field::setValue(const QVariant& value) {
    m_query->setCurrentValue(m_column, value);
}
void Field::setDateTime(const QDateTime& value) {
    setValue(storedDateTime(value));
}
void Field::setDate(const QDate& value) {
    setDateTime(QDateTime(value, QTime(0, 0)));
}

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

int Query::fieldIndex(const QString& name) const {
    // A few dozen columns at most: a scan beats lower-casing the name for a hash.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Query::requireField(const QString& name) const {
    const int column = fieldIndex(name);
    if (column < 0)
        throw Error(QStringLiteral("找不到字段“%1”。").arg(name));
    return column;
}

Field Query::field(const QString& name) {
    return Field(this, requireField(name));
}

bool Query::isDateTimeField(int column) const {
    return m_columns.value(column).declaredType.contains(QLatin1String("date"),
                                                         Qt::CaseInsensitive);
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
    m_columns[requireField(name)].displayFormat = format;
    notifyReset();
}

void Query::setDisplayLabel(const QString& name, const QString& label) {
    m_columns[requireField(name)].displayLabel = label;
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

} // namespace platform::db
