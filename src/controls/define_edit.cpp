/*
 * A flat line edit that keeps a caption label, the ticket, beside itself and paints its own
 * border. The label is created in the edit's parent, so it is a sibling laid out in the same
 * coordinates as the edit's geometry(). Each ticket setter stores its value and calls placeTicket.
 * Each colour setter either swaps the palette's Base colour or repaints. event() re-places the
 * label after any parent change, move, resize, show or hide. Focus changes pick the focused or the
 * flat background.
 */
#include "controls/define_edit.h"

#include "controls/cjk_font.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace controls {

// The label's parent is the edit's parent, not the edit, so it is not clipped by the edit and can
// sit outside it.
TDefineEdit::TDefineEdit(QWidget* parent) : QLineEdit(parent), m_ticket(new QLabel(parent)) {
    setFrame(false);
    setFont(cjkFont(QStringLiteral("宋体"), 9));
    setTextMargins(2, 0, 2, 0);
    resize(141, 21);
    m_ticket->setFont(font());
    // It stays hidden until placeTicket finds a caption, a parent and a visible edit.
    m_ticket->hide();
    // The edit starts without focus, so this sets the flat colour as the Base colour.
    applyBackground();
}

TDefineEdit::~TDefineEdit() {
    // The label belongs to the parent, so the edit deletes it itself. QPointer gives null if the
    // label is already gone, and deleting null does nothing.
    delete m_ticket;
}

void TDefineEdit::setTicketCaption(const QString& caption) {
    m_ticket->setText(caption);
    m_ticket->adjustSize();
    placeTicket();
}

void TDefineEdit::setTicketPosition(TicketPosition position) {
    m_ticketPosition = position;
    placeTicket();
}

void TDefineEdit::setTicketSpace(int space) {
    m_ticketSpace = space;
    placeTicket();
}

void TDefineEdit::setColorFocused(const QColor& colour) {
    m_colorFocused = colour;
    applyBackground();
}

void TDefineEdit::setColorBorder(const QColor& colour) {
    m_colorBorder = colour;
    // The border colour is used only in paintEvent, so a repaint is enough.
    update();
}

void TDefineEdit::setColorFlat(const QColor& colour) {
    m_colorFlat = colour;
    applyBackground();
}

bool TDefineEdit::event(QEvent* event) {
    // The base class runs first so the edit's geometry and parent already reflect the event when
    // the label is placed. Its result is passed on unchanged.
    const bool handled = QLineEdit::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        // The label follows the edit to its new parent. If there is no parent, placeTicket hides
        // the label.
        m_ticket->setParent(parentWidget());
        placeTicket();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        placeTicket();
        break;
    default:
        break;
    }
    return handled;
}

void TDefineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(m_colorBorder);
    // A one-pixel pen on a rect of full size would fall one pixel past the right and bottom edges.
    // Shrinking by one keeps the outline inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDefineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    applyBackground();
}

void TDefineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    applyBackground();
}

void TDefineEdit::placeTicket() {
    if (!m_ticket)
        return;
    // The label shows only with a parent, a non-empty caption, and the edit visible within that
    // parent.
    m_ticket->setVisible(parentWidget() && !m_ticket->text().isEmpty() &&
                         isVisibleTo(parentWidget()));
    const QSize size = m_ticket->sizeHint();
    const QRect box = geometry();
    QPoint at;
    switch (m_ticketPosition) {
    case TicketPosition::Left:
        // QRect::right() is left + width - 1, hence the +1 in Right. Example: edit x = 100, width
        // 141, label width 30, space 3. Left gives x = 100 - 3 - 30 = 67 and Right gives 240 + 1 +
        // 3 = 244. Both are centred vertically on the edit.
        at = {box.left() - m_ticketSpace - size.width(), box.center().y() - size.height() / 2};
        break;
    case TicketPosition::Right:
        at = {box.right() + 1 + m_ticketSpace, box.center().y() - size.height() / 2};
        break;
    case TicketPosition::Top:
        at = {box.left(), box.top() - m_ticketSpace - size.height()};
        break;
    case TicketPosition::Bottom:
        at = {box.left(), box.bottom() + 1 + m_ticketSpace};
        break;
    }
    m_ticket->setGeometry(QRect(at, size));
}

void TDefineEdit::applyBackground() {
    QPalette colours = palette();
    // Only the Base role changes; the other palette colours are kept.
    colours.setColor(QPalette::Base, hasFocus() ? m_colorFocused : m_colorFlat);
    setPalette(colours);
}

} // namespace controls
