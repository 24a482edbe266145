/*
 * Turns one filter choice into the text of a SQL condition. The label's form picks how the value
 * is read and compared, the operator picks the comparison sign, and every value goes through the
 * SQL literal helpers. Date and number forms give none when their text cannot be read; the other
 * forms always give a condition.
 */
#include "records/filter_condition.h"

#include "controls/combo_calendar.h"
#include "core/record_view.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"

namespace records {

using platform::db::sqlDate;
using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

// Greater and Less get their own signs; Equal and Like both fall to " = ", which only Date and
// Number use for Like, since Text handles Like before calling.
QString comparison(FilterOperator op) {
    switch (op) {
    case FilterOperator::Greater:
        return QStringLiteral(" > ");
    case FilterOperator::Less:
        return QStringLiteral(" < ");
    default: // "相似" of a date or number is equality
        return QStringLiteral(" = ");
    }
}

// The value is wrapped in "%" on both sides before quoting, so "ab" is matched anywhere in the
// column.
QString anywhere(const QString& value) {
    return QStringLiteral(" like ") + sqlText(QLatin1Char('%') + value + QLatin1Char('%'));
}

// The date edit's text, also one typed but not yet taken; an empty text is
// the empty date.
std::optional<QDate> dateOf(const QString& text) {
    // A text of only spaces counts as empty and gives the empty date, not a refusal.
    if (text.trimmed().isEmpty())
        return platform::emptyDate();
    const QDate date = controls::TFlatComboCalendar::parseDate(text);
    // Text the calendar cannot parse refuses the whole condition.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<QString> filterCondition(const FilterChoice& c) {
    switch (c.form) {
    case FilterForm::Date: {
        const std::optional<QDate> date = dateOf(c.dateText);
        if (!date)
            return std::nullopt;
        return c.column + comparison(c.op) + sqlDate(*date);
    }
    case FilterForm::Number: {
        // The value is trimmed first, so " 12.5 " reads as 12.5; unreadable or non-finite text
        // gives none.
        const std::optional<double> number = platform::finiteNumber(c.value.trimmed());
        if (!number)
            return std::nullopt;
        return c.column + comparison(c.op) + sqlNumber(*number);
    }
    case FilterForm::Contains:
        return c.column + anywhere(c.value);
    case FilterForm::Participant:
        return c.column + QStringLiteral(" in ") + core::plansWithParticipant(anywhere(c.value));
    // Text leaves the switch, so the operator alone decides below.
    case FilterForm::Text:
        break;
    }
    // Only the Text form reaches here.
    if (c.op == FilterOperator::Like)
        return c.column + anywhere(c.value);
    return c.column + comparison(c.op) + sqlText(c.value);
}

} // namespace records
