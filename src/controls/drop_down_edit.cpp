/*
 * A flat edit with a picture button at its right end that opens a popup window. The button is a
 * QLabel child. The edit filters the label's mouse presses and passes a left press to the pure
 * virtual DropDown, where a subclass fills the popup with setPopupContent and opens it with
 * showPopup. The edit also filters the popup's Hide event and reports it through PopupClosed.
 * SetEditRect reserves room for the button and places it whenever the picture, the button width or
 * the edit's size changes.
 */
#include "controls/drop_down_edit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace controls {

namespace {

// The picture shown when the form supplies none: a small down arrow.
QPixmap defaultArrow() {
    // The pixmap is a 9 x 5 transparent picture with a filled black triangle pointing down.
    QPixmap picture(9, 5);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(4, 4)}));
    return picture;
}

} // namespace

DropDownEdit::DropDownEdit(QWidget* parent)
    : TDefineEdit(parent), m_btnBoxGraph(defaultArrow()), m_button(new QLabel(this)),
      m_popup(new QWidget(this, Qt::Popup | Qt::FramelessWindowHint)) {
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setAlignment(Qt::AlignCenter);
    m_button->installEventFilter(this);
    m_popup->installEventFilter(this);
    // A layout with no margins lets the content added later fill the popup.
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    SetEditRect();
}

void DropDownEdit::setBtnBoxGraph(const QPixmap& picture) {
    m_btnBoxGraph = picture;
    SetEditRect();
}

void DropDownEdit::setBtnBoxWidth(int width) {
    m_btnBoxWidth = width;
    SetEditRect();
}

bool DropDownEdit::isDroppedDown() const {
    return m_popup->isVisible();
}

void DropDownEdit::CloseUp() {
    m_popup->hide();
}

void DropDownEdit::setPopupContent(QWidget* content) {
    m_popup->layout()->addWidget(content);
}

void DropDownEdit::showPopup(int popupWidth, int popupHeight) {
    // The popup's top-left corner goes one pixel below the edit, in global coordinates.
    QPoint at = mapToGlobal(QPoint(0, height() + 1));
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Example: work area bottom 1079, edit at global y 1000 with height 21, popup height 150. That
    // gives at.y = 1022, and 1080 < 1172, so at.y drops by 173 to 849. The popup then ends at 998,
    // just above the edit.
    if (screen && screen->availableGeometry().bottom() + 1 < at.y() + popupHeight)
        at.ry() -= height() + popupHeight + 2;
    m_popup->setGeometry(QRect(at, QSize(popupWidth, popupHeight)));
    m_popup->show();
}

void DropDownEdit::resizePopup(int popupWidth, int popupHeight) {
    m_popup->resize(popupWidth, popupHeight);
}

bool DropDownEdit::eventFilter(QObject* watched, QEvent* event) {
    // Every left press on the button is consumed, even when the edit is disabled or read-only and
    // nothing opens.
    if (watched == m_button && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (isEnabled() && !isReadOnly())
            DropDown();
        return true;
    }
    // The Hide event is only observed, not consumed.
    if (watched == m_popup && event->type() == QEvent::Hide)
        PopupClosed();
    return TDefineEdit::eventFilter(watched, event);
}

void DropDownEdit::resizeEvent(QResizeEvent* event) {
    TDefineEdit::resizeEvent(event);
    SetEditRect();
}

void DropDownEdit::SetEditRect() {
    // The right margin covers the button plus two pixels so typed text stops before the button.
    setTextMargins(2, 0, m_btnBoxWidth + 2, 0);
    m_button->setPixmap(m_btnBoxGraph);
    // The button is inset one pixel at the top, right and bottom so the painted border stays
    // visible. For example, width 141 and button 15 put it at x = 125, ending at 139.
    m_button->setGeometry(width() - m_btnBoxWidth - 1, 1, m_btnBoxWidth, height() - 2);
}

} // namespace controls
