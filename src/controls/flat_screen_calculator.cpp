/*
 * A keypad widget of 4 rows by 5 keys that calculates on the number shown in the calculator edit.
 * A mouse release over a cell gives its key to pressKey, which sends digits and "." to enterDigit
 * and operators to handleOperator. The shared state is the accumulator, the operand, the pending
 * operation and the new-entry flag. Every operator first evaluates the pending operation, so a
 * chain is worked out left to right. Numbers are read from the edit's text with textValue and
 * written back with setValue.
 */
#include "controls/flat_screen_calculator.h"

#include "controls/cjk_font.h"
#include "controls/combo_calculator.h"
#include "platform/ui/dialogs.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace controls {

namespace {

// Each row string holds 5 key characters plus its terminator. The blank key is not in pressKey's
// operator set, so pressing it does nothing.
const char kKeys[TFlatScreenCalculator::kRows][TFlatScreenCalculator::kColumns + 1] = {
    "789/C", "456x<", "123- ", "0.!+="};

void reportError(QWidget* parent, const QString& text) {
    platform::ui::Dialogs::message(parent, text, platform::ui::Icon::None);
}

} // namespace

TFlatScreenCalculator::TFlatScreenCalculator(TFlatComboCalculator* edit, QWidget* parent)
    : QWidget(parent), m_edit(edit) {
    setMouseTracking(true);
    setFont(cjkFont(QStringLiteral("宋体"), 9));
}

// col and row must be within kColumns and kRows, because kKeys is indexed directly.
QChar TFlatScreenCalculator::keyAt(int col, int row) {
    return QLatin1Char(kKeys[row][col]);
}

void TFlatScreenCalculator::setCellSize(int width, int height) {
    m_cellWidth = width;
    m_cellHeight = height;
    update();
}

QRect TFlatScreenCalculator::cellRect(int col, int row) const {
    // A one-pixel gap separates cells. For example, column 2 with 20-pixel cells starts at x = 42.
    return QRect(col * (m_cellWidth + 1), row * (m_cellHeight + 1), m_cellWidth, m_cellHeight);
}

// A point in a gap or outside the grid matches no cell, and the outputs are left unchanged.
bool TFlatScreenCalculator::cellAt(const QPoint& pos, int* col, int* row) const {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (cellRect(c, r).contains(pos)) {
                *col = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

// The accumulator and operand are kept, so the last result still takes part after reopening.
void TFlatScreenCalculator::reset() {
    m_pending = Operation::None;
    m_newEntry = true;
    m_pressed = false;
}

void TFlatScreenCalculator::pressKey(QChar key) {
    const bool digit = key.isDigit() || key == QLatin1Char('.');
    if (!digit && !QStringLiteral("!+-/<=Cx").contains(key))
        return;
    m_pressed = true;
    if (digit)
        enterDigit(key);
    else
        handleOperator(key);
}

void TFlatScreenCalculator::enterDigit(QChar key) {
    // The first digit after an operator, "=" or "C" replaces the display instead of adding to it.
    if (m_newEntry) {
        m_edit->clear();
        m_newEntry = false;
    }
    m_edit->typeCharacter(key);
    // The operand follows the display while typing. Text that gives no number leaves the operand
    // unchanged.
    if (const auto number = TFlatComboCalculator::textValue(m_edit->text()))
        m_operand = *number;
}

void TFlatScreenCalculator::handleOperator(QChar key) {
    // Operators do nothing while the display is empty.
    if (m_edit->text().isEmpty())
        return;
    switch (key.unicode()) {
    case '+':
    case '-':
        // Example for 2 + 3 x 4 =. "+" takes 2 into the accumulator. "x" computes 2 + 3 = 5. "="
        // computes 5 x 4 = 20.
        Evaluate();
        m_pending = key == QLatin1Char('+') ? Operation::Add : Operation::Subtract;
        m_newEntry = true;
        // The operand is preset to 0 for add and subtract, or 1 for multiply and divide. An
        // operator pressed straight after another then leaves the accumulator unchanged, for
        // example 5 + then x gives 5 + 0 = 5.
        m_operand = 0;
        break;
    case 'x':
    case '/':
        Evaluate();
        m_pending = key == QLatin1Char('x') ? Operation::Multiply : Operation::Divide;
        m_newEntry = true;
        m_operand = 1;
        break;
    case '=':
        Evaluate();
        m_pending = Operation::None;
        m_edit->CloseUp();
        break;
    case 'C':
        m_accumulator = 0;
        m_operand = 0;
        m_pending = Operation::None;
        m_newEntry = true;
        m_edit->setValue(0);
        break;
    case '!': {
        QString text = m_edit->text();
        // The first character is dropped when the text holds a "-". Otherwise a "-" is put in
        // front.
        if (text.contains(QLatin1Char('-')))
            text.remove(0, 1);
        else
            text.prepend(QLatin1Char('-'));
        m_edit->setText(text);
        takeEdited();
        break;
    }
    case '<':
        // The display is not empty here, so one character is always removed.
        m_edit->setText(m_edit->text().chopped(1));
        takeEdited();
        break;
    default:
        break;
    }
}

void TFlatScreenCalculator::takeEdited() {
    // This moves the cursor to the end without selecting text.
    m_edit->end(false);
    const double number = TFlatComboCalculator::textValue(m_edit->text()).value_or(0);
    // With no pending operation the edited number is the left value. Otherwise it is the right
    // operand.
    if (m_pending == Operation::None)
        m_accumulator = number;
    else
        m_operand = number;
}

void TFlatScreenCalculator::Evaluate() {
    double result = m_accumulator;
    switch (m_pending) {
    // With nothing pending, the display's number becomes the accumulator and the next digit starts
    // a new entry.
    case Operation::None:
        if (const auto number = TFlatComboCalculator::textValue(m_edit->text()))
            m_accumulator = *number;
        showResult();
        m_newEntry = true;
        return;
    case Operation::Add:
        result = m_accumulator + m_operand;
        break;
    case Operation::Subtract:
        result = m_accumulator - m_operand;
        break;
    case Operation::Multiply:
        result = m_accumulator * m_operand;
        break;
    case Operation::Divide:
        // The error is shown and the accumulator and display stay as they are.
        if (m_operand == 0) {
            // The display keeps the typed 0, so closing leaves no stale result.
            reportError(m_edit, kDivideByZeroMessage);
            return;
        }
        result = m_accumulator / m_operand;
        break;
    }
    // An overflow such as 1e308 x 10 gives infinity. It is reported and not stored.
    if (!std::isfinite(result)) {
        reportError(m_edit, kUnknownErrorMessage);
        return;
    }
    m_accumulator = result;
    showResult();
}

void TFlatScreenCalculator::showResult() {
    m_edit->setValue(m_accumulator);
}

void TFlatScreenCalculator::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    // The window colour painted first shows through the one-pixel gaps between cells.
    canvas.fillRect(rect(), palette().color(QPalette::Window));
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const bool hot = col == m_hotCol && row == m_hotRow;
            const QRect cell = cellRect(col, row);
            canvas.fillRect(cell, hot ? keyColorFocused : keyColor);
            canvas.setPen(hot ? keyFontColorFocused : keyFontColor);
            canvas.drawText(cell, Qt::AlignCenter, QString(keyAt(col, row)));
        }
    }
}

void TFlatScreenCalculator::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    int col = -1;
    int row = -1;
    // Outside every cell the hot cell is -1, -1, and a repaint happens only when it changes.
    if (!cellAt(event->position().toPoint(), &col, &row))
        col = row = -1;
    if (col != m_hotCol || row != m_hotRow) {
        m_hotCol = col;
        m_hotRow = row;
        update();
    }
}

void TFlatScreenCalculator::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving the widget clears the highlight.
    m_hotCol = m_hotRow = -1;
    update();
}

void TFlatScreenCalculator::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    int col = 0;
    int row = 0;
    // A key acts on release of the left button, wherever the press began.
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), &col, &row))
        pressKey(keyAt(col, row));
}

} // namespace controls
