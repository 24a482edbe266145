#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <QLabel>

namespace controls {

enum class TicketPosition { Left, Right, Top, Bottom };

// A flat one-line edit with its caption label (`Ticket`) beside it. The
// label lives in the edit's parent and follows the edit when it moves,
// resizes, shows or hides.
class TDefineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDefineEdit(QWidget* parent = nullptr);
    ~TDefineEdit() override;

    // An unchanged text is left as it is: an editor strip loads every row the
    // cursor passes, and laying the same text out again costs most of that.
    void setText(const QString& text) {
        if (text != QLineEdit::text())
            QLineEdit::setText(text);
    }

    QLabel* Ticket() const { return m_ticket; }
    void setTicketCaption(const QString& caption);
    TicketPosition ticketPosition() const { return m_ticketPosition; }
    void setTicketPosition(TicketPosition position);
    int TicketSpace() const { return m_ticketSpace; }
    void setTicketSpace(int space);

    QColor ColorFocused() const { return m_colorFocused; }
    void setColorFocused(const QColor& colour);
    QColor ColorBorder() const { return m_colorBorder; }
    void setColorBorder(const QColor& colour);
    QColor ColorFlat() const { return m_colorFlat; }
    void setColorFlat(const QColor& colour);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeTicket();
    void applyBackground();

    QPointer<QLabel> m_ticket;
    TicketPosition m_ticketPosition = TicketPosition::Left;
    int m_ticketSpace = 3;
    QColor m_colorFocused{Qt::white};
    QColor m_colorBorder{160, 150, 131};
    QColor m_colorFlat{248, 248, 248};
};

} // namespace controls
