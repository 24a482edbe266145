#include "controls/combo_calculator.h"

#include "controls/flat_screen_calculator.h"
#include "platform/locale.h"
#include "platform/money.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace controls {

TFlatComboCalculator::TFlatComboCalculator(QWidget* parent)
    : DropDownEdit(parent), m_keypad(new TFlatScreenCalculator(this)) {
    setPopupContent(m_keypad);
    // The menu's paste would pass by the check every other way goes through.
    setContextMenuPolicy(Qt::NoContextMenu);
    updateKeypadGeometry();
    setText(formatNumber(m_value, m_displayFormat));
    // Only a change of the text changes the number: a key that moves the
    // caret, or the release of the Tab that came here, keeps the value as
    // written, also where the display rounds it.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        if (const auto number = textValue(edited))
            m_value = *number;
    });
}

void TFlatComboCalculator::setValue(double value) {
    m_value = value;
    setText(formatNumber(m_value, m_displayFormat));
}

void TFlatComboCalculator::setWholeValue(qlonglong value) {
    m_value = double(value);
    // The format's decimals, all zero, follow the digits.
    setText(QString::number(value) + formatNumber(0, m_displayFormat).mid(1));
}

void TFlatComboCalculator::setDisplayFormat(const QString& format) {
    m_displayFormat = format;
    setValue(m_value);
}

void TFlatComboCalculator::setCalcHeight(int height) {
    m_calcHeight = height;
    updateKeypadGeometry();
}

void TFlatComboCalculator::setCalcWidth(int width) {
    m_calcWidth = width;
    updateKeypadGeometry();
}

void TFlatComboCalculator::setCalcKeyColor(const QColor& colour) {
    m_keypad->keyColor = colour;
    m_keypad->update();
}

void TFlatComboCalculator::setCalcKeyFontColor(const QColor& colour) {
    m_keypad->keyFontColor = colour;
    m_keypad->update();
}

void TFlatComboCalculator::setCalcKeyColorFocused(const QColor& colour) {
    m_keypad->keyColorFocused = colour;
    m_keypad->update();
}

void TFlatComboCalculator::setCalcKeyFontColorFocused(const QColor& colour) {
    m_keypad->keyFontColorFocused = colour;
    m_keypad->update();
}

void TFlatComboCalculator::updateKeypadGeometry() {
    m_keypad->setCellSize((m_calcWidth - 6) / TFlatScreenCalculator::kColumns,
                          (m_calcHeight - 5) / TFlatScreenCalculator::kRows);
    resizePopup(m_calcWidth, m_calcHeight);
}

void TFlatComboCalculator::DropDown() {
    showPopup(m_calcWidth, m_calcHeight);
    m_keypad->reset();
}

void TFlatComboCalculator::PopupClosed() {
    const QString shown = text().isEmpty() ? QStringLiteral("0") : text();
    // The keys' result is taken as it shows; an opening that pressed no key
    // leaves the number the display rounds as it was. A text that is no
    // number (a lone ".") leaves the value as it was.
    const bool untouched = !m_keypad->pressed() && shown == formatNumber(m_value, m_displayFormat);
    setValue(untouched ? m_value : textValue(shown).value_or(m_value));
}

bool TFlatComboCalculator::accepts(const QString& input, bool replacesSelection) const {
    QString kept = text();
    if (replacesSelection && hasSelectedText())
        kept.remove(selectionStart(), selectedText().size());
    // A whole-number edit takes a point too: dropping it would change the
    // typed number's size, so the editors refuse a fraction when saving.
    qsizetype points = kept.count(QLatin1Char('.'));
    for (QChar ch : input) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            continue;
        if (ch == QLatin1Char('.') && ++points == 1)
            continue;
        return false;
    }
    return true;
}

bool TFlatComboCalculator::typeCharacter(QChar ch) {
    if (!accepts(QString(ch)))
        return false;
    insert(QString(ch));
    return true;
}

void TFlatComboCalculator::pasteFrom(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode).trimmed();
    if (accepts(pasted))
        insert(pasted);
}

void TFlatComboCalculator::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const int key = event->key();
    const bool passes = key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left ||
                        key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
                        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                        key == Qt::Key_Backtab || key == Qt::Key_Escape ||
                        event->matches(QKeySequence::SelectAll) ||
                        event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
                        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    if (passes) {
        DropDownEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && typed.size() == 1 && accepts(typed))
        DropDownEdit::keyPressEvent(event);
    else
        event->accept();
}

void TFlatComboCalculator::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) {
        DropDownEdit::mouseReleaseEvent(event);
        return;
    }
    if (!isReadOnly()) {
        deselect();
        pasteFrom(QClipboard::Selection);
    }
    event->accept();
}

void TFlatComboCalculator::dragEnterEvent(QDragEnterEvent* event) {
    // A drag refused here never drops into the edit. The drop lands at the
    // drop point, with the selection left standing.
    if (accepts(event->mimeData()->text(), false))
        DropDownEdit::dragEnterEvent(event);
    else
        event->ignore();
}

void TFlatComboCalculator::inputMethodEvent(QInputMethodEvent* event) {
    if (accepts(event->commitString())) {
        DropDownEdit::inputMethodEvent(event);
        return;
    }
    // The composition still ends; only its text stays out.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    DropDownEdit::inputMethodEvent(&withoutCommit);
    event->accept();
}

std::optional<double> TFlatComboCalculator::textValue(const QString& text) {
    if (text.isEmpty())
        return 0.0;
    return platform::finiteNumber(text);
}

QString TFlatComboCalculator::formatNumber(double value, const QString& format) {
    const int point = format.indexOf(QLatin1Char('.'));
    // Money's one rounding: the value's four decimals, then the format's.
    return platform::numberText(value, point < 0 ? 0 : int(format.size()) - point - 1);
}

} // namespace controls
