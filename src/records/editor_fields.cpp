/*
 * Shared helpers for the record editors: they build pick lists and memos, move values between a
 * query's fields and the edits, and refuse bad input with a message. markLoaded must run after an
 * editor's loader has filled its panel, because it stores what each field shows as a dynamic
 * property. changedSinceLoad, saveChanged, saveText and saveStoredDate compare against that
 * property, so only fields the user changed are written. The number and date checks report through
 * showRefusal and give the failing field the focus.
 */
#include "records/editor_fields.h"

#include "controls/cjk_font.h"
#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "platform/db/query.h"
#include "platform/locale.h"
#include "platform/widgets/tree_node.h"
#include "records/editor_messages.h"
#include "records/number_ranges.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <optional>
#include <variant>

namespace records {

namespace {

// Marks the item that stands for a stored value the list does not offer.
constexpr int kStoredOnlyRole = Qt::UserRole + 1;
// What a field showed when its row was loaded.
constexpr const char* kLoadedState = "loadedState";

// What a field shows, as far as the user can change it; none for a widget
// that is no field.
QVariant shownState(const QWidget* field) {
    // The first cast that matches decides the state. Calculator and calendar edits are compared by
    // text and value together, and a list by index and text, so a change to either part counts.
    if (const auto* number = qobject_cast<const controls::TFlatComboCalculator*>(field))
        return QVariantList{number->text(), number->Value()};
    if (const auto* date = qobject_cast<const controls::TFlatComboCalendar*>(field))
        return QVariantList{date->text(), date->CalendarDate()};
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* list = qobject_cast<const QComboBox*>(field))
        return QVariantList{list->currentIndex(), list->currentText()};
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(field))
        return memo->toPlainText();
    // A widget of any other kind yields an invalid QVariant, which markLoaded skips.
    return {};
}

const QString kNotANumber = QStringLiteral("输入或修改失败！%1不符合数值型格式。");
const QString kNotWhole = QStringLiteral("输入或修改失败！%1必须是整数。");
const QString kFailed = QStringLiteral("输入或修改失败！%1");
const QString kNoDate = QStringLiteral("输入或修改失败！必须输入%1。");

void refuseNumber(QWidget* window, controls::TFlatComboCalculator* calculator,
                  const NumberRange& range, NumberFault fault) {
    // The message names the field by its ticket's caption.
    const QString field = calculator->Ticket()->text();
    switch (fault) {
    case NumberFault::NotANumber:
        showRefusal(window, kNotANumber.arg(field));
        break;
    case NumberFault::NotWhole:
        showRefusal(window, kNotWhole.arg(field));
        break;
    case NumberFault::TooLarge:
        showRefusal(window, kFailed.arg(field + tooLargeText(range)));
        break;
    }
    calculator->setFocus();
}

} // namespace

QComboBox* newPickList(bool typing) {
    auto* box = new QComboBox;
    box->setEditable(typing);
    box->setMaxVisibleItems(32);
    box->setFont(controls::cjkFont(QStringLiteral("宋体"), 9));
    // A typed text stays in the edit; it never becomes an item of the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void selectStoredValue(QComboBox* box, const QString& value) {
    // Example: the items are A, B and a stored-only X at index 2. For value B, index is 1, X is
    // removed and B is selected. For X, index is 2 and X stays. For Y, index is -1, X is removed,
    // and Y is appended at 2 and marked.
    int index = box->findText(value, Qt::MatchExactly);
    // The stored-only item of the row before goes, unless it is this row's
    // value too: moving down a list leaves the box alone.
    for (int i = box->count() - 1; i >= 0; --i)
        if (i != index && box->itemData(i, kStoredOnlyRole).toBool()) {
            box->removeItem(i);
            // Removing an item ahead of the match shifts the match down by one.
            if (i < index)
                --index;
        }
    // An empty value adds no item, so index stays -1.
    if (index < 0 && !value.isEmpty()) {
        box->addItem(value);
        index = box->count() - 1;
        box->setItemData(index, true, kStoredOnlyRole);
    }
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
    // Index -1 leaves no item selected, and an editable box also has its typed text emptied, so no
    // text from the row before remains.
    if (index < 0 && box->isEditable())
        box->clearEditText();
}

void markLoaded(QWidget* panel) {
    // findChildren searches all descendants, so fields inside nested containers are marked too.
    for (QWidget* field : panel->findChildren<QWidget*>()) {
        const QVariant state = shownState(field);
        if (state.isValid())
            field->setProperty(kLoadedState, state);
    }
}

bool changedSinceLoad(std::initializer_list<const QWidget*> fields) {
    for (const QWidget* field : fields) {
        const QVariant loaded = field->property(kLoadedState);
        // A field with no stored state counts as changed and is saved. An empty list of fields
        // returns false.
        if (!loaded.isValid() || loaded != shownState(field))
            return true;
    }
    return false;
}

void saveChanged(platform::db::Field column, std::initializer_list<const QWidget*> fields,
                 const QVariant& value) {
    if (changedSinceLoad(fields))
        column.setValue(value);
}

void saveText(platform::db::Field column, const QWidget* field) {
    if (!changedSinceLoad({field}))
        return;
    // A list stores its current text, which for an editable box is the typed text.
    if (const auto* list = qobject_cast<const QComboBox*>(field))
        column.setString(list->currentText());
    else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(field))
        column.setString(memo->toPlainText());
    else
        column.setString(qobject_cast<const QLineEdit*>(field)->text());
}

void saveTexts(platform::db::Query& row,
               std::initializer_list<std::pair<const char*, const QWidget*>> fields) {
    for (const auto& [column, field] : fields)
        saveText(row.field(QLatin1String(column)), field);
}

void loadStoredDate(controls::TFlatComboCalendar* edit, const platform::db::Field& field) {
    const QDate date = field.asDate();
    // A null or unreadable field gives an invalid QDate, which is shown as the platform's empty
    // date.
    edit->setCalendarDate(date.isValid() ? date : platform::emptyDate());
}

void saveStoredDate(const controls::TFlatComboCalendar* edit, platform::db::Field field) {
    if (changedSinceLoad({edit}))
        field.setDate(edit->CalendarDate());
}

bool dateGiven(QWidget* window, controls::TFlatComboCalendar* edit) {
    const QDate date = edit->CalendarDate();
    // Both an invalid date and the empty date that loadStoredDate shows for a missing value are
    // refused.
    if (date.isValid() && date != platform::emptyDate())
        return true;
    showRefusal(window, kNoDate.arg(edit->Ticket()->text()));
    edit->setFocus();
    return false;
}

std::optional<QList<double>> calculatorValues(QWidget* window, const QList<RangedNumber>& numbers) {
    QList<double> values;
    // The fields are checked in order, and the first refusal returns nothing, discarding the
    // values already read. An empty list gives an empty list, not a refusal.
    for (const auto& [calculator, range] : numbers) {
        // The text is checked as the user left it; the number stored is the
        // edit's own, so one left alone keeps every digit the file holds.
        const std::variant<double, NumberFault> shown = readRealNumber(calculator->text(), *range);
        std::optional<NumberFault> fault;
        // Faults in the text come first. Only a text that reads as a number has the edit's own
        // value checked against the range.
        if (const NumberFault* refused = std::get_if<NumberFault>(&shown))
            fault = *refused;
        else if (!std::isfinite(calculator->Value()) ||
                 std::fabs(calculator->Value()) > range->largest)
            fault = NumberFault::TooLarge;
        // Example: with a range whose largest is 1000, a value of 1500 or an infinite one gives
        // TooLarge, and the message adds the range's too-large text.
        if (fault) {
            refuseNumber(window, calculator, *range, *fault);
            return std::nullopt;
        }
        values << calculator->Value();
    }
    return values;
}

std::optional<qlonglong> shownWholeNumber(QWidget* window,
                                          controls::TFlatComboCalculator* calculator,
                                          const NumberRange& range) {
    // Only the text is read here, so the whole number is the one the user sees.
    const std::variant<qint64, NumberFault> number = readWholeNumber(calculator->text(), range);
    if (const NumberFault* fault = std::get_if<NumberFault>(&number)) {
        refuseNumber(window, calculator, range, *fault);
        return std::nullopt;
    }
    return std::get<qint64>(number);
}

QPlainTextEdit* newMemo() {
    auto* memo = new QPlainTextEdit;
    memo->setFont(controls::cjkFont(QStringLiteral("宋体"), 9));
    // The Ignored vertical policy lets the grid give the memo the height of its rows without its
    // size hint making them taller.
    memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return memo;
}

void limitLength(QPlainTextEdit* memo, int length) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, length] {
        const QString text = memo->toPlainText();
        if (text.size() <= length)
            return;
        // Setting the shortened text raises textChanged again, and that second call returns at
        // once. setPlainText puts the cursor at the start, so it is moved back to the end.
        memo->setPlainText(text.left(length));
        memo->moveCursor(QTextCursor::End);
    });
}

void postOrCancel(platform::db::Query& row) {
    try {
        row.post();
    } catch (...) {
        // The row is cancelled before the same exception is rethrown to the caller.
        row.cancel();
        throw;
    }
}

void renameChildNode(platform::widgets::TreeNode* parent, const QString& key, const QString& text) {
    if (!parent)
        return;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->childNode(i)->dataText() == key) {
            // Text is set only where it differs. The search stops at the first child whose key
            // matches.
            if (parent->childNode(i)->text() != text)
                parent->childNode(i)->setText(text);
            return;
        }
}

} // namespace records
