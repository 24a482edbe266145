/*
 * Draws a ruler above a RichViewEdit and edits the caret's paragraph and table by dragging on it.
 * All positions are kept in pixels from the left of the text area, so originX() and textWidth()
 * translate between the widget and the document as the editor scrolls or resizes. followCaret()
 * recomputes the column edges of the caret's table row whenever the caret, paragraph style or
 * document size changes; a press picks what to drag into `m_drag` and `m_dragIndex`, moves apply
 * the change through mergeBlockFormat or the table format, and release clears the drag. Setting up
 * the editor's default tab distance in the constructor keeps the faint default stops painted in
 * step with the real ones.
 */
#include "platform/richtext/rv_ruler.h"

#include "platform/richtext/rich_view_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextTable>

namespace platform::richtext {

namespace {

constexpr int kHeight = 26;
// Presses within this many pixels of a marker grab it.
constexpr int kGrip = 5; // how near a press must be to grab a marker

QPainterPath triangle(int x, int y, bool down) {
    QPainterPath p;
    // A positive height makes the triangle point down from `y`, a negative one point up.
    const int h = down ? 6 : -6;
    p.moveTo(x - 5, y);
    p.lineTo(x + 5, y);
    p.lineTo(x, y + h);
    p.closeSubpath();
    return p;
}

} // namespace

RVRuler::RVRuler(RichViewEdit* editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setMouseTracking(true);
    setFixedHeight(kHeight);
    QTextOption option = editor->document()->defaultTextOption();
    // Default tab stops are set kDefaultTabCm apart in the editor's own pixels so the ruler's
    // marks match where tabs land.
    option.setTabStopDistance(kDefaultTabCm * pixelsPerCm());
    editor->document()->setDefaultTextOption(option);
    connect(editor, &RichViewEdit::caretMoved, this, &RVRuler::followCaret);
    connect(editor, &RichViewEdit::paragraphStyleChanged, this, &RVRuler::followCaret);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            this, &RVRuler::followCaret);
}

QSize RVRuler::sizeHint() const {
    return {400, kHeight};
}

double RVRuler::pixelsPerCm() const {
    // At 96 dots per inch this is about 37.8 pixels per centimetre.
    return m_editor->logicalDpiX() / 2.54;
}

// The text's left edge, after the document margin and horizontal scrolling, mapped through the
// window into the ruler's own coordinates.
int RVRuler::originX() const {
    const QPoint text =
        m_editor->viewport()->mapTo(window(), QPoint(int(m_editor->document()->documentMargin()) -
                                                         m_editor->horizontalScrollBar()->value(),
                                                     0));
    return text.x() - mapTo(window(), QPoint(0, 0)).x();
}

int RVRuler::textWidth() const {
    const qreal margin = m_editor->document()->documentMargin();
    // Without wrapping, lines run as wide as the document, else as wide as the viewport; the
    // margins on both sides are taken off.
    const qreal width = m_editor->lineWrapMode() == QTextEdit::NoWrap
                            ? m_editor->document()->size().width()
                            : m_editor->viewport()->width();
    return qMax(0, int(width - 2 * margin));
}

void RVRuler::followCaret() {
    m_edges.clear();
    const QTextCursor c = m_editor->textCursor();
    if (QTextTable* table = c.currentTable()) {
        const int row = table->cellAt(c).row();
        const int origin = int(m_editor->document()->documentMargin());
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            // A cell spanning several columns is counted once, at its first column, so `m_edges`
            // can hold fewer entries than the table has columns.
            if (cell.column() != col)
                continue;
            const QRect r = m_editor->cursorRect(cell.firstCursorPosition());
            // Edges are made relative to the text's left edge, with the scroll added back and the
            // cell padding removed, so they match the ruler's other positions.
            m_edges.append(r.left() + m_editor->horizontalScrollBar()->value() - origin -
                           int(table->format().cellPadding()));
        }
    }
    update();
}

void RVRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(214, 214, 214));
    const int x0 = originX();
    const int w = textWidth();
    p.fillRect(QRect(x0, 3, w, height() - 6), Qt::white);
    const double cm = pixelsPerCm();
    p.setPen(QColor(90, 90, 90));
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    // `q` counts quarter-centimetres: every fourth gets a centimetre number, half-centimetres a
    // longer tick and odd quarters a shorter one; at 37.8 pixels a centimetre, q = 4 labels "1"
    // about 151 pixels in.
    for (int q = 1; q * cm / 4 <= w; ++q) {
        const int x = x0 + qRound(q * cm / 4);
        if (q % 4 == 0)
            p.drawText(QRect(x - 10, 4, 20, 12), Qt::AlignCenter, QString::number(q / 4));
        else
            p.drawLine(x, q % 2 ? 11 : 9, x, q % 2 ? 14 : 16);
    }
    // Default tab stops, faint, along the bottom.
    p.setPen(QColor(170, 170, 170));
    const double tab = kDefaultTabCm * cm;
    for (double x = tab; x <= w; x += tab)
        p.drawLine(x0 + qRound(x), height() - 5, x0 + qRound(x), height() - 3);

    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    const int left = x0 + qRound(f.leftMargin());
    // The first-line marker sits at the left margin plus the text indent, which may be negative.
    const int first = left + qRound(f.textIndent());
    const int right = x0 + w - qRound(f.rightMargin());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(triangle(first, 2, true));
    p.drawPath(triangle(left, height() - 2, false));
    p.drawPath(triangle(right, height() - 2, false));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    for (const QTextOption::Tab& t : f.tabPositions()) {
        const int x = x0 + qRound(t.position);
        p.drawLine(x, height() - 10, x, height() - 4);
        p.drawLine(x, height() - 4, x + 5, height() - 4);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 120));
    for (int e : m_edges)
        p.drawRect(x0 + e - 2, 4, 4, height() - 8);
}

void RVRuler::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x() - originX();
    const bool lower = event->position().y() > height() / 2;
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    const auto near = [x](qreal at) { return qAbs(x - at) <= kGrip; };
    m_drag = Drag::None;
    // Edge 0, the table's left side, cannot be dragged; column edges win over tabs, and tabs over
    // indent markers.
    for (int i = 0; i < m_edges.size() && m_drag == Drag::None; ++i)
        if (i > 0 && near(m_edges[i])) {
            m_drag = Drag::Column;
            m_dragIndex = i;
        }
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    for (int i = 0; i < tabs.size() && m_drag == Drag::None; ++i)
        if (lower && near(tabs[i].position)) {
            m_drag = Drag::Tab;
            m_dragIndex = i;
        }
    if (m_drag != Drag::None)
        return;
    if (!lower && near(f.leftMargin() + f.textIndent()))
        m_drag = Drag::FirstIndent;
    else if (lower && near(f.leftMargin()))
        m_drag = Drag::LeftIndent;
    else if (lower && near(textWidth() - f.rightMargin()))
        m_drag = Drag::RightIndent;
    else if (lower && x > 0 && x < textWidth()) {
        QTextBlockFormat set;
        set.setTabPositions(f.tabPositions() << QTextOption::Tab(x, QTextOption::LeftTab));
        m_editor->textCursor().mergeBlockFormat(set);
    }
}

void RVRuler::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x() - originX();
    switch (m_drag) {
    case Drag::FirstIndent:
    case Drag::LeftIndent:
    case Drag::RightIndent:
        applyIndent(m_drag, x);
        break;
    case Drag::Tab:
        moveTab(x, false);
        break;
    case Drag::Column:
        moveColumnEdge(x);
        break;
    case Drag::None:
        break;
    }
}

void RVRuler::mouseReleaseEvent(QMouseEvent* event) {
    // A tab dragged more than 8 pixels above or below the ruler is removed on release.
    if (m_drag == Drag::Tab && !rect().adjusted(0, -8, 0, 8).contains(event->position().toPoint()))
        moveTab(0, true);
    m_drag = Drag::None;
    m_dragIndex = -1;
    update();
}

void RVRuler::applyIndent(Drag what, int x) {
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    const int limit = textWidth();
    QTextBlockFormat set;
    if (what == Drag::FirstIndent) {
        // The first-line position is bounded to the text width; the indent is stored relative to
        // the left margin.
        set.setTextIndent(qBound(0, x, limit) - f.leftMargin());
    } else if (what == Drag::LeftIndent) {
        // The first line keeps its place, as word processors do.
        const qreal first = f.leftMargin() + f.textIndent();
        // The left margin stays at least 10 pixels short of the right margin.
        const int left = qBound(0, x, limit - int(f.rightMargin()) - 10);
        set.setLeftMargin(left);
        set.setTextIndent(first - left);
    } else {
        // The right margin is the distance from the text's right edge, kept at least 10 pixels
        // away from the left margin.
        set.setRightMargin(qBound(0, limit - x, limit - int(f.leftMargin()) - 10));
    }
    m_editor->textCursor().mergeBlockFormat(set);
}

void RVRuler::moveTab(int x, bool remove) {
    QList<QTextOption::Tab> tabs = m_editor->textCursor().blockFormat().tabPositions();
    // The block may have changed since the press, so the stored index is checked against its
    // current tabs.
    if (m_dragIndex < 0 || m_dragIndex >= tabs.size())
        return;
    if (remove)
        tabs.removeAt(m_dragIndex);
    else
        tabs[m_dragIndex].position = qBound(0, x, textWidth());
    QTextBlockFormat set;
    set.setTabPositions(tabs);
    m_editor->textCursor().mergeBlockFormat(set);
}

void RVRuler::moveColumnEdge(int x) {
    QTextTable* table = m_editor->textCursor().currentTable();
    // Refuses when spanned cells left fewer edges than columns, since the widths could not be
    // matched to columns.
    if (!table || m_dragIndex <= 0 || m_dragIndex >= m_edges.size() ||
        m_edges.size() != table->columns())
        return;
    // An edge stays 10 pixels from its neighbours; the last one may go as far as the text width.
    const int low = m_edges[m_dragIndex - 1] + 10;
    const int high = m_dragIndex + 1 < m_edges.size() ? m_edges[m_dragIndex + 1] - 10 : textWidth();
    m_edges[m_dragIndex] = qBound(low, x, high);
    QList<int> ends = m_edges.mid(1);
    // The last column ends at the table's current right side, or 10 pixels past the last edge if
    // that is further.
    const int tableEnd =
        qMax(m_edges.last() + 10,
             int(m_editor->document()->documentLayout()->frameBoundingRect(table).right()) -
                 int(m_editor->document()->documentMargin()));
    ends.append(tableEnd);
    QList<QTextLength> widths;
    for (int i = 0; i < m_edges.size(); ++i)
        widths.append(QTextLength(QTextLength::FixedLength, ends[i] - m_edges[i]));
    QTextTableFormat f = table->format();
    f.setColumnWidthConstraints(widths);
    // The table width is cleared so the column widths alone decide its size.
    f.setWidth(QTextLength());
    table->setFormat(f);
    update();
}

} // namespace platform::richtext
