#pragma once

#include "records/filter_fields.h"

#include <QDate>
#include <QString>

#include <optional>

namespace records {

// The operators of the filter bar, in the order of its operator list.
enum class FilterOperator { Equal, Greater, Less, Like };

// What the user chose: the column of the label, its form, the operator, the
// text of the value edit and the text of the date edit.
struct FilterChoice {
    QString column;
    FilterForm form = FilterForm::Text;
    FilterOperator op = FilterOperator::Equal;
    QString value;
    QString dateText;
};

// One condition of a search, every value quoted as a literal; none when the
// value does not fit the label's form (no number, no date). A text's "%"
// and "_" stay wildcards of "like".
std::optional<QString> filterCondition(const FilterChoice& choice);

} // namespace records
