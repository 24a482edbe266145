/*
 * Converts between the data file's stored values and workbook cells, in both directions. On
 * export, writeValue turns a stored QVariant into a number, date or text cell according to the
 * column's ValueType, and falls back to text when the value is not of that type. On import,
 * importValue checks a cell against the target column and returns the value in the data file's
 * stored form. It throws SheetError, naming the cell's place, for anything it cannot take.
 * cellText gives the export, the import and the error messages one textual form of a cell.
 */
#include "records/record_sheet_values.h"

#include "platform/db/field_format.h"
#include "platform/locale.h"
#include "platform/sheets/cell_reference.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_writer.h"
#include "records/number_ranges.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace records {

using platform::sheets::Cell;
using platform::sheets::CellType;
using platform::sheets::SheetError;

namespace {

// Fifteen significant digits drop binary noise: 0.1 + 0.2 prints as 0.3, and 1234567 prints
// without a decimal point.
QString numberText(double value) {
    return QString::number(value, 'g', 15);
}

// A time of exactly midnight is taken as a date alone and written in the short date form; any
// other time uses the time-stamp form.
QString dateText(const QDateTime& when) {
    return when.toString(QLatin1String(when.time() == QTime(0, 0) ? platform::kShortDateFormat
                                                                  : platform::kTimeStampFormat));
}

// The text of a stored value, as the data layer gives it.
QString storedText(const QVariant& stored) {
    // Doubles go through numberText, so a stored 2.5 and a cell holding 2.5 give the same text.
    return stored.typeId() == QMetaType::Double ? numberText(stored.toDouble()) : stored.toString();
}

// Integers and doubles pass through as they are. Anything else must parse as a finite number after
// trimming: a stored " 12 " gives 12, while "abc" gives none, and writeValue then falls back to
// text.
std::optional<double> storedNumber(const QVariant& stored) {
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return stored.toDouble();
    default: {
        bool ok = false;
        const double value = stored.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    }
}

// A stored date or time stamp ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss"), read
// digit by digit into a wall-clock time in UTC: Qt's parser and local times
// look up the time zone for every value, which a sheet of 100,000 dates
// feels. Any other form goes through the data layer's own parser.
QDateTime storedDate(const QVariant& stored) {
    const QString text = stored.toString();
    auto digits = [&text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const int d = text[i].digitValue();
            if (d < 0 || d > 9)
                return -1;
            value = value * 10 + d;
        }
        return value;
    };
    const bool dateOnly = text.size() == 10;
    const bool stamp =
        text.size() == 19 && text[10] == u' ' && text[13] == u':' && text[16] == u':';
    // Example: "2024-05-15 08:30:00" has 19 characters, with a space at 10, colons at 13 and 16
    // and dashes at 4 and 7. A non-digit makes digits return -1, so the QDate or QTime is invalid.
    // Such a text, like "2024-02-30", then goes to the data layer's parser.
    if ((dateOnly || stamp) && text[4] == u'-' && text[7] == u'-') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time = stamp ? QTime(digits(11, 2), digits(14, 2), digits(17, 2)) : QTime(0, 0);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    const QDateTime parsed = platform::db::parseStoredDateTime(stored);
    // The fallback keeps its wall-clock date and time but is marked UTC like the fast path. An
    // unparsable value gives an invalid QDateTime, which writeValue then writes as text.
    return parsed.isValid() ? QDateTime(parsed.date(), parsed.time(), Qt::UTC) : QDateTime();
}

// 2024-05-15, 2024.5.15 or 2024/5/15, with an optional time of day.
std::optional<QDateTime> parseDateText(const QString& text) {
    // The backreference \2 makes both date separators the same, so "2024.5/15" fails. The time may
    // follow a space or T, and missing seconds read as 0: "2024/5/15 8:05" gives 2024-05-15
    // 08:05:00. A month of 13 matches the pattern but fails validation and gives none.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})([-./])(\d{1,2})\2(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    const QTime time = m.capturedLength(5) ? QTime(m.captured(5).toInt(), m.captured(6).toInt(),
                                                   m.captured(7).toInt())
                                           : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

SheetError badCell(int row, int column, const QString& what) {
    return SheetError(platform::sheets::cellPlace(row, column) + u'的' + what);
}

SheetError notA(const char* what, const QString& text, int row, int column) {
    // A message box shows the text: a long one is cut.
    constexpr qsizetype shown = 40;
    // A 100-character text is shown as its first 40 characters followed by an ellipsis.
    const QString quoted = text.size() > shown ? text.left(shown) + u'…' : text;
    return badCell(row, column,
                   QStringLiteral("“%1”不是%2。").arg(quoted, QString::fromUtf8(what)));
}

// Tabs and line breaks are text; the other control characters (a NUL
// above all, which the workbook's "_x0000_" gives) are not.
bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r';
    });
}

// A date cell is stored as it is, and a blank cell gives null. Only a text cell is parsed, so a
// number, boolean or error cell with content is refused as not a date.
QVariant importDate(const Cell& cell, int row, int column) {
    if (cell.type == CellType::Date)
        return platform::db::storedDateTime(cell.value.toDateTime());
    const QString text = cellText(cell).trimmed();
    if (text.isEmpty())
        return {};
    if (cell.type == CellType::Text)
        if (const std::optional<QDateTime> when = parseDateText(text))
            return platform::db::storedDateTime(*when);
    throw notA("日期", text, row, column);
}

SheetError tooLarge(const QString& text, const NumberRange& range, int row, int column) {
    return badCell(row, column, QStringLiteral("“%1”").arg(text) + tooLargeText(range));
}

// A number cell as the workbook holds it; a text cell read digit by digit,
// as the editors read what is typed. Either must lie in the column's range.
QVariant importNumber(const Cell& cell, const NumberRange& range, int row, int column) {
    // The trimmed text serves both the blank check and the messages, so a number cell's message
    // shows numberText's form.
    const QString text = cellText(cell).trimmed();
    if (text.isEmpty())
        return {};
    const char* kind = range.whole ? "整数" : "数字";
    if (cell.type == CellType::Text) {
        if (range.whole) {
            const std::variant<qint64, NumberFault> whole = readWholeNumber(text, range);
            if (const qint64* number = std::get_if<qint64>(&whole))
                return qlonglong(*number);
            if (std::get<NumberFault>(whole) == NumberFault::TooLarge)
                throw tooLarge(text, range, row, column);
            throw notA(kind, text, row, column);
        }
        const std::variant<double, NumberFault> real = readRealNumber(text, range);
        if (const double* number = std::get_if<double>(&real))
            return *number;
        if (std::get<NumberFault>(real) == NumberFault::TooLarge)
            throw tooLarge(text, range, row, column);
        throw notA(kind, text, row, column);
    }
    // A non-text cell must be a finite number cell, and in a whole column it must have no
    // fraction: 3.0 gives 3, while 3.5 is refused. The range is tested on the absolute value, so a
    // negative number beyond largest is refused too.
    const double value = cell.value.toDouble();
    if (cell.type != CellType::Number || !std::isfinite(value) ||
        (range.whole && value != std::round(value)))
        throw notA(kind, text, row, column);
    if (std::fabs(value) > range.largest)
        throw tooLarge(text, range, row, column);
    return range.whole ? QVariant(qlonglong(value)) : QVariant(value);
}

} // namespace

QString cellText(const Cell& cell) {
    switch (cell.type) {
    case CellType::Empty:
    case CellType::Unreadable:
        return {};
    case CellType::Number:
        return numberText(cell.value.toDouble());
    case CellType::Date:
        return dateText(cell.value.toDateTime());
    case CellType::Bool:
        return cell.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellType::Text:
    case CellType::Error:
        break;
    }
    return cell.value.toString();
}

// An unreadable cell carries its reason text in its value, and the message puts it after the
// cell's place.
void checkReadable(const Cell& cell, int row, int column) {
    if (cell.type == CellType::Unreadable)
        throw SheetError(platform::sheets::cellPlace(row, column) + u'：' + cell.value.toString());
}

bool writeValue(platform::sheets::WorkbookWriter& writer, int row, int column, ValueType type,
                const QVariant& stored) {
    // An invalid or null value writes no cell and never counts as cut.
    if (!stored.isValid() || stored.isNull())
        return false;
    switch (type) {
    case ValueType::RowNumber:
    case ValueType::Integer:
    case ValueType::Float:
        // A row-number, integer or real column writes a number cell only when storedNumber reads
        // one. Otherwise the switch breaks out to the text path, as a date column does for an
        // invalid date.
        if (const std::optional<double> value = storedNumber(stored)) {
            writer.writeNumber(row, column, *value);
            return false;
        }
        break;
    case ValueType::Date:
        if (const QDateTime when = storedDate(stored); when.isValid()) {
            writer.writeDate(row, column, when);
            return false;
        }
        break;
    case ValueType::Text:
        break;
    }
    // Returns true only when cellTextPrefix shortened the text, so the caller can report that the
    // cell was cut.
    const QString text = storedText(stored);
    const QString fits = platform::sheets::cellTextPrefix(text);
    writer.writeText(row, column, fits);
    return fits.size() != text.size();
}

QVariant importValue(const Cell& cell, const SheetColumn& into, std::optional<int> maxLength,
                     const NumberRange* range, int row, int column) {
    // Only text cells are tested, but the test runs before the column's type is checked, so a
    // control character is refused in date and number columns too.
    if (cell.type == CellType::Text && hasControlCharacter(cell.value.toString()))
        throw badCell(row, column, QStringLiteral("文字含有控制字符。"));
    switch (into.type) {
    case ValueType::Date:
        return importDate(cell, row, column);
    case ValueType::Integer:
    case ValueType::Float:
        Q_ASSERT(range); // every imported number column has one
        return importNumber(cell, *range, row, column);
    case ValueType::RowNumber:
    case ValueType::Text:
        break;
    }
    // Any cell type reaches a text column as its text: a number cell 42 gives "42", a boolean
    // gives TRUE. The length limit applies after trimming and counts QString units, so a character
    // outside the Basic Multilingual Plane counts twice.
    const QString text = cellText(cell).trimmed();
    if (maxLength && text.size() > *maxLength)
        throw badCell(row, column, QStringLiteral("文字超过 %1 个字符。").arg(*maxLength));
    return text;
}

} // namespace records
