/*
 * Draws a column of section tabs with the active section between them. Tabs up to the active one
 * stack down from the top, later ones stack up from the bottom, and every registered section is
 * placed in the gap. m_tabOrder holds the tab order, while childSections keeps Qt's child order,
 * which raise and lower change; that order decides which shown section is active and which tab a
 * hit test finds first. Child events register and drop sections, and SelectSection changes the
 * selection unless a handler vetoes it. Every change of order, size or selection lays the sections
 * out again and repaints.
 */
#include "controls/qel_tab_bar.h"

#include "controls/accessibility.h"
#include "controls/frame_3d.h"
#include "controls/qel_tab_section.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace controls {

namespace {

const QColor kSilver(192, 192, 192);

} // namespace

TQelTabBar::TQelTabBar(QWidget* parent) : QWidget(parent) {
    installAccessibility();
    setGeometry(10, 10, 130, 100);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking lets mouseMoveEvent follow the hot tab with no button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    AdjustClientRect();
}

void TQelTabBar::SetFrameWidth(int width) {
    // Widths outside 0 to 10, or the same width again, are ignored; the margins change before the
    // layout so that the sections fit inside the new frame.
    if (width < 0 || width > 10 || width == m_frameWidth)
        return;
    m_frameWidth = width;
    AdjustClientRect();
    LayoutSections();
    update();
}

void TQelTabBar::SetTabHeight(int height) {
    // Heights outside 0 to 50 are ignored; a height of 0 gives empty tab rects, which paintTab
    // skips.
    if (height < 0 || height > 50 || height == m_tabHeight)
        return;
    m_tabHeight = height;
    LayoutSections();
    update();
}

void TQelTabBar::SetImages(const QList<QPixmap>& images) {
    m_images = images;
    update();
}

void TQelTabBar::SetAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

// Aligned children get the client area less the frame and 100 more pixels at
// the top and the bottom, where the tabs stack.
void TQelTabBar::AdjustClientRect() {
    setContentsMargins(m_frameWidth, m_frameWidth + 100, m_frameWidth, m_frameWidth + 100);
}

// Keeps the parent's child order and drops every child that is not a registered tab, so a section
// that is not yet inserted is left out.
QList<TQelTabSection*> TQelTabBar::childSections() const {
    QList<TQelTabSection*> result;
    for (QObject* child : children())
        if (auto* section = qobject_cast<TQelTabSection*>(child);
            section && m_tabOrder.contains(section))
            result << section;
    return result;
}

int TQelTabBar::tabIndexOf(const TQelTabSection* section) const {
    return int(m_tabOrder.indexOf(const_cast<TQelTabSection*>(section)));
}

// The last shown section in child order, which is the topmost one; null when none is shown.
TQelTabSection* TQelTabBar::ActiveSection() const {
    const QList<TQelTabSection*> sections = childSections();
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        if ((*it)->Shown())
            return *it;
    return nullptr;
}

// A duplicate is ignored; a new section goes last in tab order and becomes the only shown one.
void TQelTabBar::insertSection(TQelTabSection* section) {
    if (m_tabOrder.contains(section))
        return;
    m_tabOrder << section;
    for (TQelTabSection* each : childSections())
        each->SetShown(each == section);
    LayoutSections();
    update();
}

void TQelTabBar::sectionRemoved(QObject* child) {
    // The child may be half destroyed: compare pointers only.
    const auto found = std::find_if(m_tabOrder.begin(), m_tabOrder.end(),
                                    [child](auto* s) { return static_cast<QObject*>(s) == child; });
    if (found == m_tabOrder.end())
        return;
    if (static_cast<QObject*>(m_hotSection) == child)
        m_hotSection = nullptr;
    m_tabOrder.erase(found);
    // After a removal the first remaining child, when it is a section, becomes the only shown one;
    // when the first child is some other object, the shown states stay as they were.
    const QObjectList& rest = children();
    if (auto* first = rest.isEmpty() ? nullptr : qobject_cast<TQelTabSection*>(rest.first())) {
        for (TQelTabSection* each : childSections())
            each->SetShown(each == first);
    }
    LayoutSections();
    update();
}

void TQelTabBar::moveTab(TQelTabSection* section, int index) {
    const int from = tabIndexOf(section);
    // Only an index within the current tabs is taken, and a section that is not registered leaves
    // the order alone.
    if (from < 0 || index < 0 || index > m_tabOrder.size() - 1)
        return;
    m_tabOrder.move(from, index);
    LayoutSections();
    update();
}

bool TQelTabBar::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        // A section built inside the bar registers itself once it is whole;
        // this catches one moved in later.
        if (auto* section =
                qobject_cast<TQelTabSection*>(static_cast<QChildEvent*>(event)->child()))
            insertSection(section);
    } else if (event->type() == QEvent::ChildRemoved) {
        sectionRemoved(static_cast<QChildEvent*>(event)->child());
    }
    return QWidget::event(event);
}

void TQelTabBar::SelectSection(TQelTabSection* section) {
    if (!m_tabOrder.contains(section))
        return;
    bool allowChange = true;
    // A handler may set allowChange to false to veto the switch; then nothing changes and OnChange
    // is not emitted.
    emit OnChanging(allowChange);
    if (!allowChange)
        return;
    for (TQelTabSection* each : childSections())
        each->SetShown(each == section);
    // Raising puts the section last among the children, where ActiveSection and SectionAt look
    // first.
    if (section->Shown() && section == ActiveSection())
        section->raise();
    else
        section->lower();
    LayoutSections();
    update();
    emit OnChange();
}

TQelTabSection* TQelTabBar::NextSection(TQelTabSection* section) const {
    const int n = int(m_tabOrder.size());
    const int index = tabIndexOf(section);
    // With fewer than two tabs, or an unregistered section, the active one comes back. Otherwise
    // the index wraps: with three tabs, next of index 2 is 0 and previous of 0 is (0 + 3 - 1) % 3
    // = 2.
    if (n < 2 || index < 0)
        return ActiveSection();
    return m_tabOrder[(index + 1) % n];
}

TQelTabSection* TQelTabBar::PrevSection(TQelTabSection* section) const {
    const int n = int(m_tabOrder.size());
    const int index = tabIndexOf(section);
    if (n < 2 || index < 0)
        return ActiveSection();
    return m_tabOrder[(index + n - 1) % n];
}

TQelTabSection* TQelTabBar::SectionAt(const QPoint& point) const {
    const QList<TQelTabSection*> sections = childSections();
    // Children are tried from the topmost down.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        if (TabRect(tabIndexOf(*it)).contains(point))
            return *it;
    return nullptr;
}

QRect TQelTabBar::TabRect(int tabIndex) const {
    const int n = int(m_tabOrder.size());
    if (tabIndex < 0 || tabIndex >= n)
        return {};
    const TQelTabSection* active = ActiveSection();
    const int a = active ? tabIndexOf(active) : 0;
    // With height 100, tab height 20, three tabs and tab 0 active, tab 0 starts at 1, tab 1 at 100
    // - 40 - 1 = 59 and tab 2 at 100 - 20 - 1 = 79. With no active section, tab 0 counts as the
    // active one.
    const int top =
        tabIndex <= a ? tabIndex * m_tabHeight + 1 : height() - m_tabHeight * (n - tabIndex) - 1;
    return {1, top, width() - 2, m_tabHeight};
}

QRect TQelTabBar::SectionRect() const {
    const int n = int(m_tabOrder.size());
    const TQelTabSection* active = ActiveSection();
    const int a = active ? tabIndexOf(active) : 0;
    if (a < 0 || a >= n)
        return {};
    // The gap below the active tab and above the later ones; in TabRect's example it runs from 21
    // to 100 - 40 - 2 = 58. With no tabs the rect is null.
    const int top = (a + 1) * m_tabHeight + 1;
    const int bottom = height() - std::max(0, n - a - 1) * m_tabHeight - 2;
    return {1, top, width() - 3, bottom - top};
}

void TQelTabBar::LayoutSections() {
    const QRect area = SectionRect();
    if (area.isNull())
        return;
    // The area grows by a pixel on each side and then shrinks by the frame width, with a negative
    // size clamped to zero; every registered section gets the same rect.
    QRect inner =
        area.adjusted(-1 + m_frameWidth, -1 + m_frameWidth, 1 - m_frameWidth, 1 - m_frameWidth);
    inner.setSize(inner.size().expandedTo(QSize(0, 0)));
    for (TQelTabSection* section : childSections())
        section->setGeometry(inner);
}

void TQelTabBar::resizeEvent(QResizeEvent* event) {
    LayoutSections();
    QWidget::resizeEvent(event);
}

void TQelTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kSilver);
    frame3D(painter, rect(), Qt::black, palette().color(QPalette::Light), m_frameWidth);

    const QRect area = SectionRect();
    if (!area.isNull())
        frame3D(painter, area.adjusted(-1, -1, 1, 1), Qt::black, Qt::black, m_frameWidth);

    const QList<TQelTabSection*> sections = childSections();
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        paintTab(painter, *it);
}

void TQelTabBar::paintTab(QPainter& painter, const TQelTabSection* section) {
    const QRect tab = TabRect(tabIndexOf(section));
    if (tab.isEmpty())
        return;
    painter.setFont(section->font());
    // A back bitmap, when set, is tiled in place of the tab colour, one pixel short on the right
    // and at the bottom.
    if (!section->BackBitmap().isNull())
        painter.drawTiledPixmap(tab.adjusted(0, 0, -1, -1), section->BackBitmap());
    else
        painter.fillRect(tab, section->TabColor());

    const int image = section->ImageIndex();
    // An image index outside the list draws no image.
    if (!m_images.isEmpty() && image >= 0 && image < m_images.size()) {
        const QPixmap& pixmap = m_images[image];
        painter.drawPixmap(tab.left() + 2, tab.top() + (tab.height() - pixmap.height()) / 2,
                           pixmap);
    }

    QRect text = tab.adjusted(2, 1, -2, -1);
    Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    // Any alignment but right or centre becomes left. A left caption starts after the first
    // image's width plus 2, or 2 without images, so captions line up whether or not their own
    // section shows an image.
    if (horizontal != Qt::AlignRight && horizontal != Qt::AlignHCenter) {
        horizontal = Qt::AlignLeft;
        text.setLeft(text.left() + (m_images.isEmpty() ? 2 : m_images.first().width() + 2));
    }
    painter.setPen(section == m_hotSection ? section->HighLightColor()
                                           : section->palette().color(QPalette::WindowText));
    // The caption is cut with an ellipsis to fit the text width.
    const QString caption =
        painter.fontMetrics().elidedText(section->Caption(), Qt::ElideRight, text.width());
    painter.drawText(text, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, caption);

    frame3D(painter, tab, palette().color(QPalette::Light), Qt::black, 1);
}

void TQelTabBar::mousePressEvent(QMouseEvent* event) {
    const TQelTabSection* hit = SectionAt(event->position().toPoint());
    // The press is only recorded here; the selection happens on release.
    m_pressedTab = hit ? tabIndexOf(hit) : -1;
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    if (hit)
        update();
}

void TQelTabBar::mouseMoveEvent(QMouseEvent* event) {
    TQelTabSection* hot = SectionAt(event->position().toPoint());
    if (hot != m_hotSection) {
        m_hotSection = hot;
        update();
    }
}

void TQelTabBar::leaveTabs() {
    m_hotSection = nullptr;
    update();
}

void TQelTabBar::leaveEvent(QEvent* event) {
    leaveTabs();
    QWidget::leaveEvent(event);
}

void TQelTabBar::mouseReleaseEvent(QMouseEvent* event) {
    m_pressedTab = -1;
    // The tab under the release point is the one chosen, wherever the press was.
    ClickTab(event->position().toPoint());
}

void TQelTabBar::ClickTab(const QPoint& point) {
    TQelTabSection* section = SectionAt(point);
    if (!section)
        return;
    // A click on the active tab only repaints. Any other tab goes through SelectSection and its
    // veto.
    if (section == ActiveSection())
        update();
    else
        SelectSection(section);
}

void TQelTabBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        // With no tabs both neighbours are null, which SelectSection ignores.
        SelectSection(PrevSection(ActiveSection()));
        break;
    case Qt::Key_Down:
        SelectSection(NextSection(ActiveSection()));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace controls
