#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <utility>

class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace controls {
class TFlatComboCalculator;
class TFlatComboCalendar;
} // namespace controls

namespace platform::db {
class Field;
class Query;
} // namespace platform::db
namespace platform::widgets {
class TreeNode;
}

namespace records {

struct NumberRange;

// A pick list of an editor: a drop-down list, or with `typing` a box that
// also takes a typed text; 32 lines show when it drops down.
QComboBox* newPickList(bool typing);

// Selects `value` in a pick list, or nothing for an empty value. A value the
// list does not offer (an older file's, or one used elsewhere) is shown as an
// extra last item, so that saving stores it back unchanged; the next call
// drops that item.
void selectStoredValue(QComboBox* box, const QString& value);

// Remembers what each field of an editor's `panel` shows once its loader
// has filled them from the current row. The savers then write a column
// only where the user changed what its fields show, so that a column left
// alone keeps exactly what the file holds: a number with more digits than
// shown, a fraction in a whole-number column, a text longer than its edit
// takes, a date with a time of day, a value no list offers, a sign.
void markLoaded(QWidget* panel);
// Whether the user changed what any of `fields` shows since it was loaded
// (a field never loaded counts as changed).
bool changedSinceLoad(std::initializer_list<const QWidget*> fields);
// Writes `value` into `column` where one of `fields` changed since it was
// loaded; otherwise the column keeps what the file holds.
void saveChanged(platform::db::Field column, std::initializer_list<const QWidget*> fields,
                 const QVariant& value);
// The text a field shows (an edit, a list, a memo) into `column`, so.
void saveText(platform::db::Field column, const QWidget* field);
// The same for each field and the column of `row` it shows.
void saveTexts(platform::db::Query& row,
               std::initializer_list<std::pair<const char*, const QWidget*>> fields);

// A stored date into a date edit: null shows as the empty date, and so does
// a text that is no date. The date is written back only where the user
// changed it.
void loadStoredDate(controls::TFlatComboCalendar* edit, const platform::db::Field& field);
void saveStoredDate(const controls::TFlatComboCalendar* edit, platform::db::Field field);

// Whether a date edit holds a date. The empty date is refused with a
// message naming the field, which takes the focus: a row that the views
// select by this date would leave them.
bool dateGiven(QWidget* window, controls::TFlatComboCalendar* edit);

// A calculator edit and the range of its field.
struct RangedNumber {
    controls::TFlatComboCalculator* calculator;
    const NumberRange* range;
};

// The numbers of the calculator edits, in their order, which is what the
// editors store: each one's value, so a number the user left alone is
// stored back as the file holds it, not as the display rounds it. A text
// that is no number, or a number outside its field's range, is refused with
// a message naming its field, which takes the focus: nothing is stored
// rather than the number shown before.
std::optional<QList<double>> calculatorValues(QWidget* window, const QList<RangedNumber>& numbers);

// The whole number a whole-number calculator edit shows, read digit for
// digit, which its parent's check and its integer column both take. Besides
// a text that is no number or a number outside the range, a fraction other
// than zeros is refused the same way: no typed number is stored as another.
std::optional<qlonglong> shownWholeNumber(QWidget* window,
                                          controls::TFlatComboCalculator* calculator,
                                          const NumberRange& range);

// A memo of an editor: as high as the rows it spans, never higher.
QPlainTextEdit* newMemo();

// Keeps a memo to at most `length` characters, as a one-line edit's
// maximum length does.
void limitLength(QPlainTextEdit* memo, int length);

// Posts the edited row; when the file refuses it, the edit is dropped so
// that the row holds what the file holds, and the failure goes on.
void postOrCancel(platform::db::Query& row);

// The first child of `parent` whose key is `key` takes `text`.
void renameChildNode(platform::widgets::TreeNode* parent, const QString& key, const QString& text);

} // namespace records
