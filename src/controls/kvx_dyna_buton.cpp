#include "controls/kvx_dyna_buton.h"

#include "controls/accessibility.h"
#include "controls/button_sounds.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace controls {

namespace {

// A frame as a disabled button shows it: grey, with what stands out from the
// background faded to two fifths, drawn the same on every style.
QImage disabledLook(QImage frame, const QColor& background) {
    frame = frame.convertToFormat(QImage::Format_ARGB32);
    const int ground = qGray(background.rgb());
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const int grey = ground + (qGray(line[x]) - ground) * 2 / 5;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return frame;
}

} // namespace

TKvxDynaButon::TKvxDynaButon(QWidget* parent) : QWidget(parent) {
    installAccessibility();
}

int TKvxDynaButon::frameWidth() const {
    return m_bitmap.width() / m_frameCount;
}

QSize TKvxDynaButon::sizeHint() const {
    if (m_bitmap.isNull())
        return QWidget::sizeHint();
    return {frameWidth(), m_bitmap.height()};
}

void TKvxDynaButon::SetBitmap(const QPixmap& bitmap) {
    // A new picture keeps the button as it is: a button that is down stays
    // drawn down.
    m_state = m_down ? Pressed : Normal;
    m_bitmap = bitmap;
    // A strip narrower than it is high still holds one frame.
    m_frameCount = bitmap.height() > 0 ? std::max(1, bitmap.width() / bitmap.height()) : 3;
    // Exactly one frame, also in a layout, so no neighbouring frame shows.
    if (!bitmap.isNull())
        setFixedSize(frameWidth(), bitmap.height());
    update();
}

void TKvxDynaButon::showFrame(FrameState state) {
    m_state = state;
    update();
}

void TKvxDynaButon::SetDown(bool down) {
    if (!storeDown(down))
        return;
    showFrame(down ? Pressed : Normal);
    if (down)
        notifyGroup();
}

void TKvxDynaButon::SetAllowAllUp(bool allow) {
    if (allow == m_allowAllUp)
        return;
    m_allowAllUp = allow;
    notifyGroup();
}

void TKvxDynaButon::notifyGroup() {
    if (m_groupIndex <= 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TKvxDynaButon*>(Qt::FindDirectChildrenOnly);
    for (TKvxDynaButon* button : siblings)
        button->groupButtonPressed(this);
}

void TKvxDynaButon::groupButtonPressed(const TKvxDynaButon* sender) {
    if (sender == this || sender->m_groupIndex != m_groupIndex)
        return;
    if (sender->m_down && m_down) {
        storeDown(false);
        showFrame(Normal);
    }
    m_allowAllUp = sender->m_allowAllUp;
}

void TKvxDynaButon::SetAction(QAction* action) {
    if (m_action == action)
        return;
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    m_actionToolTip.clear();
    if (!action)
        return;
    connect(action, &QAction::changed, this, &TKvxDynaButon::syncWithAction);
    syncWithAction();
}

void TKvxDynaButon::syncWithAction() {
    setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    // Only a changed hint of the action replaces the button's: a button may
    // be given a hint of its own (or none), which a check or an enabled
    // change of the action leaves alone.
    if (m_action->toolTip() != m_actionToolTip) {
        m_actionToolTip = m_action->toolTip();
        setToolTip(m_actionToolTip);
    }
}

void TKvxDynaButon::paintEvent(QPaintEvent*) {
    if (m_bitmap.isNull())
        return;
    QPainter painter(this);
    if (isEnabled()) {
        painter.drawPixmap(-(m_state - 1) * frameWidth(), 0, m_bitmap);
        return;
    }
    // The pointer wakes nothing on a disabled button: no hot frame.
    const FrameState shown = m_state == Hot ? Normal : m_state;
    const QRect frame((shown - 1) * frameWidth(), 0, frameWidth(), m_bitmap.height());
    painter.drawImage(
        0, 0, disabledLook(m_bitmap.copy(frame).toImage(), palette().color(QPalette::Window)));
}

void TKvxDynaButon::enterEvent(QEnterEvent* event) {
    if (!m_down)
        showFrame(Hot);
    if (m_soundEnable)
        ButtonSounds::instance().play(ButtonSounds::Hover);
    QWidget::enterEvent(event);
}

void TKvxDynaButon::leaveEvent(QEvent* event) {
    if (!(m_down && m_groupIndex != 0))
        showFrame(Normal);
    QWidget::leaveEvent(event);
}

bool TKvxDynaButon::storeDown(bool down) {
    if (down == m_down)
        return false;
    m_down = down;
    QAccessible::State checked;
    checked.checked = true;
    notifyAccessibleState(this, -1, checked);
    return true;
}

void TKvxDynaButon::click() {
    press();
    release(true);
}

void TKvxDynaButon::mousePressEvent(QMouseEvent*) {
    press();
}

void TKvxDynaButon::mouseReleaseEvent(QMouseEvent* event) {
    release(event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()));
}

void TKvxDynaButon::press() {
    m_state = Pressed;
    storeDown(m_groupIndex != 0 ? !m_down : false);
    notifyGroup();
    update();
    if (m_soundEnable)
        ButtonSounds::instance().play(ButtonSounds::Press);
}

void TKvxDynaButon::release(bool overButton) {
    if (overButton) {
        // A click handler may close the window that holds the button.
        QPointer<TKvxDynaButon> self(this);
        emit clicked();
        if (self && m_action)
            m_action->trigger();
        if (!self)
            return;
    }
    if (m_groupIndex != 0) {
        // The click may have opened a dialog the pointer left the button
        // for: hot only while the pointer is still over it.
        m_state = m_down ? Pressed : underMouse() ? Hot : Normal;
        notifyGroup();
    } else {
        m_state = Normal;
    }
    update();
}

void TKvxDynaButon::SetSoundEnableAll(QWidget* window, bool enable) {
    const auto buttons = window->findChildren<TKvxDynaButon*>();
    for (TKvxDynaButon* button : buttons)
        button->SetSoundEnable(enable);
}

QPixmap TKvxDynaButon::glyphStrip(const QString& glyph, int size) {
    QPixmap strip(3 * size, size);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 9 / 16);
    painter.setFont(font);

    struct Look {
        QColor fill, topLeft, bottomRight, text;
        int shift;
    };
    const Look looks[3] = {
        {QColor(212, 212, 212), QColor(212, 212, 212), QColor(212, 212, 212), Qt::black, 0},
        {QColor(170, 178, 196), QColor(90, 90, 90), Qt::white, Qt::black, 1},
        {QColor(232, 238, 250), Qt::white, QColor(90, 90, 90), QColor(0, 0, 200), 0},
    };
    for (int frame = 0; frame < 3; ++frame) {
        const Look& look = looks[frame];
        const QRect cell(frame * size, 0, size, size);
        painter.fillRect(cell, look.fill);
        painter.setPen(look.topLeft);
        painter.drawLine(cell.topLeft(), cell.topRight());
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
        painter.setPen(look.bottomRight);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(look.text);
        painter.drawText(cell.translated(look.shift, look.shift), Qt::AlignCenter, glyph);
    }
    return strip;
}

} // namespace controls
