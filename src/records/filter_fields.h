#pragma once

#include <QString>

namespace records {

// How the filter bar compares a label's column with the value.
enum class FilterForm {
    Text,        // quoted text; "相似" looks for it anywhere in the column
    Date,        // the date of the date edit
    Number,      // a number typed in the value edit
    Contains,    // the text anywhere in the column, whatever the operator
    Participant, // plans with a participant whose name holds the text
};

// The form of a filter label, told by its text whatever the node kind.
FilterForm filterFormOf(const QString& label);

// The column the label at `index` of a view of `kind` stands for; empty for
// a kind without filter labels or an index past its labels.
QString filterColumnOf(int kind, int index);

} // namespace records
