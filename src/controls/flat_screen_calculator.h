#pragma once

#include <QColor>
#include <QWidget>

namespace controls {

class TFlatComboCalculator;

// The keypad of the calculator edit's popup: 5 x 4 keys, evaluated left to
// right without precedence. The edit is its display.
class TFlatScreenCalculator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 4;
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    static inline const QString kDivideByZeroMessage = QStringLiteral("发生除数许为零的错误！");
    static inline const QString kUnknownErrorMessage = QStringLiteral("计算结果出现不明错误！");

    explicit TFlatScreenCalculator(TFlatComboCalculator* edit, QWidget* parent = nullptr);

    // The key label of a cell: a digit, ".", "!", "+", "-", "x", "/", "<",
    // "=", "C", or a blank.
    static QChar keyAt(int col, int row);
    QRect cellRect(int col, int row) const;
    void setCellSize(int width, int height);

    // A fresh start for each opening; the numbers keep their values.
    void reset();
    void pressKey(QChar key);
    // Whether a key was pressed since the opening.
    bool pressed() const { return m_pressed; }

    double accumulator() const { return m_accumulator; }
    double operand() const { return m_operand; }
    Operation pending() const { return m_pending; }

    QColor keyColor = Qt::black;
    QColor keyFontColor = Qt::white;
    QColor keyColorFocused = Qt::yellow;
    QColor keyFontColorFocused = Qt::black;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool cellAt(const QPoint& pos, int* col, int* row) const;
    void enterDigit(QChar key);
    void handleOperator(QChar key);
    void Evaluate();
    // Takes the display's number into the accumulator or the operand.
    void takeEdited();
    void showResult();

    TFlatComboCalculator* m_edit;
    double m_accumulator = 0;
    double m_operand = 0;
    Operation m_pending = Operation::None;
    bool m_newEntry = true;
    bool m_pressed = false;
    int m_cellWidth = 20;
    int m_cellHeight = 20;
    int m_hotCol = -1;
    int m_hotRow = -1;
};

} // namespace controls
