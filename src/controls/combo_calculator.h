#pragma once

#include "controls/drop_down_edit.h"

#include <QClipboard>

#include <optional>

namespace controls {

class TFlatScreenCalculator;

// A number edit with a drop-down keypad. Whatever brings text in (typing,
// pasting by key or middle button, dropping, an input method's commit) takes
// digits and one decimal point, besides the usual editing keys; the keypad
// computes into the edit.
class TFlatComboCalculator : public DropDownEdit {
    Q_OBJECT
public:
    explicit TFlatComboCalculator(QWidget* parent = nullptr);

    // The number as written or as the user last changed the text: a text
    // the display format rounded keeps the value behind it.
    double Value() const { return m_value; }
    void setValue(double value);
    // Shows a whole number digit for digit, also past what `Value`, a
    // floating number, holds exactly.
    void setWholeValue(qlonglong value);
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);

    int CalcHeight() const { return m_calcHeight; }
    void setCalcHeight(int height);
    int CalcWidth() const { return m_calcWidth; }
    void setCalcWidth(int width);
    void setCalcKeyColor(const QColor& colour);
    void setCalcKeyFontColor(const QColor& colour);
    void setCalcKeyColorFocused(const QColor& colour);
    void setCalcKeyFontColorFocused(const QColor& colour);

    TFlatScreenCalculator* keypad() const { return m_keypad; }

    void DropDown() override;
    // Types a character at the caret as the keyboard would; false when the
    // edit refuses it.
    bool typeCharacter(QChar ch);

    // A number as `format` shows it ("0" a digit, "." the decimal point),
    // by the one rounding of money: its four decimals, then the format's,
    // half away from zero.
    static QString formatNumber(double value, const QString& format);
    // The text as a number: 0 when empty, none when it is no number or no
    // finite one.
    static std::optional<double> textValue(const QString& text);

protected:
    void PopupClosed() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Whether `input` may land at the caret, in place of the selection where
    // it replaces it.
    bool accepts(const QString& input, bool replacesSelection = true) const;
    void pasteFrom(QClipboard::Mode mode);
    void updateKeypadGeometry();

    double m_value = 0;
    QString m_displayFormat = QStringLiteral("0.00");
    int m_calcHeight = 88;
    int m_calcWidth = 110;
    TFlatScreenCalculator* m_keypad;
};

} // namespace controls
