/*
 * Converts between stored date text and Qt date-times, and renders field values by Delphi-style
 * display formats. Dates are read in three steps: a fixed-width "yyyy-MM-dd" parser, then the
 * timestamp format, then the locale's short date. A date-time is written as the short date when
 * its time is midnight, and as the full timestamp otherwise. formatDisplay chooses the rendering
 * for each value: nothing for null, a placeholder for bytes, a translated date format for date
 * fields, and formatNumber for numbers that have a format.
 */
#include "platform/db/field_format.h"

#include "platform/db/blob_stream.h"
#include "platform/locale.h"
#include "platform/money.h"

#include <QDateTime>
#include <QRegularExpression>

namespace platform::db {

namespace {

// Delphi's date letters to Qt's: "mm" after an hour means minutes,
// "nn" is minutes, "am/pm" kept.
QString qtDateFormat(const QString& format) {
    // The format is walked in runs of one repeated letter, ignoring case. For example, "yyyy-mm-dd
    // hh:nn:ss" becomes "yyyy-MM-dd hh:mm:ss": "mm" before any hour becomes months, and "nn"
    // becomes minutes.
    QString out;
    // The flag stays set across separators and other letters until an "m" run uses it, so in
    // "hh:mm" the "mm" means minutes.
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        const QString letters(run, c);
        if (c == QLatin1Char('y')) {
            // A run of one or two "y" gives the two-digit year; three or more gives the four-digit
            // year.
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (c == QLatin1Char('m')) {
            out += afterHour ? QString(run, QLatin1Char('m')) : QString(run, QLatin1Char('M'));
            afterHour = false;
        } else if (c == QLatin1Char('n')) {
            out += QString(run, QLatin1Char('m'));
        } else if (c == QLatin1Char('d') || c == QLatin1Char('s')) {
            out += letters;
        } else if (c == QLatin1Char('h')) {
            out += letters;
            afterHour = true;
        } else if (c.isLetter()) {
            // Other letters are quoted in their original case, so Qt prints them literally instead
            // of reading them as format letters.
            out += QLatin1Char('\'') + format.mid(i, run) + QLatin1Char('\'');
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

// A number as the format shows it, by the one rounding of money: a whole
// number digit for digit, a floating one as the money it stands for.
QString formatNumber(const QVariant& value, const QString& format) {
    // The decimals are the count of "0" and "#" right after the dot. For example, "#,##0.00" gives
    // 2 decimals, and the comma turns grouping on.
    const int dot = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1;
             i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#'));
             ++i)
            ++decimals;
    const bool grouping = format.contains(QLatin1Char(','));
    // Text before the first placeholder is kept as a prefix and text after the last one as a
    // suffix. When a format has no placeholder, both indices are -1 and both parts stay empty.
    const int first = int(format.indexOf(QRegularExpression(QStringLiteral("[#0]"))));
    const int lastDigit = int(format.lastIndexOf(QRegularExpression(QStringLiteral("[#0]"))));
    const QString prefix = first > 0 ? format.left(first) : QString();
    const QString suffix = lastDigit >= 0 ? format.mid(lastDigit + 1) : QString();
    QString number;
    // Only a Double goes through numberText. Int and LongLong values take the integer path.
    if (value.typeId() == QMetaType::Double) {
        number = numberText(value.toDouble(), decimals, grouping);
    } else {
        // An integer is written with no decimals, and the format's decimals are then padded with
        // zeros. For example, 1234 with "0.00" gets ".00" appended to its digits.
        number = moneyText(moneyOf(qint64(value.toLongLong())), 0, grouping);
        if (decimals > 0)
            number += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    }
    return prefix + number + suffix;
}

// "yyyy-MM-dd", the form most stored dates have, read without the general
// parser; anything else is invalid here.
QDate parseTenCharacterDate(QStringView text) {
    // Any character that is not a digit fails the parse. QDate rejects impossible parts such as
    // month 13 by producing an invalid date.
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

QDateTime parseStoredDateTime(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // A value that is not valid, or is null, returns an invalid date-time before this point.
    QString text = value.toString().trimmed();
    if (text.size() == 10) {
        const QDate date = parseTenCharacterDate(text);
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    // Replacing "T" lets ISO text with a "T" separator match the space-separated timestamp format.
    // Only the first 19 characters are given to that format.
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime stamp = QDateTime::fromString(text.left(19), QLatin1String(kTimeStampFormat));
    if (stamp.isValid())
        return stamp;
    // Text that is neither form is tried as the locale's short date, and a date found there is
    // given midnight.
    const QDate date = parseShortDate(text);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QDate parseStoredDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        // A string is read in place. When it fails the fast parse, or the value is not a string,
        // the full parse below supplies the date.
        const QString& text = *static_cast<const QString*>(value.constData());
        if (text.size() == 10) {
            const QDate date = parseTenCharacterDate(text);
            if (date.isValid())
                return date;
        }
    }
    return parseStoredDateTime(value).date();
}

QVariant storedDateTime(const QDateTime& value) {
    // An invalid date-time, or the empty date of the date edits, is stored as null.
    if (!value.isValid() || value.date() == emptyDate())
        return {};
    if (value.time() == QTime(0, 0))
        return shortDate(value.date());
    return value.toString(QLatin1String(kTimeStampFormat));
}

QString formatDisplay(const QVariant& value, const QString& format, bool isDateTime) {
    if (!value.isValid() || value.isNull())
        return {};
    if (isBlobType(value.typeId()))
        return QStringLiteral("(BLOB)");
    if (isDateTime) {
        const QDateTime stamp = parseStoredDateTime(value);
        // A date field whose text does not parse shows its raw text unchanged.
        if (!stamp.isValid())
            return value.toString();
        if (format.isEmpty())
            return stamp.time() == QTime(0, 0) ? shortDate(stamp.date())
                                               : stamp.toString(QLatin1String(kTimeStampFormat));
        return stamp.toString(qtDateFormat(format));
    }
    const bool numeric = value.typeId() == QMetaType::Double ||
                         value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
    if (numeric && !format.isEmpty())
        return formatNumber(value, format);
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace platform::db
