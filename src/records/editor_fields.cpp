#include "records/editor_fields.h"

#include "controls/cjk_font.h"
#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "platform/db/query.h"
#include "platform/locale.h"
#include "platform/widgets/tree_node.h"
#include "records/editor_messages.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>
#include <variant>

namespace records {

namespace {

// Marks the item that stands for a stored value the list does not offer.
constexpr int kStoredOnlyRole = Qt::UserRole + 1;
// Marks a date edit whose loaded value was no date.
constexpr const char* kUnreadableDate = "unreadableDate";

const QString kNotANumber = QStringLiteral("输入或修改失败！%1不符合数值型格式。");
const QString kNotWhole = QStringLiteral("输入或修改失败！%1必须是整数。");
const QString kTooLarge = QStringLiteral("输入或修改失败！%1的数值太大。");
const QString kNoDate = QStringLiteral("输入或修改失败！必须输入%1。");

bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

// A whole number of the text (an optional sign, digits, a point and zeros),
// or the refusal that says why it is none. No floating value comes between,
// which would round a long number before any check saw it.
std::variant<qlonglong, const QString*> readWholeNumber(const QString& text) {
    if (text.isEmpty())
        return 0LL;
    QStringView digits(text);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits = digits.mid(1);
    const qsizetype point = digits.indexOf(u'.');
    const QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction))
        return &kNotANumber;
    QString wholeText = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (negative)
        wholeText.prepend(u'-');
    bool fits = false;
    const qlonglong number = wholeText.toLongLong(&fits);
    if (!fits)
        return &kTooLarge;
    if (!std::all_of(fraction.begin(), fraction.end(), [](QChar ch) { return ch == u'0'; }))
        return &kNotWhole;
    return number;
}

void refuseNumber(QWidget* window, controls::TFlatComboCalculator* calculator,
                  const QString& refusal) {
    showRefusal(window, refusal.arg(calculator->Ticket()->text()));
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
    int index = box->findText(value, Qt::MatchExactly);
    // The stored-only item of the row before goes, unless it is this row's
    // value too: moving down a list leaves the box alone.
    for (int i = box->count() - 1; i >= 0; --i)
        if (i != index && box->itemData(i, kStoredOnlyRole).toBool()) {
            box->removeItem(i);
            if (i < index)
                --index;
        }
    if (index < 0 && !value.isEmpty()) {
        box->addItem(value);
        index = box->count() - 1;
        box->setItemData(index, true, kStoredOnlyRole);
    }
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
    if (index < 0 && box->isEditable())
        box->clearEditText();
}

void loadStoredDate(controls::TFlatComboCalendar* edit, const platform::db::Field& field) {
    const QDate date = field.asDate();
    edit->setCalendarDate(date.isValid() ? date : platform::emptyDate());
    edit->setProperty(kUnreadableDate, !field.isNull() && !date.isValid());
}

void saveStoredDate(const controls::TFlatComboCalendar* edit, platform::db::Field field) {
    if (edit->property(kUnreadableDate).toBool() && edit->CalendarDate() == platform::emptyDate())
        return;
    field.setDate(edit->CalendarDate());
}

bool dateGiven(QWidget* window, controls::TFlatComboCalendar* edit) {
    const QDate date = edit->CalendarDate();
    if (date.isValid() && date != platform::emptyDate())
        return true;
    showRefusal(window, kNoDate.arg(edit->Ticket()->text()));
    edit->setFocus();
    return false;
}

std::optional<QList<double>>
calculatorValues(QWidget* window, const QList<controls::TFlatComboCalculator*>& calculators) {
    QList<double> numbers;
    for (controls::TFlatComboCalculator* calculator : calculators) {
        if (!controls::TFlatComboCalculator::textValue(calculator->text())) {
            refuseNumber(window, calculator, kNotANumber);
            return std::nullopt;
        }
        numbers << calculator->Value();
    }
    return numbers;
}

std::optional<qlonglong> shownWholeNumber(QWidget* window,
                                          controls::TFlatComboCalculator* calculator) {
    const std::variant<qlonglong, const QString*> number = readWholeNumber(calculator->text());
    if (const qlonglong* whole = std::get_if<qlonglong>(&number))
        return *whole;
    refuseNumber(window, calculator, *std::get<const QString*>(number));
    return std::nullopt;
}

QPlainTextEdit* newMemo() {
    auto* memo = new QPlainTextEdit;
    memo->setFont(controls::cjkFont(QStringLiteral("宋体"), 9));
    memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return memo;
}

void limitLength(QPlainTextEdit* memo, int length) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, length] {
        const QString text = memo->toPlainText();
        if (text.size() <= length)
            return;
        memo->setPlainText(text.left(length));
        memo->moveCursor(QTextCursor::End);
    });
}

void postOrCancel(platform::db::Query& row) {
    try {
        row.post();
    } catch (...) {
        row.cancel();
        throw;
    }
}

void renameChildNode(platform::widgets::TreeNode* parent, const QString& key, const QString& text) {
    if (!parent)
        return;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->childNode(i)->dataText() == key) {
            if (parent->childNode(i)->text() != text)
                parent->childNode(i)->setText(text);
            return;
        }
}

} // namespace records
