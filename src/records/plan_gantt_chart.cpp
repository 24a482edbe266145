/*
 * Draws one plan bar per row as a Gantt chart and lets the mouse move a bar, or stretch one of its
 * ends, by whole days. setBars and setBar store the bars and call rescale, which sets m_first and
 * m_days, the span that every geometry method (plotRect, xOf, barRect, axisLabels) divides by. A
 * press saves a Drag holding the grip and a copy of the bar. Each move rebuilds the bar from that
 * copy, and the release rescales the axes. Each change to the bars is also announced to the
 * accessibility bus.
 */
#include "records/plan_gantt_chart.h"

#include "controls/accessibility.h"
#include "controls/cjk_font.h"
#include "records/plan_gantt_accessible.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace records {

namespace {

// The band above the plot is half the axes' height; the band under the last row gets the other
// half, because the fixed height is rows plus kAxesHeight.
const int kTopBand = PlanGanttChart::kAxesHeight / 2;
// Space between the plot's right edge and the names column, and also the least space kept between
// two axis labels.
const int kLabelGap = 6;
const QString kTopFormat = QStringLiteral("yy-MM-dd");
const QString kBottomFormat = QStringLiteral("yyyy-MM-dd");

// Bar fills, picked by row index modulo the eight entries, so row 8 repeats row 0's colour.
const QColor kBarColours[] = {QColor(255, 0, 0), QColor(0, 128, 0),   QColor(255, 200, 0),
                              QColor(0, 0, 255), QColor(255, 0, 255), QColor(0, 128, 128),
                              QColor(128, 0, 0), QColor(0, 0, 128)};

// Auto fill with a white Window role gives the widget a white background under whatever paintEvent
// draws.
void paintWhite(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
}

// Days between two labels of a date axis: the first of these steps whose
// labels do not overlap.
int labelStep(double dayWidth, int textWidth) {
    // Example: with days 3 px wide and labels 40 px wide, steps 1, 2, 5 and 7 give 3, 6, 15 and 21
    // px; 14 gives 42 ≥ 40, so labels fall every 14 days.
    static const int steps[] = {1, 2, 5, 7, 14, 30, 61, 91, 182, 365};
    for (int step : steps)
        if (step * dayWidth >= textWidth)
            return step;
    // Past a year per label the step is whole years: days 0.05 px wide and 40 px text give 40 /
    // 18.25 = 2.19, rounded up to 3, so the step is 1095 days.
    return 365 * int(std::ceil(textWidth / (365 * dayWidth)));
}

} // namespace

// The accessibility factory is installed before anything can ask for this widget's interface.
// Mouse tracking lets mouseMoveEvent run with no button held, so the cursor can follow the grips.
// Until setBars is called the height covers only the axes.
PlanGanttChart::PlanGanttChart(QWidget* parent) : QWidget(parent) {
    installGanttAccessibility();
    setObjectName(QStringLiteral("DBChart"));
    setAccessibleName(QStringLiteral("计划甘特图"));
    setFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
    setMouseTracking(true);
    paintWhite(this);
    setFixedHeight(kAxesHeight);
}

// widgetResizable together with no horizontal scroll bar keeps the chart exactly as wide as the
// box, while its fixed height drives vertical scrolling. The scroll area owns the chart, and panel
// owns the scroll area.
PlanGanttChart* PlanGanttChart::placeIn(QWidget* panel) {
    paintWhite(panel);
    auto* box = new QScrollArea(panel);
    box->setObjectName(QStringLiteral("GanttScrollBox"));
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWidgetResizable(true);
    paintWhite(box->viewport());
    auto* chart = new PlanGanttChart;
    box->setWidget(chart);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return chart;
}

// Any drag is dropped, because its index may not name the same bar any more. The widest label is
// measured again from scratch. The height is 21 px per row plus 50, so 10 bars give 260 px.
// ObjectReorder with child -1 tells the bus that the whole set of children changed.
void PlanGanttChart::setBars(QVector<GanttBar> bars) {
    m_bars = std::move(bars);
    m_drag = {};
    const QFontMetrics metrics = fontMetrics();
    m_widestLabel = 0;
    for (const GanttBar& bar : std::as_const(m_bars))
        m_widestLabel = std::max(m_widestLabel, metrics.horizontalAdvance(bar.label));
    rescale();
    setFixedHeight(kRowHeight * int(m_bars.size()) + kAxesHeight);
    update();
    controls::notifyAccessible(this, -1, QAccessible::ObjectReorder);
}

// index is not checked and must be within the bars. A drag on this bar is dropped so that later
// moves do not overwrite the new bar with the saved copy. The widest label only grows here, so a
// shortened name keeps the old column width until setBars.
void PlanGanttChart::setBar(int index, const GanttBar& bar) {
    if (index == m_drag.index)
        m_drag = {};
    m_bars[index] = bar;
    m_widestLabel = std::max(m_widestLabel, fontMetrics().horizontalAdvance(bar.label));
    rescale();
    update();
    controls::notifyAccessible(this, index, QAccessible::NameChanged);
    controls::notifyAccessible(this, index, QAccessible::DescriptionChanged);
}

// Record numbers count from 1, so record n is bar n - 1; numbers outside 1..size give nullopt.
// Invalid dates are passed back as they are.
std::optional<PlanBars::Dates> PlanGanttChart::barOf(int recordNumber) const {
    if (recordNumber < 1 || recordNumber > m_bars.size())
        return std::nullopt;
    const GanttBar& bar = m_bars[recordNumber - 1];
    return Dates{bar.begin, bar.end};
}

// The axes span every bar's days, the reversed ones too.
void PlanGanttChart::rescale() {
    // Invalid dates are skipped. m_days counts both ends: first on the 3rd and last on the 5th
    // gives 3. With no valid date, m_first stays invalid and m_days is 0, which barRect,
    // axisLabels and paintEvent test before dividing by it.
    QDate first;
    QDate last;
    for (const GanttBar& bar : std::as_const(m_bars)) {
        for (const QDate& day : {bar.begin, bar.end}) {
            if (!day.isValid())
                continue;
            if (!first.isValid() || day < first)
                first = day;
            if (!last.isValid() || day > last)
                last = day;
        }
    }
    m_first = first;
    m_days = first.isValid() ? int(first.daysTo(last)) + 1 : 0;
}

// The names column is as wide as the widest name, but never more than a third of the chart;
// paintEvent elides longer names.
int PlanGanttChart::labelWidth() const {
    return std::min(m_widestLabel, width() / 3);
}

// The right edge leaves room for the margin, the names column and the gap. It is clamped at the
// left margin, so even a very narrow chart keeps a plot at least one pixel wide, and the divisions
// in dragTo and axisStep never see zero.
QRect PlanGanttChart::plotRect() const {
    const int right = width() - kMargin - labelWidth() - kLabelGap;
    return QRect(QPoint(kMargin, kTopBand),
                 QPoint(std::max(kMargin, right), kTopBand + kRowHeight * int(m_bars.size())));
}

// m_days columns share the plot width. With a 300 px plot and 30 days, a day 5 days after m_first
// starts 50 px in from plot.left(). Days before m_first map to the left of the plot. Callers must
// make sure m_days > 0.
double PlanGanttChart::xOf(const QDate& day) const {
    const QRect plot = plotRect();
    return plot.left() + double(m_first.daysTo(day)) * plot.width() / m_days;
}

// The row spans the full width, the names column included, so the repaint in dragTo also covers
// the name.
QRect PlanGanttChart::rowRect(int index) const {
    return QRect(0, kTopBand + index * kRowHeight, width(), kRowHeight);
}

// The end day is included, so a bar runs to the left edge of the day after its end; a one-day bar
// is one column wide. min and max give a reversed bar a positive width, never under 1 px. The bar
// sits (21 - 6) / 2 = 7 px below the row's top. An empty rect means no bar.
QRect PlanGanttChart::barRect(int index) const {
    if (index < 0 || index >= m_bars.size() || m_days <= 0)
        return {};
    const GanttBar& bar = m_bars[index];
    if (!bar.begin.isValid() || !bar.end.isValid())
        return {};
    const double from = xOf(bar.begin);
    const double to = xOf(bar.end.addDays(1));
    const int left = int(std::lround(std::min(from, to)));
    const int right = int(std::lround(std::max(from, to)));
    const int top = rowRect(index).top() + (kRowHeight - kBarHeight) / 2;
    return QRect(left, top, std::max(1, right - left), kBarHeight);
}

// The first check matters because integer division truncates toward zero: y = 10 would give (10 -
// 25) / 21 = 0 and hit row 0. A press up to 3 px beside the bar, or 4 px above or below it, still
// counts. A row past the last bar gets an invalid rect and returns -1.
int PlanGanttChart::barAt(const QPoint& pos) const {
    if (pos.y() < kTopBand)
        return -1;
    const int index = (pos.y() - kTopBand) / kRowHeight;
    const QRect bar = barRect(index);
    const int reach = kDragDistance;
    return bar.isValid() && bar.adjusted(-reach, -reach - 1, reach, reach + 1).contains(pos) ? index
                                                                                             : -1;
}

// bar.right() + 1 is the bar's exclusive right edge. Example: edges at 100 and 140 with x = 138
// give toBegin 38 and toEnd 2, so the press is within 3 px of an edge and the nearer edge, the
// right one, wins. That is End for a normal bar and Begin for a reversed one.
PlanGanttChart::Grip PlanGanttChart::gripAt(int index, int x) const {
    const QRect bar = barRect(index);
    if (!bar.isValid())
        return Grip::None;
    const int toBegin = std::abs(x - bar.left());
    const int toEnd = std::abs(x - (bar.right() + 1));
    if (std::min(toBegin, toEnd) <= kDragDistance) {
        // A reversed bar shows its begin at the right.
        const bool reversed = m_bars[index].begin > m_bars[index].end;
        return (toBegin <= toEnd) != reversed ? Grip::Begin : Grip::End;
    }
    return Grip::Whole;
}

// Every press clears the drag first, so a right click or a miss leaves none. The saved copy of the
// bar lets dragTo work from the start of the drag each time instead of adding up steps. barPressed
// is sent at once, before any drag.
void PlanGanttChart::mousePressEvent(QMouseEvent* event) {
    m_drag = {};
    if (event->button() != Qt::LeftButton)
        return;
    const int index = barAt(event->position().toPoint());
    if (index < 0)
        return;
    m_drag = {index, gripAt(index, event->position().toPoint().x()), event->position().toPoint(),
              m_bars[index], false};
    emit barPressed(index);
}

// shiftMoved is sent on every move with Shift held, whether a drag is running or not.
void PlanGanttChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && m_drag.index >= 0) {
        dragTo(pos);
    } else {
        const int index = barAt(pos);
        const Grip grip = index < 0 ? Grip::None : gripAt(index, pos.x());
        setCursor(grip == Grip::Begin || grip == Grip::End ? Qt::SizeHorCursor
                  : grip == Grip::Whole                    ? Qt::SizeAllCursor
                                                           : Qt::ArrowCursor);
    }
    if (event->modifiers() & Qt::ShiftModifier)
        emit shiftMoved();
}

// Nothing changes until the pointer has gone 3 px (Manhattan distance) from the press. After that,
// moving stays set even if the pointer comes back. Days = dx × m_days / plot width, rounded: dx 25
// with 30 days over 300 px gives 2.5, which becomes 3. The axes are not rescaled here, so a bar
// may run past the plot until release.
void PlanGanttChart::dragTo(const QPoint& pos) {
    if (!m_drag.moving && (pos - m_drag.from).manhattanLength() < kDragDistance)
        return;
    m_drag.moving = true;
    const int days =
        int(std::lround(double(pos.x() - m_drag.from.x()) * m_days / plotRect().width()));
    GanttBar& bar = m_bars[m_drag.index];
    bar = m_drag.original;
    if (m_drag.grip != Grip::End)
        bar.begin = bar.begin.addDays(days);
    if (m_drag.grip != Grip::Begin)
        bar.end = bar.end.addDays(days);
    update(rowRect(m_drag.index));
    controls::notifyAccessible(this, m_drag.index, QAccessible::DescriptionChanged);
}

// No signal is sent; other objects read the new dates through bars() or barOf. rescale can narrow
// the span as well when the dragged bar held one of its edges.
void PlanGanttChart::mouseReleaseEvent(QMouseEvent*) {
    const bool moved = m_drag.moving;
    m_drag = {};
    if (!moved)
        return;
    // A bar dragged past the axes widens them.
    const QDate first = m_first;
    const int days = m_days;
    rescale();
    if (m_first != first || m_days != days)
        update();
}

// The least gap between labels is the width of one date in the format plus 8 px. A day's width is
// the plot width over m_days, so callers must check that m_days > 0.
int PlanGanttChart::axisStep(const QString& format) const {
    const int textWidth = fontMetrics().horizontalAdvance(QDate(2000, 12, 28).toString(format));
    return labelStep(double(plotRect().width()) / m_days, textWidth + 8);
}

// Labels fall every step days from day 0 through day m_days, which is the plot's right edge. free
// is the first x the next label may start at. Example: width 400, text 60 px wide, centred start
// 370 gives min(370, 340) = 340. The width test also drops text wider than the whole chart.
QVector<PlanGanttChart::AxisLabel> PlanGanttChart::axisLabels(Axis axis) const {
    QVector<AxisLabel> labels;
    if (m_days <= 0)
        return labels;
    const QString& format = axis == Axis::Top ? kTopFormat : kBottomFormat;
    const QRect plot = plotRect();
    const QFontMetrics metrics = fontMetrics();
    const int top = axis == Axis::Top ? plot.top() - metrics.height() - 2 : plot.bottom() + 3;
    const int step = axisStep(format);
    int free = 0;
    for (int day = 0; day <= m_days; day += step) {
        const QDate date = m_first.addDays(day);
        const QString text = date.toString(format);
        const int textWidth = metrics.horizontalAdvance(text);
        const int centred = int(std::lround(xOf(date))) - textWidth / 2;
        // Moved inside the chart at its edges; one that then meets its
        // neighbour is left out.
        const int left = std::max(0, std::min(centred, width() - textWidth));
        if (left < free || left + textWidth > width())
            continue;
        labels.append({QRect(left, top, textWidth, metrics.height()), text});
        free = left + textWidth + kLabelGap;
    }
    return labels;
}

// The line spans only the plot, not the names column.
void PlanGanttChart::paintAxis(QPainter& painter, Axis axis) const {
    const QRect plot = plotRect();
    painter.setPen(Qt::black);
    const int lineY = axis == Axis::Top ? plot.top() : plot.bottom();
    painter.drawLine(plot.left(), lineY, plot.right(), lineY);
    for (const AxisLabel& label : axisLabels(axis))
        painter.drawText(label.rect, Qt::AlignHCenter | Qt::AlignTop, label.text);
}

// The column starts one gap right of the plot and is labelWidth wide, within the row's band.
QRect PlanGanttChart::labelRect(int index) const {
    const QRect row = rowRect(index);
    return QRect(plotRect().right() + kLabelGap, row.top(), labelWidth(), row.height());
}

// Grid lines use the bottom axis's step and are cut to the exposed part of the plot. Example: a
// clip top of 130 gives firstRow (130 - 25) / 21 = 5. With no bars, lastRow is -1 and the row loop
// does not run.
void PlanGanttChart::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect();
    const QRect plot = plotRect();
    const QFontMetrics metrics = fontMetrics();
    if (m_days > 0) {
        painter.setPen(QColor(210, 210, 210));
        const int top = std::max(plot.top(), clip.top());
        const int bottom = std::min(plot.bottom(), clip.bottom());
        const int step = axisStep(kBottomFormat);
        for (int day = 0; day <= m_days; day += step) {
            const int x = int(std::lround(xOf(m_first.addDays(day))));
            painter.drawLine(x, top, x, bottom);
        }
    }
    // Only the rows in view: a chart of many plans is far taller than its box.
    const int firstRow = std::max(0, (clip.top() - kTopBand) / kRowHeight);
    const int lastRow = std::min(int(m_bars.size()) - 1, (clip.bottom() - kTopBand) / kRowHeight);
    for (int row = firstRow; row <= lastRow; ++row) {
        painter.setPen(Qt::black);
        const QRect bar = barRect(row);
        if (bar.isValid()) {
            painter.setBrush(kBarColours[row % std::size(kBarColours)]);
            painter.drawRect(bar);
        }
        const QRect label = labelRect(row);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_bars[row].label, Qt::ElideRight, label.width()));
    }
    painter.setBrush(Qt::NoBrush);
    // Each axis is drawn only when the exposed area reaches the plot's top or bottom edge, so
    // repainting rows in the middle skips both.
    if (clip.top() <= plot.top())
        paintAxis(painter, Axis::Top);
    if (clip.bottom() >= plot.bottom())
        paintAxis(painter, Axis::Bottom);
}

} // namespace records
