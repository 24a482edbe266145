/*
 * Draws the grid's header sections in the grid's fixed colour and edge style, and turns title
 * presses into column clicks. A press is either passed to QHeaderView, for resizing and native
 * clicks, or armed by storing its column, button and keys. Moving off the armed title disarms it.
 * A release over the same title reports the click to the grid through titleReleased.
 */
#include "controls/grid_header.h"

#include "controls/db_grid_ten.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace controls {

namespace {

// Only these modifiers are compared with the grid's nativeClick, so any other modifier, such as
// Meta, does not change how a press is handled.
constexpr Qt::KeyboardModifiers kClickKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
// How near a section border a press starts resizing instead of clicking.
constexpr int kEdgeGrip = 4;

} // namespace

GridHeader::GridHeader(Qt::Orientation orientation, DBGridTen* grid)
    : QHeaderView(orientation, grid), m_grid(grid) {
    // Only the title row takes clicks, and the vertical indicator column never does.
    setSectionsClickable(orientation == Qt::Horizontal);
    setHighlightSections(false);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QRect area = rect;
    if (orientation() == Qt::Vertical) {
        painter->fillRect(area, m_grid->fixedColor());
    } else {
        // Titles overlap by a pixel so that neighbouring edges share a line.
        if (visualIndex(logicalIndex) > 0)
            area.setLeft(area.left() - 1);
        painter->fillRect(area, m_grid->fixedColor());
        painter->setFont(m_grid->titleFont());
        painter->setPen(m_grid->titleFontColor());
        // A section beyond the grid's column list still draws its model title, left-aligned.
        const GridColumn* column =
            logicalIndex < m_grid->columnCount() ? &m_grid->column(logicalIndex) : nullptr;
        const QString title =
            model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        const Qt::Alignment align = column ? column->titleAlignment : Qt::AlignLeft;
        // The text uses the section's own rect, so the one-pixel overlap on the left does not move
        // it.
        painter->drawText(rect.adjusted(5, 0, -5, 0),
                          int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextExpandTabs,
                          title);
    }
    if (m_grid->showGrid())
        drawEdge(painter, area);
    painter->restore();
}

void GridHeader::drawEdge(QPainter* painter, const QRect& area) const {
    const QPalette& palette = m_grid->palette();
    // fsNone draws a raised panel, fsFlat a plain outline in the palette's Mid colour, and
    // fsMiddle a one-pixel raised shade line.
    switch (m_grid->flatStyle()) {
    case FlatStyle::fsNone:
        qDrawWinPanel(painter, area, palette, false);
        break;
    case FlatStyle::fsFlat:
        qDrawPlainRect(painter, area, palette.color(QPalette::Mid));
        break;
    case FlatStyle::fsMiddle:
        qDrawShadeRect(painter, area, palette, false, 1);
        break;
    }
}

bool GridHeader::onSectionEdge(const QPoint& pos) const {
    const int at = orientation() == Qt::Horizontal ? pos.x() : pos.y();
    const int section = logicalIndexAt(pos);
    if (section < 0)
        return false;
    const int start = sectionViewportPosition(section);
    const int end = start + sectionSize(section);
    // This is true within 4 pixels of either end of the section under pos. For a section at 0 that
    // is 64 wide, positions 0..3 and 61..63 count.
    return at - start < kEdgeGrip || end - at < kEdgeGrip;
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int column = logicalIndexAt(pos);
    const Qt::KeyboardModifiers keys = event->modifiers() & kClickKeys;
    // The base header takes vertical headers, presses off any section, presses whose keys equal
    // the grid's nativeClick, and left presses near an edge, which start a resize.
    if (orientation() != Qt::Horizontal || column < 0 || keys == m_grid->nativeClick() ||
        (event->button() == Qt::LeftButton && onSectionEdge(pos))) {
        disarm();
        QHeaderView::mousePressEvent(event);
        return;
    }
    m_armedColumn = column;
    m_button = event->button();
    m_keys = keys;
    // The press is accepted without reaching QHeaderView, so the base starts no click, move or
    // resize of its own.
    event->accept();
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    // The base still sees every move, so a resize it started goes on.
    QHeaderView::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    if (m_armedColumn >= 0 && (!rect().contains(pos) || logicalIndexAt(pos) != m_armedColumn))
        disarm();
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    QHeaderView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    // The armed column is copied before disarm clears it, and every release ends the armed state,
    // whether it clicks or not.
    const int column = m_armedColumn;
    disarm();
    if (column < 0 || !rect().contains(pos) || logicalIndexAt(pos) != column)
        return;
    // The position is mapped into the grid's coordinates before it is passed on.
    m_grid->titleReleased(column, m_button, m_keys, mapTo(m_grid, pos));
}

} // namespace controls
