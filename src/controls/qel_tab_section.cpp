#include "controls/qel_tab_section.h"

#include "controls/accessibility.h"
#include "controls/qel_tab_bar.h"

#include <QEvent>

namespace controls {

TQelTabSection::TQelTabSection(TQelTabBar* bar, const QString& caption)
    : QScrollArea(bar), m_caption(caption) {
    setGeometry(10, 10, 10, 10);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // A one-pixel grey border around the page.
    setViewportMargins(1, 1, 1, 1);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    setAutoFillBackground(true);
    // The page is no stop of its own: the keyboard goes to what it holds.
    setFocusPolicy(Qt::NoFocus);
    show();
    if (bar)
        bar->insertSection(this);
}

TQelTabBar* TQelTabSection::bar() const {
    return qobject_cast<TQelTabBar*>(parentWidget());
}

void TQelTabSection::repaintBar() {
    if (TQelTabBar* owner = bar())
        owner->update();
}

void TQelTabSection::SetCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    repaintBar();
    if (TQelTabBar* owner = bar())
        notifyAccessible(owner, TabIndex(), QAccessible::NameChanged);
}

void TQelTabSection::SetBackBitmap(const QPixmap& bitmap) {
    m_backBitmap = bitmap;
    repaintBar();
}

void TQelTabSection::SetTabColor(const QColor& color) {
    if (color == m_tabColor)
        return;
    m_tabColor = color;
    repaintBar();
}

void TQelTabSection::SetImageIndex(int index) {
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    if (TQelTabBar* owner = bar(); owner && !owner->Images().isEmpty())
        owner->update();
}

int TQelTabSection::TabIndex() const {
    TQelTabBar* owner = bar();
    return owner ? owner->tabIndexOf(this) : -1;
}

void TQelTabSection::SetTabIndex(int index) {
    if (TQelTabBar* owner = bar())
        owner->moveTab(this, index);
}

void TQelTabSection::SetShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    // A section behind the active one is hidden rather than only covered, so
    // neither Tab nor a screen reader reaches what nobody sees.
    setVisible(shown);
    if (TQelTabBar* owner = bar()) {
        QAccessible::State selected;
        selected.selected = true;
        notifyAccessibleState(owner, TabIndex(), selected);
    }
    if (shown)
        emit OnShow();
    else
        emit OnHide();
}

void TQelTabSection::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        repaintBar();
    QScrollArea::changeEvent(event);
}

// The mouse left the tabs for the page.
void TQelTabSection::enterEvent(QEnterEvent* event) {
    if (TQelTabBar* owner = bar())
        owner->leaveTabs();
    QScrollArea::enterEvent(event);
}

} // namespace controls
